/*
 * Moves the colour dialog's sixteen custom colours between saved "colorX=hex" lines and the
 * dialog's process-wide store. It keeps one flag per entry that records whether the entry was
 * loaded empty. LoadDialogCustomColours must run before SavedDialogCustomColours for those flags
 * to mean anything. Before any load every flag is false, so a white entry is saved as a colour.
 */
#include "platform/colour_dialog_custom_colours.h"

#include <QColor>
#include <QColorDialog>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/ascii_case.h"
#include "imaging/bitmap.h"

namespace quelda {

namespace {

constexpr int kCustomColourCount = 16;
// The dialog shows an empty entry as white and keeps no mark of emptiness (it drops alpha), so the
// entries that went in empty are remembered: one that comes back still white is still empty.
const QColor kEmptyEntry(Qt::white);
std::array<bool, kCustomColourCount> loadedEmpty{};
constexpr const char* kEmptyValue = "FFFFFFFF";

// The index becomes a letter after "color": 0 gives "colorA=value" and 15 gives "colorP=value".
std::string Line(int index, const std::string& value) {
  return std::string("color") + static_cast<char>('A' + index) + "=" + value;
}

}  // namespace

void LoadDialogCustomColours(const std::vector<std::string>& lines) {
  // Every entry starts white and flagged empty, so an index that no line names stays empty.
  for (int i = 0; i < kCustomColourCount; ++i) {
    QColorDialog::setCustomColor(i, kEmptyEntry);
    loadedEmpty[static_cast<std::size_t>(i)] = true;
  }
  for (const std::string& line : lines) {
    // Only "colorX=" followed by at least one character passes; shorter lines and other keys are
    // skipped.
    if (line.size() < 8 || line.compare(0, 5, "color") != 0 || line[6] != '=') continue;
    const int index = line[5] - 'A';
    if (index < 0 || index >= kCustomColourCount) continue;
    const std::string value = line.substr(7);
    // The comparison ignores case, so "ffffffff" also leaves the entry empty. For a repeated
    // index, a later colour line overrides an earlier one.
    if (AsciiUpper(value) == kEmptyValue) continue;
    // strtoul stops at the first non-hex character and yields 0 when none is read, so an
    // unreadable value gives black.
    const auto colour = static_cast<ColorRef>(std::strtoul(value.c_str(), nullptr, 16));
    QColorDialog::setCustomColor(index, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    loadedEmpty[static_cast<std::size_t>(index)] = false;
  }
}

std::vector<std::string> SavedDialogCustomColours() {
  std::vector<std::string> lines;
  for (int i = 0; i < kCustomColourCount; ++i) {
    const QColor colour = QColorDialog::customColor(i);
    // An entry is saved empty only if it went in empty and is still white; a white picked for a
    // loaded colour is saved as a colour.
    if (loadedEmpty[static_cast<std::size_t>(i)] && colour.rgb() == kEmptyEntry.rgb()) {
      lines.push_back(Line(i, kEmptyValue));
      continue;
    }
    char hex[16];
    // The colour is written in uppercase hexadecimal without leading zeros; the 16-byte buffer
    // holds any 32-bit value.
    std::snprintf(hex, sizeof hex, "%X",
                  static_cast<unsigned>(MakeColorRef(static_cast<std::uint8_t>(colour.red()),
                                                     static_cast<std::uint8_t>(colour.green()),
                                                     static_cast<std::uint8_t>(colour.blue()))));
    lines.push_back(Line(i, hex));
  }
  return lines;
}

}  // namespace quelda
