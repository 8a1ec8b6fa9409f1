#include <algorithm>
#include <array>
#include <cstring>

#include "codecs/gif_lzw.h"

namespace quelda {
namespace {

constexpr int kCodeLimit = 1 << kGifMaxCodeBits;
// The string table as a hash from (prefix code, next index) to code, twice the size of the
// largest table so that probes stay short; cleared with every clear code.
constexpr std::uint32_t kHashBits = 13;
constexpr std::uint32_t kHashSlots = 1u << kHashBits;
constexpr std::uint32_t kFreeSlot = 0;
// A slot packs the string (prefix code and next index, 20 bits) above its code (12 bits), so one
// 32 KB table of words holds everything and a probe is one load. Codes of strings are above the
// end code, so no used slot is zero.
constexpr int kCodeBits = kGifMaxCodeBits;
constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
// Room kept free at the end of the buffer for one more word and the final bytes.
constexpr std::size_t kOutputSlack = 16;

// Collects codes in a 64-bit word and stores whole 32-bit words into a buffer that grows ahead of
// them, so that most codes cost no capacity check of their own.
class BitWriter {
 public:
  BitWriter(std::vector<std::uint8_t>& out, std::size_t expected_bytes) : out_(out) {
    out_.resize(expected_bytes + kOutputSlack);
  }

  void Put(std::uint32_t code, int width) {
    buffer_ |= std::uint64_t{code} << bits_;
    bits_ += width;
    if (bits_ >= 32) {
      if (size_ + kOutputSlack > out_.size()) out_.resize(out_.size() * 2);
      const auto word = static_cast<std::uint32_t>(buffer_);
      std::memcpy(out_.data() + size_, &word, 4);  // little-endian byte order, as GIF wants
      size_ += 4;
      buffer_ >>= 32;
      bits_ -= 32;
    }
  }
  void Finish() {
    for (; bits_ > 0; bits_ -= 8) {
      out_[size_++] = static_cast<std::uint8_t>(buffer_);
      buffer_ >>= 8;
    }
    out_.resize(size_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t size_ = 0;
  std::uint64_t buffer_ = 0;
  int bits_ = 0;
};

// Besides the hash, every code remembers the last string one index longer that was found or made
// from it: in flat areas and repeated patterns the next index is mostly that same one, and then
// one load replaces a hash probe.
class StringTable {
 public:
  void Clear() {
    slots_.fill(kFreeSlot);
    last_child_.fill(kNoChild);
  }

  // The code of prefix+index, or -1; `slot` is left where the string would be inserted.
  int Find(std::uint32_t prefix, std::uint8_t index, std::uint32_t& slot) {
    const std::uint32_t remembered = last_child_[prefix];
    if ((remembered & kChildKeyMask) == (kChildUsed | index))
      return static_cast<int>(remembered >> kChildKeyBits);
    const std::uint32_t key = (prefix << 8) | index;
    slot = (key * 0x9E3779B1u) >> (32 - kHashBits);
    for (;;) {
      const std::uint32_t entry = slots_[slot];
      if (entry == kFreeSlot) return -1;
      if ((entry >> kCodeBits) == key) {
        const auto code = static_cast<int>(entry & kCodeMask);
        Remember(prefix, index, code);
        return code;
      }
      slot = (slot + 1) & (kHashSlots - 1);
    }
  }
  void Insert(std::uint32_t slot, std::uint32_t prefix, std::uint8_t index, int code) {
    slots_[slot] = (((prefix << 8) | index) << kCodeBits) | static_cast<std::uint32_t>(code);
    Remember(prefix, index, code);
  }

 private:
  // A remembered child packs its code above its index and a used mark, so that a free entry
  // (zero) matches no index.
  static constexpr std::uint32_t kNoChild = 0;
  static constexpr int kChildKeyBits = 9;
  static constexpr std::uint32_t kChildUsed = 1u << 8;
  static constexpr std::uint32_t kChildKeyMask = (1u << kChildKeyBits) - 1;

  void Remember(std::uint32_t prefix, std::uint8_t index, int code) {
    last_child_[prefix] = (static_cast<std::uint32_t>(code) << kChildKeyBits) | kChildUsed | index;
  }

  std::array<std::uint32_t, kHashSlots> slots_{};
  std::array<std::uint32_t, kCodeLimit> last_child_{};
};

}  // namespace

std::vector<std::uint8_t> EncodeGifLzw(std::span<const std::uint8_t> indices, int min_code_size) {
  const int clear_code = 1 << min_code_size;
  const int end_code = clear_code + 1;
  std::vector<std::uint8_t> out;
  // Card pictures compress to well under half a byte per pixel; the writer grows when they do not.
  BitWriter writer(out, indices.size() / 2);
  StringTable table;
  int width = min_code_size + 1;
  int next_code = end_code + 1;
  writer.Put(static_cast<std::uint32_t>(clear_code), width);
  if (indices.empty()) {
    writer.Put(static_cast<std::uint32_t>(end_code), width);
    writer.Finish();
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
  writer.Finish();
  return out;
}

}  // namespace quelda
