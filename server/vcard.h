#pragma once

#include <string>

#include "server/http_reply.h"

namespace quelda {
class CardDocument;
}

namespace quelda::server {

// A vCard 4.0 of the card owner, built from the information items of the card description
// (UTF-8, CRLF line ends, values escaped, long lines folded).
std::string BuildVcard(const CardDocument& description);

// "?vcard=NAME": the vCard as text/vcard, or a not-found page when there is no description or the
// owner does not allow the download.
Reply VcardReply(const std::string& name, const CardDocument* description);

}  // namespace quelda::server
