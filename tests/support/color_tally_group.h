#pragma once

#include <cstdint>

#include "imaging/color_tally.h"

namespace quelda {

// A histogram group of one colour holding that many pixels.
inline ColorTally Group(ColorRef color, std::uint64_t pixels) {
  ColorTally tally;
  tally.Add(color, pixels);
  return tally;
}

}  // namespace quelda
