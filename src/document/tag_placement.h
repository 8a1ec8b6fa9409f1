#pragma once

#include <cstdint>

namespace quelda {

// Where a tag shown for the first time goes, and where its line goes with it.
struct TagPlacement {
  std::int32_t tagLeft;
  std::int32_t lineLeft;
};

// The nearest a tag comes to the card's left edge.
inline constexpr std::int32_t kTagMinimumLeft = 4;

// A new tag sits left of its line, its right edge the line's height plus `gap` pixels from the
// line. A line too near the card's left edge for that makes way: the tag starts at
// kTagMinimumLeft and the line moves right by as much as the tag would have stuck out, so that
// neither leaves the card. The information pages and the canvas's Tag Show both place tags so.
TagPlacement PlaceTagLeftOfLine(std::int32_t lineLeft, std::int32_t lineHeight,
                                std::int32_t tagWidth, std::int32_t gap);

}  // namespace quelda
