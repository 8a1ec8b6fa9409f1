#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelda {

// The variable-length LZW code stream of a GIF image, without the sub-block framing.
inline constexpr int kGifMaxCodeBits = 12;
// Writers need no more than 8 (pixel indices are bytes), but a reader meets larger ones: any size
// whose first codes fit in 12 bits is readable.
inline constexpr int kGifMaxMinCodeSize = kGifMaxCodeBits - 1;

// Compresses palette indices (each below 2^min_code_size) into a code stream that starts with a
// clear code and ends with the end-of-information code. min_code_size is 2..8.
std::vector<std::uint8_t> EncodeGifLzw(std::span<const std::uint8_t> indices, int min_code_size);

struct GifLzwDecodeResult {
  std::size_t pixels = 0;  // how many entries of the output were written
  std::string error;       // empty when the stream was valid
};

// Expands a code stream into `out`, stopping at the end-of-information code, at the end of the
// data, or when `out` is full (surplus pixels are dropped). A code that is not yet defined, or a
// pixel index of `color_count` or more, is an error. min_code_size is 1..kGifMaxMinCodeSize.
GifLzwDecodeResult DecodeGifLzw(std::span<const std::uint8_t> data, int min_code_size,
                                int color_count, std::span<std::uint8_t> out);

}  // namespace quelda
