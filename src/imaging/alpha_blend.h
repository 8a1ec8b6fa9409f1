#pragma once

#include <cstdint>

namespace quelda {

// One colour channel with the given opacity laid over white, rounded to the nearest value.
// Pictures with transparent parts are placed on the card as they would look on a white page.
constexpr std::uint8_t BlendOntoWhite(std::uint8_t channel, std::uint8_t alpha) {
  const unsigned blended = (channel * alpha + 255u * (255u - alpha) + 127u) / 255u;
  return static_cast<std::uint8_t>(blended);
}

// One colour channel with the given opacity laid over a backdrop channel, rounded to the nearest
// value: a picture with transparent parts placed on a card of another colour.
constexpr std::uint8_t BlendOnto(std::uint8_t channel, std::uint8_t alpha, std::uint8_t backdrop) {
  const unsigned blended = (channel * alpha + backdrop * (255u - alpha) + 127u) / 255u;
  return static_cast<std::uint8_t>(blended);
}

}  // namespace quelda
