#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// The two colours of a code row: one pixel per bit.
inline constexpr ColorRef kCodeBitOne = 0x000000;
inline constexpr ColorRef kCodeBitZero = 0x0A0A0A;

// A source of random bits for the tail of a code row.
using RandomBit = std::function<bool()>;
RandomBit SystemRandomBit();

// The bit row of a text, one pixel per bit: the text's length as one byte (255 when longer),
// then the text's bytes, most significant bit first; only the first width - 1 characters are
// carried, and the pixels after the carried bits are random.
std::vector<ColorRef> MakeCodeRow(std::string_view text, int width,
                                  const RandomBit& randomBit = SystemRandomBit());

// Reads the text back from a code row; what the service server does with a stamped image.
// Empty when the row carries no well-formed text.
std::vector<std::uint8_t> ReadCodeRow(const Bitmap& image, int row);

// The card image as uploaded: framed in black, the bottom row carrying the normalised account
// name and the top row the service server's host name. Empty when the bytes are empty or not a
// GIF.
std::vector<std::uint8_t> StampCardImage(const std::vector<std::uint8_t>& gif,
                                         std::string_view normalisedAccountName,
                                         std::string_view hostName,
                                         const RandomBit& randomBit = SystemRandomBit());

// The banner image as uploaded: the outer pixel removed on every side. Empty when the bytes are
// empty, not a GIF, or the image is too small to lose its frame.
std::vector<std::uint8_t> CropBannerImage(const std::vector<std::uint8_t>& gif);

}  // namespace quelda
