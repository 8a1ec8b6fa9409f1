#pragma once

#include <string>

namespace quelda {
class CardDocument;
}

// The contact details of a personal page: one line each for the e-mail and web addresses, the
// phones and the street addresses, with a small drawn icon and, where the owner allows the click,
// a link.
namespace quelda::server {

// The list, or nothing when the card gives no details; texts escaped, links safe.
std::string ContactListHtml(const CardDocument& description);

// The icons the list draws, once per page (inline SVG: nothing is fetched for them).
std::string ContactIconsHtml();

}  // namespace quelda::server
