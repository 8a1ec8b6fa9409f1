#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Largest logical screen or image we decode, in pixels (48 MB of RGB): far above any picture a
// card can use, and low enough that a few header bytes cannot make us allocate gigabytes.
inline constexpr std::size_t kMaxGifPixels = std::size_t{4096} * 4096;

struct GifDecodeResult {
  std::optional<Bitmap> bitmap;  // the first frame on the logical screen, set on success
  std::string error;             // why the file was refused
  // The first frame's transparent palette index, when it names an entry of its palette.
  std::optional<int> transparent_index;
  // Pixels the first frame leaves transparent: those of the transparent index, those outside the
  // frame's rectangle and those its data ended before. They are filled with `fill_color`: the
  // transparent index's colour, else the screen's background colour, else black. One byte per
  // pixel, row-major, 1 for transparent; empty when every pixel is opaque.
  std::vector<std::uint8_t> transparency;
  ColorRef fill_color = 0;

  explicit operator bool() const { return bitmap.has_value(); }
  bool IsTransparent(int x, int y) const;
};

// Reads the first image of a GIF87a or GIF89a file and composes it onto its logical screen; the
// parts of the frame outside the screen are cut off. Damaged or hostile files are refused with an
// error, never with a crash, and allocation is bounded by kMaxGifPixels.
GifDecodeResult DecodeGif(std::span<const std::uint8_t> file);

}  // namespace quelda
