#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/html_escape.h"

// Turning what a card owner typed into something a page can show or link safely.
namespace quelda::server {

using ::quelda::EscapeHtml;
// A card text (Windows-1252 bytes) as escaped UTF-8 for a page.
std::string CardTextHtml(std::string_view windows1252);

// A web address typed on a card, as an http or https link: "www.example.com" gets "http://";
// an address with any other scheme ("javascript:", "data:", "file:") has no link. Blanks and
// control characters are refused; other bytes outside printable ASCII are percent-encoded.
std::optional<std::string> SafeWebLink(std::string_view windows1252);
// The banner's destination: item 907 as typed, with item 909 choosing the prefix when the text
// has none (1 = https, otherwise http).
std::optional<std::string> SafeBannerLink(std::string_view typed, std::string_view protocolChoice);
// An e-mail address typed on a card as a mailto link; nothing when it does not look like one.
std::optional<std::string> SafeMailLink(std::string_view windows1252);
// Whether text looks like a mail address we may write a message to: one "@", no blanks, no
// control characters, no characters that would break a header.
bool LooksLikeMailAddress(std::string_view text);

}  // namespace quelda::server
