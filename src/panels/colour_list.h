#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// The entries of the style bar's colour list: the 16 standard colours, "Customize...", the used
// custom colours of the colour dialog in letter order A to P, and one remembered colour that a
// line may carry without being standard or custom.
class ColourList {
 public:
  enum class Kind { kStandard, kCustomize, kCustom, kRemembered };
  struct Entry {
    Kind kind = Kind::kStandard;
    // Nothing for "Customize..." and for a custom value that is not hexadecimal (drawn white).
    std::optional<ColorRef> colour;
    // The text-table id of the entry's name.
    int textId = 0;
  };

  static constexpr int kStandardCount = 16;
  static constexpr int kCustomizeItem = 16;
  static constexpr int kFirstStandardNameText = 1460;
  static constexpr int kCustomizeText = 1476;
  static constexpr int kCustomText = 1477;
  // Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue,
  // Fuchsia, Aqua, White.
  static const std::array<ColorRef, kStandardCount> kStandardColours;

  // The colour dialog's custom colours as lines "colorA=hex"; "FFFFFFFF" marks an unused entry.
  void SetCustomColours(const std::vector<std::string>& lines);
  std::optional<ColorRef> Remembered() const { return remembered_; }
  void ClearRemembered() { remembered_.reset(); }

  const std::vector<Entry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  // The item showing a colour: a standard one, else a used custom one; otherwise the colour
  // becomes the remembered colour with an item of its own at the end.
  int SelectColour(ColorRef colour);
  // The colour a line takes from an item; nothing for "Customize..." or an item out of range.
  // A custom value that is not hexadecimal gives black.
  std::optional<ColorRef> ColourOfItem(int item) const;

 private:
  void Rebuild();

  // Used custom entries in letter order; nothing for a value that is not hexadecimal.
  std::vector<std::optional<ColorRef>> custom_;
  std::optional<ColorRef> remembered_;
  std::vector<Entry> entries_ = BuildInitial();
  static std::vector<Entry> BuildInitial();
};

// A custom colour value as the colour dialog stores it: hexadecimal 0x00BBGGRR. Nothing when it
// is not hexadecimal or past 0xFFFFFF.
std::optional<ColorRef> ParseCustomColourValue(const std::string& value);

}  // namespace quelda
