#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_order.h"

namespace quelda::test {

// Appends little-endian fields, for tests that build picture files byte by byte.
inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  AppendU16(out, static_cast<std::uint16_t>(v));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) { AppendU32(out, v); }

}  // namespace quelda::test
