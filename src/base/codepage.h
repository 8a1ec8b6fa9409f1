#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// Every text the program stores (card files, the text table, registry values) is Windows-1252
// bytes; the user interface and the host file system speak UTF-8. These functions convert at that
// boundary.

// The Unicode character of one Windows-1252 byte. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number.
char32_t Windows1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a Unicode character, or nothing when the code page cannot hold it.
std::optional<unsigned char> CodePointToWindows1252(char32_t code_point);

// Appends the UTF-8 bytes of one Unicode character.
void AppendUtf8(std::string& out, char32_t code_point);

// Windows-1252 bytes to UTF-8. Never fails: every byte has a character.
std::string Windows1252ToUtf8(std::string_view windows1252);

// The first character of UTF-8 text that Windows-1252 cannot hold, found before converting when
// such a character must be refused rather than replaced.
struct Utf8Misfit {
  std::size_t offset = 0;  // of its first byte
  char32_t codePoint = 0;  // 0 when the bytes there are not well-formed UTF-8
  bool wellFormed = false;
};
std::optional<Utf8Misfit> FindWindows1252Misfit(std::string_view utf8);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold becomes "?", and so does each
// byte that is not part of a well-formed UTF-8 sequence.
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace quelda
