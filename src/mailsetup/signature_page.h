#pragma once

#include <string>
#include <string_view>

#include "mailsetup/signature_settings.h"

namespace quelda {

class TextTable;

// What the signature page points at and says, besides the signature settings.
struct SignatureSource {
  std::string serverRoot;   // the configured service root, used exactly as it stands
  std::string accountName;  // the normalised account name, as the server knows it
  std::string cardHint;     // text 1401, the card's hint
  std::string iconHint;     // text 1402, the icon's hint
};

// The source for a signed-in account: the name is normalised, the hints come from the texts.
SignatureSource MakeSignatureSource(const TextTable& texts, std::string_view server_root,
                                    std::string_view account_name);

// The page template of the signature page, its lines joined with CR LF.
std::string_view SignaturePageTemplate();

// The signature page: the page template with SERVER, USERNAME, CARDORICON and CARDNAME
// replaced. The card is always shown when the set-up came from the banner menu.
std::string RenderSignatureHtml(const SignatureSettings& settings, const SignatureSource& source);

// The fixed RTF companion of an Outlook signature set.
std::string RenderSignatureRtf();

// Escapes a query value byte by byte: A-Z a-z 0-9 - . _ ~ stay, every other byte becomes "%XX".
std::string EscapeUrlValue(std::string_view bytes);

}  // namespace quelda
