#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quelda::click_area {

// The click-area index that a text line keeps in its colour field (text lines draw with their
// font's colour, so the field is free): 0 not clickable, 1..14 the e-mail and Web slots, 1001..1004
// the street-address blocks. The service server reads it from the card description.
inline constexpr std::int32_t kNone = 0;
inline constexpr int kSlots = 14;
inline constexpr int kStreetBlocks = 4;
inline constexpr std::int32_t kFirstStreetIndex = 1001;
// One highlight image per slot and per street block.
inline constexpr std::size_t kHighlightImages = kSlots + kStreetBlocks;

// The card lines of slots 1..14, in slot order; the same ids name the highlight uploads.
inline constexpr std::array<std::int32_t, kSlots> kSlotObjects = {
    73, 76, 79, 82, 85, 88, 183, 150, 153, 156, 159, 162, 165, 187};

// One street address: the card lines highlighted together, and the information items that make
// its map search (the country is the text of a card line).
struct StreetBlock {
  std::array<std::int32_t, 4> lines;
  std::int32_t cityItem, stateItem, streetItem, streetSecondItem, zipItem, countryLine;
};

inline constexpr std::array<StreetBlock, kStreetBlocks> kStreetBlockTable = {{
    {{15, 16, 18, 23}, 18, 20, 15, 16, 22, 23},
    {{25, 90, 27, 32}, 27, 29, 25, 90, 31, 32},
    {{92, 93, 95, 100}, 95, 97, 92, 93, 99, 100},
    {{103, 104, 106, 111}, 106, 108, 103, 104, 110, 111},
}};

constexpr bool IsSlotIndex(std::int32_t index) { return index >= 1 && index <= kSlots; }
constexpr bool IsStreetIndex(std::int32_t index) {
  return index >= kFirstStreetIndex && index < kFirstStreetIndex + kStreetBlocks;
}
// The highlight image (1..18) of a click-area index; 0 for an index that has none.
constexpr int HighlightOfIndex(std::int32_t index) {
  if (IsSlotIndex(index)) return index;
  if (IsStreetIndex(index)) return kSlots + 1 + (index - kFirstStreetIndex);
  return 0;
}

}  // namespace quelda::click_area
