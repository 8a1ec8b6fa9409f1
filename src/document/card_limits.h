#pragma once

#include <cstdint>

namespace quelda {

// Limits of the card document and its file; a reader checks every count and length against them
// before it allocates anything.
inline constexpr std::size_t kMaxTextBytes = 4096;
inline constexpr std::int32_t kMaxInfoItems = 1000;
inline constexpr std::int32_t kMaxCardObjects = 100000;

// Card file framing.
inline constexpr std::int32_t kCardFileMagic = 2384597;  // 0x002462D5
inline constexpr std::int32_t kCardFileVersion = 2000;
inline constexpr std::int32_t kCardFileOldestVersion = 1000;
inline constexpr std::int32_t kCardFileSeparator = 5733298;  // 0x00577BB2
inline constexpr std::int32_t kCardFileEndMarker = 9132875;  // 0x008B5B4B

}  // namespace quelda
