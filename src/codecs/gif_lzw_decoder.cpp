#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "codecs/gif_lzw.h"

namespace quelda {
namespace {

constexpr int kCodeLimit = 1 << kGifMaxCodeBits;
constexpr int kNoCode = -1;

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // The next code of `width` bits, or kNoCode when the data has run out.
  int Read(int width) {
    if (bits_ < width) Refill();
    if (bits_ < width) return kNoCode;
    const int code = static_cast<int>(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    bits_ -= width;
    return code;
  }

 private:
  void Refill() {
    while (bits_ <= 56 && position_ < data_.size()) {
      buffer_ |= std::uint64_t{data_[position_++]} << bits_;
      bits_ += 8;
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::uint64_t buffer_ = 0;
  int bits_ = 0;
};

// Every string a code stands for has already been written to the output once: a new code is the
// string written just before plus the first index of the string written next, so it is found
// right where that earlier string starts. The table keeps that place and the length, and a code
// is expanded by copying from earlier output, like a back-reference of LZ77.
struct StringTable {
  std::array<std::size_t, kCodeLimit> offset{};
  std::array<std::uint16_t, kCodeLimit> length{};
};

// Bytes copied at a time when a string and its source are far enough apart.
constexpr std::size_t kChunk = 8;

class Expander {
 public:
  explicit Expander(std::span<std::uint8_t> out) : out_(out) {}

  bool Full() const { return written_ == out_.size(); }
  std::size_t Written() const { return written_; }

  // Writes one index; returns where it went.
  std::size_t WriteIndex(std::uint8_t index) {
    out_[written_] = index;
    return written_++;
  }

  // Writes `length` indices copied from `offset`, which lies before the current position by at
  // least length - 1: one less only for the code being defined right now, whose last index is
  // its own first. Returns where the string went.
  std::size_t WriteCopy(std::size_t offset, std::size_t length) {
    const std::size_t at = written_;
    const std::size_t room = out_.size() - at;
    std::uint8_t* to = out_.data() + at;
    const std::uint8_t* from = out_.data() + offset;
    if (at - offset >= kChunk && length + kChunk <= room) {
      // Whole chunks, overrunning the string by up to kChunk - 1 bytes that later strings
      // overwrite; the source never overlaps the chunk being written.
      for (std::size_t i = 0; i < length; i += kChunk) std::memcpy(to + i, from + i, kChunk);
    } else {
      const std::size_t count = std::min(length, room);  // surplus past the image is dropped
      for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    }
    written_ += std::min(length, room);
    return at;
  }

 private:
  std::span<std::uint8_t> out_;
  std::size_t written_ = 0;
};

}  // namespace

GifLzwDecodeResult DecodeGifLzw(std::span<const std::uint8_t> data, int min_code_size,
                                int color_count, std::span<std::uint8_t> out) {
  GifLzwDecodeResult result;
  if (min_code_size < 1 || min_code_size > kGifMaxMinCodeSize) {
    result.error = "LZW code size out of range";
    return result;
  }
  const int clear_code = 1 << min_code_size;
  const int end_code = clear_code + 1;
  auto table = std::make_unique<StringTable>();
  BitReader reader(data);
  Expander expander(out);
  int width = min_code_size + 1;
  int next_code = end_code + 1;
  int previous = kNoCode;
  std::size_t previous_at = 0, previous_length = 0;  // where the previous code's string went
  while (!expander.Full()) {
    const int code = reader.Read(width);
    if (code == kNoCode || code == end_code) break;
    if (code == clear_code) {
      width = min_code_size + 1;
      next_code = end_code + 1;
      previous = kNoCode;
      continue;
    }
    if (code < clear_code && code >= color_count) {
      result.error = "pixel index outside the palette";
      break;
    }
    if (previous == kNoCode ? code >= clear_code : code > next_code) {
      result.error = "undefined LZW code";
      break;
    }
    if (previous != kNoCode && next_code < kCodeLimit) {
      // The new string is the previous one plus the first index of this one: it starts where the
      // previous one was written and ends with the first index written next.
      const auto slot = static_cast<std::size_t>(next_code);
      table->offset[slot] = previous_at;
      table->length[slot] = static_cast<std::uint16_t>(previous_length + 1);
      ++next_code;
      if (next_code == (1 << width) && width < kGifMaxCodeBits) ++width;
    }
    if (code < clear_code) {
      previous_at = expander.WriteIndex(static_cast<std::uint8_t>(code));
      previous_length = 1;
    } else {
      const auto slot = static_cast<std::size_t>(code);
      previous_length = table->length[slot];
      previous_at = expander.WriteCopy(table->offset[slot], previous_length);
    }
    previous = code;
  }
  result.pixels = expander.Written();
  return result;
}

}  // namespace quelda
