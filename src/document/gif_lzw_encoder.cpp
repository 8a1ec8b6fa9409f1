#include <algorithm>
#include <array>

#include "document/gif_lzw.h"

namespace quelda {
namespace {

constexpr int kCodeLimit = 1 << kGifMaxCodeBits;
// The string table as a hash from (prefix code, next index) to code, twice the size of the
// largest table so that probes stay short; cleared with every clear code.
constexpr std::uint32_t kHashSlots = 8192;
constexpr std::uint32_t kFreeSlot = 0;

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Put(std::uint32_t code, int width) {
    buffer_ |= std::uint64_t{code} << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      bits_ -= 8;
    }
  }
  void Flush() {
    if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
    buffer_ = 0;
    bits_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t buffer_ = 0;
  int bits_ = 0;
};

class StringTable {
 public:
  void Clear() { keys_.fill(kFreeSlot); }

  // The code of prefix+index, or -1; `slot` is left where the string would be inserted.
  int Find(std::uint32_t prefix, std::uint8_t index, std::uint32_t& slot) const {
    const std::uint32_t key = KeyOf(prefix, index);
    slot = (key * 0x9E3779B1u >> 19) & (kHashSlots - 1);
    while (keys_[slot] != kFreeSlot) {
      if (keys_[slot] == key) return codes_[slot];
      slot = (slot + 1) & (kHashSlots - 1);
    }
    return -1;
  }
  void Insert(std::uint32_t slot, std::uint32_t prefix, std::uint8_t index, int code) {
    keys_[slot] = KeyOf(prefix, index);
    codes_[slot] = static_cast<std::uint16_t>(code);
  }

 private:
  static std::uint32_t KeyOf(std::uint32_t prefix, std::uint8_t index) {
    return ((prefix << 8) | index) + 1;  // never kFreeSlot
  }

  std::array<std::uint32_t, kHashSlots> keys_{};
  std::array<std::uint16_t, kHashSlots> codes_{};
};

}  // namespace

std::vector<std::uint8_t> EncodeGifLzw(std::span<const std::uint8_t> indices, int min_code_size) {
  const int clear_code = 1 << min_code_size;
  const int end_code = clear_code + 1;
  std::vector<std::uint8_t> out;
  out.reserve(indices.size() / 2 + 16);
  BitWriter writer(out);
  StringTable table;
  int width = min_code_size + 1;
  int next_code = end_code + 1;
  writer.Put(static_cast<std::uint32_t>(clear_code), width);
  if (indices.empty()) {
    writer.Put(static_cast<std::uint32_t>(end_code), width);
    writer.Flush();
    return out;
  }
  auto prefix = static_cast<std::uint32_t>(indices[0]);
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const std::uint8_t index = indices[i];
    std::uint32_t slot = 0;
    const int found = table.Find(prefix, index, slot);
    if (found >= 0) {
      prefix = static_cast<std::uint32_t>(found);
      continue;
    }
    writer.Put(prefix, width);
    table.Insert(slot, prefix, index, next_code);
    ++next_code;
    // The reader defines each code one step later than we do, so it widens its codes when our
    // next code has passed the current width.
    if (next_code > (1 << width) && width < kGifMaxCodeBits) ++width;
    if (next_code == kCodeLimit) {
      writer.Put(static_cast<std::uint32_t>(clear_code), width);
      table.Clear();
      width = min_code_size + 1;
      next_code = end_code + 1;
    }
    prefix = index;
  }
  writer.Put(prefix, width);
  // Reading that last code defines one more string on the other side, which may widen the codes.
  if (next_code == (1 << width) && width < kGifMaxCodeBits) ++width;
  writer.Put(static_cast<std::uint32_t>(end_code), width);
  writer.Flush();
  return out;
}

}  // namespace quelda
