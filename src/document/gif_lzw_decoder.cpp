#include <array>
#include <memory>

#include "document/gif_lzw.h"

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

// The strings defined so far: each is an earlier string plus one index, so a string is written
// from its last index back to its first by following the prefix links.
struct StringTable {
  std::array<std::uint16_t, kCodeLimit> prefix{};
  std::array<std::uint8_t, kCodeLimit> last{};
  std::array<std::uint8_t, kCodeLimit> first{};
  std::array<std::uint16_t, kCodeLimit> length{};
};

class Expander {
 public:
  Expander(const StringTable& table, std::span<std::uint8_t> out) : table_(table), out_(out) {}

  bool Full() const { return written_ == out_.size(); }
  std::size_t Written() const { return written_; }

  void Write(int code) {
    const std::size_t length = table_.length[static_cast<std::size_t>(code)];
    if (length <= out_.size() - written_) {
      std::uint8_t* cursor = out_.data() + written_ + length;
      for (std::size_t i = 0; i < length; ++i) {
        *--cursor = table_.last[static_cast<std::size_t>(code)];
        code = table_.prefix[static_cast<std::size_t>(code)];
      }
      written_ += length;
      return;
    }
    // The string runs past the image: keep the part that fits.
    for (std::size_t position = written_ + length; position-- > written_;) {
      if (position < out_.size()) out_[position] = table_.last[static_cast<std::size_t>(code)];
      code = table_.prefix[static_cast<std::size_t>(code)];
    }
    written_ = out_.size();
  }

 private:
  const StringTable& table_;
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
  for (int code = 0; code < clear_code; ++code) {
    const auto index = static_cast<std::size_t>(code);
    table->last[index] = table->first[index] = static_cast<std::uint8_t>(code);
    table->length[index] = 1;
  }
  BitReader reader(data);
  Expander expander(*table, out);
  int width = min_code_size + 1;
  int next_code = end_code + 1;
  int previous = kNoCode;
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
    if (previous == kNoCode) {
      if (code >= clear_code) {
        result.error = "undefined LZW code";
        break;
      }
    } else {
      if (code > next_code) {
        result.error = "undefined LZW code";
        break;
      }
      if (next_code < kCodeLimit) {
        // The new string is the previous one plus the first index of this one, which for a code
        // not yet defined is the first index of the previous string.
        const auto slot = static_cast<std::size_t>(next_code);
        const auto before = static_cast<std::size_t>(previous);
        table->prefix[slot] = static_cast<std::uint16_t>(previous);
        table->first[slot] = table->first[before];
        table->last[slot] =
            table->first[static_cast<std::size_t>(code == next_code ? previous : code)];
        table->length[slot] = static_cast<std::uint16_t>(table->length[before] + 1);
        ++next_code;
        if (next_code == (1 << width) && width < kGifMaxCodeBits) ++width;
      }
    }
    expander.Write(code);
    previous = code;
  }
  result.pixels = expander.Written();
  return result;
}

}  // namespace quelda
