#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/http_reply.h"

namespace quelda {
class CardDocument;
}

namespace quelda::server {

// `bytes` as a QR code drawn in SVG: black modules on white with the quiet zone around them,
// `moduleSize` pixels a module. Nothing when the text is too long for the largest symbol.
std::optional<std::string> QrCodeSvg(std::string_view bytes, int moduleSize = 4);

// "?qr=NAME": the owner's vCard as a QR code for a phone's camera; a not-found page where the
// vCard is not offered.
Reply QrCodeReply(const CardDocument* description);

}  // namespace quelda::server
