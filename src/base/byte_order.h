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

template <typename Bytes>
void AppendU16(Bytes& out, std::uint16_t value) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(value & 0xFF));
  out.push_back(static_cast<Byte>(value >> 8));
}

template <typename Bytes>
void AppendU32(Bytes& out, std::uint32_t value) {
  AppendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

template <typename Bytes>
void AppendI32(Bytes& out, std::int32_t value) {
  AppendU32(out, static_cast<std::uint32_t>(value));
}

}  // namespace quelda
