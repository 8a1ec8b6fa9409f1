#pragma once

#include <filesystem>
#include <string_view>

#include "mailsetup/setup_result.h"

namespace quelda {

class DesktopSettings;
class TextTable;

// The uid of the program's signature among Evolution's sources: the signature text is
// signatures/<uid> and its description sources/<uid>.source in Evolution's folder.
inline constexpr std::string_view kEvolutionSignatureUid = "quelda-card-signature";
// In Evolution's folder, what the set-up replaced, so that removing it restores it.
inline constexpr std::string_view kEvolutionSavedFile = "quelda-saved.ini";
// The composer settings: "composer-mode" ('html') in newer Evolution, "composer-send-html"
// (true) in older ones.
inline constexpr std::string_view kEvolutionMailSchema = "org.gnome.evolution.mail";

// Evolution's own folder: $XDG_CONFIG_HOME/evolution (~/.config/evolution); under QUELDA_ROOT,
// $QUELDA_ROOT/config/evolution.
std::filesystem::path EvolutionConfigFolder();

// Makes Evolution add `signature_html` (UTF-8) to every message: writes the signature file and
// its HTML signature source named `signature_name` (UTF-8), points the SignatureUid of every mail
// identity source at it, and switches the composer to HTML. Everything is read before the first
// write; refused when Evolution has no mail identity. When the composer cannot be switched (no
// Evolution settings schema, no settings service) the rest is still done: kDone, with the note
// text 3514 appended to the success message.
SetupResult SetUpEvolution(const std::filesystem::path& evolution_folder,
                           std::string_view signature_html, std::string_view signature_name,
                           DesktopSettings& desktop, const TextTable& texts);

// Undoes SetUpEvolution: each identity still pointing at our signature gets its earlier
// SignatureUid back (or none), the signature and its source are deleted and the composer setting
// is put back. kError with text 3515 when no set-up of ours is there.
SetupResult RemoveEvolutionSetup(const std::filesystem::path& evolution_folder,
                                 DesktopSettings& desktop, const TextTable& texts);

}  // namespace quelda
