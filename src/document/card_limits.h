#pragma once

#include <cstdint>

#include "base/product_id.h"

namespace quelda {

// Limits of the card document and its file; a reader checks every count and length against them
// before it allocates anything.
inline constexpr std::size_t kMaxTextBytes = 4096;
inline constexpr std::int32_t kMaxInfoItems = 1000;
inline constexpr std::int32_t kMaxCardObjects = 100000;
// Decoded pixels of all pictures of one document, counted from each picture's header before it is
// decoded: a few bytes of run-length data describe a picture of any size, and a file of many would
// take gigabytes. About 48 MB as RGB; a card's pictures at print resolution use a small part of
// it, and a 16-megapixel photo fits whole.
inline constexpr std::int64_t kMaxDocumentPixels = std::int64_t{1} << 24;

// Card file framing.
// A card file opens with the product number.
inline constexpr std::int32_t kCardFileMagic = kProductId;  // 0x002462D5
inline constexpr std::int32_t kCardFileVersion = 2000;
inline constexpr std::int32_t kCardFileOldestVersion = 1000;
inline constexpr std::int32_t kCardFileSeparator = 5733298;  // 0x00577BB2
inline constexpr std::int32_t kCardFileEndMarker = 9132875;  // 0x008B5B4B

}  // namespace quelda
