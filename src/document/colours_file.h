#pragma once

#include <string>
#include <string_view>

#include "document/window_colours.h"

namespace quelda {

// The colours file (".col"): one line per window colour slot, "color1=16753669", in the order
// color1 .. color9, colorA, each a signed decimal number.

inline constexpr const char* kColoursFileFilter = "Colors files (*.col)|*.col|All files (*.*)|*.*";
inline constexpr const char* kColoursFileExtension = "col";

// The ten lines with CR LF line ends.
std::string ColoursFileText(const WindowColours& colours);

// Sets every slot whose key the text holds (any order, any letter case) with a whole number,
// decimal or hexadecimal after "$"; other lines and unreadable values leave their slots alone.
void ReadColoursFileText(std::string_view text, WindowColours& colours);

// File versions; false when the file cannot be read or written.
bool SaveColoursFile(const std::string& path, const WindowColours& colours);
bool LoadColoursFile(const std::string& path, WindowColours& colours);

}  // namespace quelda
