/*
 * Turns a stored brush code into a BrushStyle, reading any code outside 0 to 7 as solid.
 */
#include "document/brush.h"

namespace quelda {

BrushStyle BrushStyleFromCode(std::int32_t code) {
  if (code < 0 || code > static_cast<std::int32_t>(BrushStyle::kVertical))
    return BrushStyle::kSolid;
  return static_cast<BrushStyle>(code);
}

}  // namespace quelda
