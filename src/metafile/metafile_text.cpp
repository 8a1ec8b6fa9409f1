/*
 * Converts record string bytes to UTF-8 and notes how many source units each character consumed,
 * so per-unit advance arrays can be matched to characters; both decoders stop at the first NUL.
 */
#include "metafile/metafile_text.h"

#include "base/codepage.h"

namespace quelda::metafile {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

DecodedText DecodeWindows1252(std::span<const std::uint8_t> bytes) {
  DecodedText text;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0) break;
    text.source_units.push_back(1);
    AppendUtf8(text.utf8, Windows1252ToCodePoint(byte));
  }
  return text;
}

DecodedText DecodeUtf16(std::span<const std::uint8_t> bytes) {
  DecodedText text;
  // An odd trailing byte is not a whole unit and is dropped; units are read little-endian.
  const std::size_t units = bytes.size() / 2;
  auto unit_at = [&bytes](std::size_t i) -> char32_t {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unit_at(i);
    if (unit == 0) break;
    char32_t c = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const char32_t low = unit_at(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        // For example 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        text.source_units.push_back(2);
        AppendUtf8(text.utf8, c);
        ++i;
        continue;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = kReplacement;
    text.source_units.push_back(1);
    AppendUtf8(text.utf8, c);
  }
  return text;
}

}  // namespace quelda::metafile
