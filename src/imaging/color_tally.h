#pragma once

#include <cstdint>

#include "imaging/bitmap.h"

namespace quelda {

// Pixels of a group of colours and the sums of their channels: enough to know the group's mean
// colour and to merge groups without going back to the pixels.
struct ColorTally {
  std::uint64_t red = 0, green = 0, blue = 0, pixels = 0;

  void Add(ColorRef color, std::uint64_t count) {
    red += RedOf(color) * count;
    green += GreenOf(color) * count;
    blue += BlueOf(color) * count;
    pixels += count;
  }
  void Absorb(const ColorTally& other) {
    red += other.red;
    green += other.green;
    blue += other.blue;
    pixels += other.pixels;
  }
  // The rounded mean colour; black for a tally without pixels.
  ColorRef Mean() const {
    if (pixels == 0) return MakeColorRef(0, 0, 0);
    return MakeColorRef(MeanOf(red), MeanOf(green), MeanOf(blue));
  }
  // Sum of squared channel values of the mean, times the pixels: the part of the group's squared
  // error that changes when groups merge (the rest, each colour's own square, stays).
  double WeightedMeanSquare() const {
    if (pixels == 0) return 0;
    const auto r = static_cast<double>(red), g = static_cast<double>(green),
               b = static_cast<double>(blue);
    return (r * r + g * g + b * b) / static_cast<double>(pixels);
  }

 private:
  std::uint8_t MeanOf(std::uint64_t sum) const {
    return static_cast<std::uint8_t>((sum + pixels / 2) / pixels);
  }
};

}  // namespace quelda
