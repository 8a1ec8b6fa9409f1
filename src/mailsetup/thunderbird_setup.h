#pragma once

#include <filesystem>
#include <string_view>

#include "mailsetup/setup_result.h"

namespace quelda {

class TextTable;

// Beside prefs.js, the values the set-up replaced, so that removing it restores them; kept from
// the first set-up until the removal.
inline constexpr std::string_view kThunderbirdSavedPrefsFile = "quelda-saved-prefs.js";

// Makes Thunderbird add `signature_html` (UTF-8) to every message of every identity of the
// profile: for each identity of prefs.js, htmlSigText is the signature, htmlSigFormat and
// compose_html are true, attach_signature false, and sig_on_reply and sig_on_fwd are
// `add_to_replies`. prefs.js is rewritten safely (thunderbird_prefs.h). Refused, with nothing
// changed, while Thunderbird runs on the profile, when the profile has no prefs.js or prefs.js
// has no identity. Messages come from the text table (linux_mail_setup.h).
SetupResult SetUpThunderbird(const std::filesystem::path& profile_folder,
                             std::string_view signature_html, bool add_to_replies,
                             const TextTable& texts);

// Undoes SetUpThunderbird: every preference it replaced gets its earlier line back, and those
// that were not there are taken out. Refused while Thunderbird runs on the profile; kError with
// text 3518 when the profile holds no set-up of ours.
SetupResult RemoveThunderbirdSetup(const std::filesystem::path& profile_folder,
                                   const TextTable& texts);

}  // namespace quelda
