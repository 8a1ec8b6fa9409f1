#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// The distinct colours of a bitmap and how often each occurs, counted up to a limit: the encoder
// only needs to know whether an image has more than 256 colours, and a photograph tells it so
// within its first rows.
class ColorCensus {
 public:
  ColorCensus(const Bitmap& bitmap, std::size_t max_colors);

  // False when the bitmap has more than max_colors colours; the counts are then partial.
  bool Complete() const { return complete_; }
  // Distinct colours in order of first appearance (row by row), with their pixel counts.
  const std::vector<ColorRef>& Colors() const { return colors_; }
  const std::vector<std::uint32_t>& Counts() const { return counts_; }
  // The position of a counted colour in Colors().
  std::uint32_t IdOf(ColorRef color) const;

 private:
  std::uint32_t Insert(std::uint32_t key);
  void Grow();

  bool complete_ = true;
  std::vector<ColorRef> colors_;
  std::vector<std::uint32_t> counts_;
  // Open-addressing table from colour to id; a slot holds kEmptyKey when unused.
  std::vector<std::uint32_t> slot_keys_;
  std::vector<std::uint32_t> slot_ids_;
  std::uint32_t slot_mask_ = 0;
};

}  // namespace quelda
