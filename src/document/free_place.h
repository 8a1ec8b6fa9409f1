#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/card_object.h"

namespace quelda {

class CardDocument;

// The rectangle an object takes on the card, in card pixels: a picture its bitmap, a text line
// its text measured in its font; empty for what is not drawn (hidden, blank, card settings).
Rect ObjectArea(const CardDocument& info, const CardObject& object);

// Where a new line of `width` x `height` goes: the first place, row by row from the card's
// top-left, that lies inside the card (`margin` pixels from every edge) and meets no drawn object
// other than those in `ignored`. Nothing when the card has no such place.
struct FreePlace {
  std::int32_t left;
  std::int32_t top;
};
std::optional<FreePlace> FindFreePlace(const CardDocument& info, std::int32_t width,
                                       std::int32_t height, std::int32_t margin,
                                       const std::vector<std::int32_t>& ignored);

}  // namespace quelda
