#pragma once

#include <vector>

#include "text/settings_store.h"

namespace quelda {

class CardDocument;
class WindowColours;
struct EditorPreferences;

// The program's settings that the editor and the card start with: the units (the card's, which
// decide its default size), the window colours and the text size (the editor's). The settings
// store reads and writes the values; this puts them where they live.
void ApplyStoredPreferences(const StartupSettings& settings, EditorPreferences& preferences,
                            CardDocument& card);
// The window colours as the settings store keeps them, every stored slot.
std::vector<StoredColour> StoredColoursOf(const WindowColours& colours);

}  // namespace quelda
