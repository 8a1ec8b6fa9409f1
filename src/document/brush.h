#pragma once

#include <cstdint>

#include "imaging/bitmap.h"

namespace quelda {

// Brush styles with the codes the card file stores for them.
enum class BrushStyle : std::int32_t {
  kSolid = 0,
  kClear = 1,
  kBackwardDiagonal = 2,  // lines rising from left to right
  kForwardDiagonal = 3,   // lines falling from left to right
  kCross = 4,
  kDiagonalCross = 5,
  kHorizontal = 6,
  kVertical = 7,
};

// An unknown code gives a solid brush.
BrushStyle BrushStyleFromCode(std::int32_t code);

struct Brush {
  ColorRef colour = 0xFFFFFF;
  BrushStyle style = BrushStyle::kSolid;
  bool operator==(const Brush&) const = default;
};

}  // namespace quelda
