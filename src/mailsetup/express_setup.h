#pragma once

#include <string_view>

#include "mailsetup/setup_result.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

class Registry;

// Makes Outlook Express send `page` (the signature page) with new messages, and with replies and
// forwards when `add_to_replies`: writes the page to ExpressSignaturePath, switches composing to
// HTML with pictures sent by reference and makes the program's own signature entry the default
// one, keeping the person's own default signature under a new number. Everything is read before
// anything is written.
SetupResult SetUpOutlookExpress(Registry& registry, const SignatureSettings& settings,
                                std::string_view page, bool add_to_replies);

// After the signature page was saved elsewhere: the program's own signature entry, when there is
// one, names ExpressSignaturePath as its file. False when the entry cannot be told apart safely.
bool UpdateOwnExpressSignatureFile(Registry& registry, const SignatureSettings& settings);

}  // namespace quelda
