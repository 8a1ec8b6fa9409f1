#pragma once

#include <functional>
#include <string>

#include "document/card_document.h"

namespace quelda::server::testing {

// A card description as the program uploads it: Ann Lee with an e-mail address (click area 1),
// a web address (click area 2) and a street block (click area 1001), all clicks allowed, and
// search options with keywords. `edit` changes the document before it is written.
std::string CardDescription(const std::function<void(CardDocument&)>& edit = {});

// Places a text line on the card with a click-area index.
void PlaceLine(CardDocument& document, int id, const std::string& text, int left, int top,
               int clickIndex);

}  // namespace quelda::server::testing
