/*
 * Converts text between Windows-1252 bytes and UTF-8. Toward UTF-8, each byte maps to a code
 * point, differing from Latin-1 only through kBlock80, and AppendUtf8 encodes it. The reverse
 * decodes strict UTF-8 with DecodeUtf8 and maps code points back, writing '?' for malformed bytes
 * or for characters Windows-1252 lacks. FindWindows1252Misfit runs the same decoding without
 * converting and reports the first place it would fail.
 */
#include "base/codepage.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quelda {

namespace {

constexpr char kReplacement = '?';

// The characters of 0x80 to 0x9F, the only block where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kBlock80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one well-formed UTF-8 sequence at the start of `in`. Returns the number of bytes taken,
// or 0 when the bytes there are not a well-formed sequence (truncated, overlong, surrogate, or
// beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view in, char32_t& code_point) {
  // in must not be empty; both callers pass only non-empty views.
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    // The lead byte gives the length and keeps its payload bits. minimum is the smallest code
    // point needing that length, which catches overlong forms.
    length = 2, minimum = 0x80, code_point = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code_point = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input is malformed.
  if (in.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if (!IsContinuation(byte)) return 0;
    // Each continuation byte adds six payload bits.
    code_point = (code_point << 6) | (byte & 0x3Fu);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  // Example: C0 80 decodes to 0, below the two-byte minimum 0x80, so this overlong NUL is refused.
  if (code_point < minimum || code_point > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    // Example: U+00E9 is below 0x800 and becomes 0xC0|0x03 and 0x80|0x29, that is C3 A9.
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

char32_t Windows1252ToCodePoint(unsigned char byte) {
  // Every byte outside 0x80..0x9F is its own code point, as in Latin-1.
  if (byte >= 0x80 && byte < 0xA0) return kBlock80[byte - 0x80];
  return byte;
}

std::optional<unsigned char> CodePointToWindows1252(char32_t code_point) {
  // ASCII and 0xA0..0xFF map to themselves; any other code point is looked up by a linear scan of
  // the 32-entry block.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<unsigned char>(code_point);
  for (std::size_t i = 0; i < kBlock80.size(); ++i)
    if (kBlock80[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view windows1252) {
  std::string out;
  // The reserve is only a lower bound, since bytes of 0x80 and above take more than one UTF-8
  // byte.
  out.reserve(windows1252.size());
  for (char c : windows1252) AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Utf8Misfit> FindWindows1252Misfit(std::string_view utf8) {
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    char32_t code_point = 0;
    const std::size_t taken = DecodeUtf8(utf8.substr(offset), code_point);
    // A malformed sequence reports its offset with code point 0 and false; a well-formed character
    // outside Windows-1252 reports its code point with true.
    if (taken == 0) return Utf8Misfit{offset, 0, false};
    if (!CodePointToWindows1252(code_point)) return Utf8Misfit{offset, code_point, true};
    offset += taken;
  }
  return std::nullopt;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t code_point = 0;
    std::size_t taken = DecodeUtf8(utf8, code_point);
    if (taken == 0) {
      // A malformed byte is replaced and skipped alone, so decoding resumes at the next byte: F0
      // 41 gives ?A.
      out.push_back(kReplacement);
      utf8.remove_prefix(1);
      continue;
    }
    const auto byte = CodePointToWindows1252(code_point);
    out.push_back(byte ? static_cast<char>(*byte) : kReplacement);
    utf8.remove_prefix(taken);
  }
  return out;
}

}  // namespace quelda
