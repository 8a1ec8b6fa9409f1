/*
 * Decodes NUL-terminated byte buffers, either Windows-1252 or little-endian UTF-16, into UTF-8.
 * For each decoded character, source_units records how many source units it used. Both decoders
 * stop at the first zero unit, and both pass each code point to AppendUtf8.
 */
#include "document/metafile_text.h"

#include <array>

namespace quelda::metafile {

namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes keep the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point as one to four bytes, chosen by its range. For example, U+20AC is below
// 0x10000, so it becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace

DecodedText DecodeWindows1252(std::span<const std::uint8_t> bytes) {
  DecodedText text;
  for (const std::uint8_t byte : bytes) {
    // One source_units entry is pushed per byte read, so the entries line up with the bytes before
    // the NUL.
    if (byte == 0) break;
    text.source_units.push_back(1);
    // Only 0x80 to 0x9F need the table; every other byte is its own code point.
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    AppendUtf8(text.utf8, c);
  }
  return text;
}

DecodedText DecodeUtf16(std::span<const std::uint8_t> bytes) {
  DecodedText text;
  // An odd trailing byte is dropped by the division.
  const std::size_t units = bytes.size() / 2;
  auto unit_at = [&bytes](std::size_t i) -> char32_t {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unit_at(i);
    if (unit == 0) break;
    char32_t c = unit;
    // A high surrogate followed by a low one becomes one character counted as two units. For
    // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const char32_t low = unit_at(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        text.source_units.push_back(2);
        AppendUtf8(text.utf8, c);
        ++i;
        continue;
      }
    }
    // An unpaired surrogate is written as U+FFFD and counted as one unit.
    if (c >= 0xD800 && c < 0xE000) c = kReplacement;
    text.source_units.push_back(1);
    AppendUtf8(text.utf8, c);
  }
  return text;
}

}  // namespace quelda::metafile
