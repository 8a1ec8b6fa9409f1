#pragma once

#include <string>
#include <string_view>

namespace quelda {

// Escapes & < > " ' so that a text can stand in element content and in quoted attribute values
// of a page: the service server's pages and the signature the mail programs show.
std::string EscapeHtml(std::string_view text);

}  // namespace quelda
