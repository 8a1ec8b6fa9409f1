/*
 * Issues process-wide ids for sheet images and intersects pixel rectangles.
 */
#include "print/print_canvas.h"

#include <algorithm>
#include <atomic>

namespace quelda {

std::uint64_t NextSheetImageId() {
  // The atomic counter starts at 1, so no issued id equals a SheetImage's default of 0.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

}  // namespace quelda
