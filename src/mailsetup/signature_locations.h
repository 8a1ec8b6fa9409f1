#pragma once

#include <string>
#include <string_view>

#include "mailsetup/signature_settings.h"

namespace quelda {

class Registry;

// The system root folder named in the registry, "c:\Windows" when it names none.
std::string SystemRootFolder(Registry& registry);

// The folder holding the profiles of this computer's accounts.
std::string ProfilesFolder(Registry& registry);

// The Outlook signature page to use in `folder`: the program's own set when a whole one is there,
// else the next free "Card_" number; beside the system root when the folder does not exist. The
// page's text, when the file exists, goes to `text`.
std::string ChooseOutlookSignatureFile(std::string_view folder, std::string_view system_root,
                                       std::string& text);

// Fills the location fields of the signature settings: the e-mail program the address book
// suggests, and the Outlook Express and Outlook signature pages with their current texts.
void DiscoverSignatureLocations(Registry& registry, SignatureSettings& settings);

}  // namespace quelda
