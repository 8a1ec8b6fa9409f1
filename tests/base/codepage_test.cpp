#include "base/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelda {
namespace {

struct ByteAndText {
  unsigned char byte;
  const char* utf8;
};

// The block where Windows-1252 is not Latin-1, including its five undefined bytes.
constexpr ByteAndText kBlock80[] = {
    {0x80, "€"},      {0x81, "\u0081"}, {0x82, "‚"}, {0x83, "ƒ"},      {0x84, "„"},
    {0x85, "…"},      {0x86, "†"},      {0x87, "‡"}, {0x88, "ˆ"},      {0x89, "‰"},
    {0x8A, "Š"},      {0x8B, "‹"},      {0x8C, "Œ"}, {0x8D, "\u008D"}, {0x8E, "Ž"},
    {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x91, "‘"}, {0x92, "’"},      {0x93, "“"},
    {0x94, "”"},      {0x95, "•"},      {0x96, "–"}, {0x97, "—"},      {0x98, "˜"},
    {0x99, "™"},      {0x9A, "š"},      {0x9B, "›"}, {0x9C, "œ"},      {0x9D, "\u009D"},
    {0x9E, "ž"},      {0x9F, "Ÿ"},
};

// Both sides of the Latin-1 range and plain ASCII.
constexpr ByteAndText kOutsideBlock80[] = {
    {0x00, ""},  {0x41, "A"}, {0x7F, "\x7F"}, {0xA0, "\u00A0"}, {0xA9, "©"},
    {0xC4, "Ä"}, {0xDF, "ß"}, {0xE9, "é"},    {0xFF, "ÿ"},
};

std::string Byte(unsigned char byte) { return std::string(1, static_cast<char>(byte)); }

TEST(CodePage, Block80MapsBothWays) {
  for (const auto& [byte, utf8] : kBlock80) {
    SCOPED_TRACE(static_cast<int>(byte));
    EXPECT_EQ(Windows1252ToUtf8(Byte(byte)), utf8);
    EXPECT_EQ(Utf8ToWindows1252(utf8), Byte(byte));
  }
}

TEST(CodePage, AsciiAndLatin1MapBothWays) {
  for (const auto& [byte, utf8] : kOutsideBlock80) {
    SCOPED_TRACE(static_cast<int>(byte));
    const std::string text = byte == 0 ? std::string("\0", 1) : std::string(utf8);
    EXPECT_EQ(Windows1252ToUtf8(Byte(byte)), text);
    EXPECT_EQ(Utf8ToWindows1252(text), Byte(byte));
  }
}

TEST(CodePage, AllBytesSurviveTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Windows1252ToUtf8(all);
  EXPECT_EQ(Utf8ToWindows1252(utf8), all);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(CodePointToWindows1252(Windows1252ToCodePoint(static_cast<unsigned char>(b))),
              static_cast<unsigned char>(b));
}

TEST(CodePage, UnmappableAndInvalidInputBecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* windows1252;
  };
  const Case cases[] = {
      {"aĀb", "a?b"},                // U+0100: a letter Windows-1252 lacks
      {"日本", "??"},                // three-byte characters
      {"x😀y", "x?y"},                // a four-byte character
      {"€☃", "\x80?"},               // mapped next to unmapped
      {"\x80", "?"},                 // a lone continuation byte
      {"\xE2\x82x", "??x"},          // a truncated sequence
      {"\xC0\xAF", "??"},            // an overlong "/"
      {"\xED\xA0\x80", "???"},       // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xFF\xFE", "??"},            // bytes that never start a sequence
  };
  for (const auto& [utf8, windows1252] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(Utf8ToWindows1252(utf8), windows1252);
  }
}

// The merge refuses a value with a character the card cannot hold; it has to find which one.
TEST(CodePage, FindsTheFirstCharacterWindows1252CannotHold) {
  struct Case {
    const char* utf8;
    std::optional<Utf8Misfit> misfit;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"Jos\xC3\xA9 \xE2\x82\xAC \xC5\x92", std::nullopt},  // é, €, Œ
      {"ab\xCE\xA9"
       "c",
       Utf8Misfit{2, 0x3A9, true}},                        // Ω
      {"\xF0\x9F\x98\x80", Utf8Misfit{0, 0x1F600, true}},  // an emoji
      {"\xC2\x81", std::nullopt},                          // U+0081 is byte 0x81
      {"ok\xE9", Utf8Misfit{2, 0, false}},                 // a Latin-1 byte
      {"\xC3", Utf8Misfit{0, 0, false}},                   // cut short
      {"\xED\xA0\x80", Utf8Misfit{0, 0, false}},           // a surrogate
      {"\xC0\xAF", Utf8Misfit{0, 0, false}},               // overlong
  };
  for (const Case& c : cases) {
    const std::optional<Utf8Misfit> found = FindWindows1252Misfit(c.utf8);
    ASSERT_EQ(found.has_value(), c.misfit.has_value()) << c.utf8;
    if (!found) continue;
    EXPECT_EQ(found->offset, c.misfit->offset) << c.utf8;
    EXPECT_EQ(found->codePoint, c.misfit->codePoint) << c.utf8;
    EXPECT_EQ(found->wellFormed, c.misfit->wellFormed) << c.utf8;
  }
}

}  // namespace
}  // namespace quelda
