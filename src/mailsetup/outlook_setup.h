#pragma once

#include <string>
#include <string_view>

#include "mailsetup/setup_result.h"
#include "mailsetup/signature_files.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

class Registry;

// The signature's name as Outlook knows it: the page's file name without its extension.
std::string OutlookSignatureName(std::string_view page_path);

// Makes Outlook send `page` with new messages (and replies and forwards when `add_to_replies`):
// writes the signature set (WriteOutlookSignatureFiles, which may move OutlookSignaturePath),
// names it the default signature, turns off sending pictures with the message, chooses the HTML
// editor and names the signature in the mail profiles older versions read. Nothing in the
// registry changes unless the whole set was written and an Office version was found.
SetupResult SetUpOutlook(Registry& registry, SignatureSettings& settings, std::string_view page,
                         bool add_to_replies, const SignatureSaveQuestion& ask);

}  // namespace quelda
