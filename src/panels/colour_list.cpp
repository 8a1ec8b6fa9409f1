/*
 * Builds the colour list's entries. The 16 standard colours come first, then "Customize..." at
 * item 16, then the used custom colours in letter order, then the remembered colour if there is
 * one. SetCustomColours and SelectColour update custom_ or remembered_, then call Rebuild to
 * recreate entries_ from scratch. Item numbers therefore follow that fixed order.
 */
#include "panels/colour_list.h"

#include <algorithm>
#include <map>

#include "base/ascii_case.h"

namespace quelda {

namespace {

constexpr int kCustomLetters = 16;
constexpr const char* kUnusedValue = "FFFFFFFF";
constexpr ColorRef kLargestColour = 0xFFFFFF;

}  // namespace

const std::array<ColorRef, ColourList::kStandardCount> ColourList::kStandardColours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

std::optional<ColorRef> ParseCustomColourValue(const std::string& value) {
  if (value.empty() || value.size() > 8) return std::nullopt;
  long long parsed = 0;
  for (char c : value) {
    const char lower = AsciiLower(c);
    int digit = 0;
    if (lower >= '0' && lower <= '9')
      digit = lower - '0';
    else if (lower >= 'a' && lower <= 'f')
      digit = lower - 'a' + 10;
    else
      return std::nullopt;
    // At most 8 hexadecimal digits fit in a long long. "FF8000" parses to 0xFF8000, and anything
    // above 0xFFFFFF is refused.
    parsed = parsed * 16 + digit;
  }
  if (parsed > kLargestColour) return std::nullopt;
  return static_cast<ColorRef>(parsed);
}

std::vector<ColourList::Entry> ColourList::BuildInitial() {
  std::vector<Entry> entries;
  for (int i = 0; i < kStandardCount; ++i)
    entries.push_back({Kind::kStandard, kStandardColours[i], kFirstStandardNameText + i});
  entries.push_back({Kind::kCustomize, std::nullopt, kCustomizeText});
  return entries;
}

void ColourList::SetCustomColours(const std::vector<std::string>& lines) {
  // Letter order, whatever the order of the lines; the first line of a letter counts.
  std::map<int, std::string> byLetter;
  for (const std::string& line : lines) {
    // Only lines shaped "color" + letter + "=" count; the prefix matches in any case.
    if (line.size() < 7 || AsciiLower(line.substr(0, 5)) != "color" || line[6] != '=') continue;
    const int letter = AsciiUpper(line[5]) - 'A';
    if (letter < 0 || letter >= kCustomLetters) continue;
    // emplace ignores a letter already seen, and the map hands the letters back in order A to P.
    byLetter.emplace(letter, line.substr(7));
  }
  custom_.clear();
  for (const auto& [letter, value] : byLetter)
    if (!EqualsIgnoringAsciiCase(value, kUnusedValue))
      custom_.push_back(ParseCustomColourValue(value));
  Rebuild();
}

void ColourList::Rebuild() {
  entries_ = BuildInitial();
  for (const std::optional<ColorRef>& colour : custom_)
    entries_.push_back({Kind::kCustom, colour, kCustomText});
  if (remembered_) entries_.push_back({Kind::kRemembered, remembered_, kCustomText});
}

int ColourList::SelectColour(ColorRef colour) {
  const auto standard = std::find(kStandardColours.begin(), kStandardColours.end(), colour);
  if (standard != kStandardColours.end())
    return static_cast<int>(standard - kStandardColours.begin());
  const auto custom = std::find(custom_.begin(), custom_.end(), std::optional<ColorRef>(colour));
  if (custom != custom_.end())
    return kCustomizeItem + 1 + static_cast<int>(custom - custom_.begin());
  remembered_ = colour;
  Rebuild();
  return Count() - 1;
}

std::optional<ColorRef> ColourList::ColourOfItem(int item) const {
  if (item < 0 || item >= Count() || item == kCustomizeItem) return std::nullopt;
  // A custom entry without a colour gives black.
  return entries_[item].colour.value_or(0);
}

}  // namespace quelda
