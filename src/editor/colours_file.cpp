/*
 * Writes and reads the window colour scheme as a small text file of key=value lines.
 * ColoursFileText and ReadColoursFileText pair the ten keys in kKeys with
 * SettingsStore::ColourValueSlots() by position, so both depend on that slot order. Save and Load
 * wrap these with file access. Loading changes only the slots whose key line carries a readable
 * value.
 */
#include "editor/colours_file.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/ascii_case.h"
#include "document/card_document.h"
#include "platform/file_io.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr std::array<const char*, 10> kKeys = {"color1", "color2", "color3", "color4", "color5",
                                               "color6", "color7", "color8", "color9", "colorA"};
constexpr std::uintmax_t kMaxColoursFileSize = 64 * 1024;

// A whole number as the colours file writes it: decimal with an optional sign, or "$" and
// hexadecimal digits; it must fit 32 bits.
std::optional<std::int32_t> ParseColourValue(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '$') {
    std::uint32_t value = 0;
    const std::string_view digits = text.substr(1);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // A hex value above $7FFFFFFF fits the unsigned parse and comes out negative in the cast
    // below, so $FFFFFFFF gives -1.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  // std::from_chars does not accept a leading plus, so it is removed here.
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // \r and \n each end a line, so \r\n leaves an empty line between them; it holds no '=' and
    // the reader skips it.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ColoursFileText(const WindowColours& colours) {
  std::string text;
  const auto& scheme = SettingsStore::ColourValueSlots();
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    text += std::string(kKeys[i]) + "=" + std::to_string(colours.Get(scheme[i])) + "\r\n";
  return text;
}

void ReadColoursFileText(std::string_view text, WindowColours& colours) {
  const auto& scheme = SettingsStore::ColourValueSlots();
  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // The first line with the key counts, as a lookup by name finds it.
    for (std::string_view line : lines) {
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos ||
          !EqualsIgnoringAsciiCase(line.substr(0, equals), kKeys[i]))
        continue;
      // A value that does not parse leaves the slot as it was, and the break stops later lines
      // with the same key from being tried.
      if (auto value = ParseColourValue(line.substr(equals + 1))) colours.Set(scheme[i], *value);
      break;
    }
  }
}

bool SaveColoursFile(const std::string& path, const WindowColours& colours) {
  const std::string text = ColoursFileText(colours);
  return WriteFileReplacing(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool LoadColoursFile(const std::string& path, WindowColours& colours) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A failure here or in ReadWholeFile returns false before any slot is touched. A readable file
  // with no known key still returns true.
  if (error || size > kMaxColoursFileSize) return false;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  ReadColoursFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      colours);
  return true;
}

}  // namespace quelda
