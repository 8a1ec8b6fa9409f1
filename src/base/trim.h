#pragma once

#include <string_view>

namespace quelda {

// Stored texts count every byte up to the blank (0x20) as a blank: control characters, tabs and
// line breaks are trimmed with the spaces, as the card format has always done.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::string_view RightTrim(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::string_view Trim(std::string_view text) {
  text = RightTrim(text);
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  return text;
}

// Only the space character: command-line values, where a tab or a control byte is content.
constexpr std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace quelda
