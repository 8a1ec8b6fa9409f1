#pragma once

#include <string>

#include "mailsetup/signature_page.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

// The signature for a web mail page's signature settings and for the command line.
struct WebMailSignature {
  std::string html;  // UTF-8: the card (live from the server, linked to the information page) and
                     // the banner, as the signature page shows them, without the page around
  std::string text;  // UTF-8: the display name (when there is one) and the information page's
                     // address, for mail readers that show no pictures
};

// The signature page (RenderSignatureHtml) as UTF-8, as Linux mail programs take it.
std::string SignatureHtmlUtf8(const SignatureSettings& settings, const SignatureSource& source);

WebMailSignature MakeWebMailSignature(const SignatureSettings& settings,
                                      const SignatureSource& source);

}  // namespace quelda
