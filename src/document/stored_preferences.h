#pragma once

#include <vector>

#include "text/settings_store.h"

namespace quelda {

class TUserInfo;
class WindowColours;

// The document holder's share of the program's settings: the units, the window colours and the
// text size. The settings store reads and writes the values; these put them where they live.
void ApplyStoredPreferences(const StartupSettings& settings, TUserInfo& info);
// The window colours as the settings store keeps them, every stored slot.
std::vector<StoredColour> StoredColoursOf(const WindowColours& colours);

}  // namespace quelda
