/*
 * Moves startup settings into the card and editor preferences, and turns window colours into
 * slot-colour pairs for the settings store.
 */
#include "document/stored_preferences.h"

#include "document/card_document.h"
#include "document/editor_preferences.h"
#include "document/window_colours.h"

namespace quelda {

void ApplyStoredPreferences(const StartupSettings& settings, EditorPreferences& preferences,
                            CardDocument& card) {
  // An absent units setting leaves the card's units as they are.
  if (settings.units) card.SetUnits(static_cast<Units>(*settings.units));
  for (const StoredColour& stored : settings.windowColours)
    preferences.windowColours.Set(stored.slot, stored.colour);
  if (settings.textSizeStored) preferences.interfaceFont.SetSize(settings.textSize);
}

std::vector<StoredColour> StoredColoursOf(const WindowColours& colours) {
  std::vector<StoredColour> stored;
  // The pairs follow the settings store's slot order, one pair per listed slot.
  for (int slot : SettingsStore::ColourValueSlots()) stored.push_back({slot, colours.Get(slot)});
  return stored;
}

}  // namespace quelda
