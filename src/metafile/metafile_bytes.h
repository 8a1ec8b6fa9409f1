#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/byte_order.h"

namespace quelda::metafile {

// Little-endian reads from a span that never leave it: callers check sizes before they read,
// and a read past the end that slipped through gives 0 instead of touching other memory.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  std::span<const std::uint8_t> Slice(std::size_t offset, std::size_t count) const {
    return Has(offset, count) ? bytes_.subspan(offset, count) : std::span<const std::uint8_t>();
  }

  std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }
  std::uint16_t U16(std::size_t offset) const {
    if (!Has(offset, 2)) return 0;
    return LoadU16(bytes_.data() + offset);
  }
  std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::size_t offset) const {
    if (!Has(offset, 4)) return 0;
    return LoadU32(bytes_.data() + offset);
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float F32(std::size_t offset) const {
    const std::uint32_t raw = U32(offset);
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace quelda::metafile
