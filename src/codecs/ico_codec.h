#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

// Limits of the icon reader. Icons hold pictures of 256 pixels at most, PNG-compressed ones
// sometimes up to 1024; anything far beyond that is a damaged or hostile file, and a few bytes of
// PNG data could otherwise make us allocate gigabytes.
constexpr std::int64_t kMaxIconSide = 4096;
constexpr std::int64_t kMaxIconPixels = std::int64_t{1} << 22;  // 2048 x 2048

struct IcoDecodeResult {
  std::optional<Bitmap> bitmap;  // set on success
  std::string error;             // why the file was refused, for messages and tests
  explicit operator bool() const { return bitmap.has_value(); }
};

// Reads an icon file (a cursor file is read the same way) and returns its largest image: the
// largest by area, of those the largest by bit depth, of those the first. Images are stored
// either as BMP pictures without the file header (1, 2, 4, 8, 16, 24 or 32 bits per pixel,
// followed by the one-bit transparency mask) or as PNG streams.
//
// The picture is placed on a card, which is white until the user paints it, so transparency is
// resolved against white: pixels of the mask become white, and alpha (of 32-bit images that have
// any, and of PNG images) is composited onto white.
//
// Damaged or hostile files are refused with an error: directories or images running past the end
// of the file, images beyond kMaxIconSide or kMaxIconPixels, unsupported compressions. An image
// whose mask is missing from the file entirely is read as fully opaque, as icon editors that drop
// the mask of 32-bit images mean it.
IcoDecodeResult DecodeIco(std::span<const std::uint8_t> file);

}  // namespace quelda
