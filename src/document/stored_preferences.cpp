#include "document/stored_preferences.h"

#include "document/user_info.h"
#include "document/window_colours.h"

namespace quelda {

void ApplyStoredPreferences(const StartupSettings& settings, TUserInfo& info) {
  if (settings.units) info.units = static_cast<Units>(*settings.units);
  for (const StoredColour& stored : settings.windowColours)
    info.windowColours.Set(stored.slot, stored.colour);
  if (settings.textSizeStored) info.interfaceFont.SetSize(settings.textSize);
}

std::vector<StoredColour> StoredColoursOf(const WindowColours& colours) {
  std::vector<StoredColour> stored;
  for (int slot : SettingsStore::ColourValueSlots()) stored.push_back({slot, colours.Get(slot)});
  return stored;
}

}  // namespace quelda
