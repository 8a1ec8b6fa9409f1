#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imaging/bitmap.h"

namespace quelda {

// Calls visit(color, first, count) for every run of pixels of one colour, in the order the pixels
// lie (row after row, a run may go on into the next row): `first` is the position of the run's
// first pixel, `count` its length. Cards are mostly flat areas, so whoever works per colour rather
// than per pixel saves most of the work.
//
// Pixels are compared as 32-bit words, one load each instead of three; the word of a pixel takes
// the next pixel's first byte along, which the comparison masks off, and the last pixel, with no
// byte after it, is compared byte by byte.
template <typename Visit>
void ForEachColorRun(const Bitmap& bitmap, Visit&& visit) {
  const std::uint8_t* const rgb = bitmap.Data().data();
  const std::size_t pixels = bitmap.Data().size() / 3;
  if (pixels == 0) return;
  constexpr std::uint32_t kColorBytes =
      std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
  auto color_word = [rgb](std::size_t pixel) {
    std::uint32_t word = 0;
    std::memcpy(&word, rgb + 3 * pixel, sizeof word);
    return word & kColorBytes;
  };
  auto color_at = [rgb](std::size_t pixel) {
    const std::uint8_t* at = rgb + 3 * pixel;
    return MakeColorRef(at[0], at[1], at[2]);
  };
  const std::size_t last = pixels - 1;
  std::size_t first = 0;
  while (first < last) {
    const std::uint32_t word = color_word(first);
    std::size_t end = first + 1;
    while (end < last && color_word(end) == word) ++end;
    if (end == last && color_at(last) == color_at(first)) ++end;
    visit(color_at(first), first, end - first);
    first = end;
  }
  if (first == last) visit(color_at(last), last, std::size_t{1});
}

}  // namespace quelda
