#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quelda {

// Little-endian fields, as the card format and the picture formats store them. Readers take the
// bytes on trust: the caller checks that they are there. Writers append to any byte container
// (std::vector<std::uint8_t>, std::string).

inline std::uint16_t LoadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return LoadU16(bytes.data() + at);
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return LoadU32(bytes.data() + at);
}

// Each writer inserts its bytes at once, one capacity check per field, and is always inlined:
// the card writer appends millions of fields, and a call per field made it three times slower.
template <typename Bytes>
[[gnu::always_inline]] inline void AppendU16(Bytes& out, std::uint16_t value) {
  const std::uint8_t le[2] = {static_cast<std::uint8_t>(value),
                              static_cast<std::uint8_t>(value >> 8)};
  out.insert(out.end(), le, le + 2);
}

template <typename Bytes>
[[gnu::always_inline]] inline void AppendU32(Bytes& out, std::uint32_t value) {
  const std::uint8_t le[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  out.insert(out.end(), le, le + 4);
}

template <typename Bytes>
[[gnu::always_inline]] inline void AppendI32(Bytes& out, std::int32_t value) {
  AppendU32(out, static_cast<std::uint32_t>(value));
}

}  // namespace quelda
