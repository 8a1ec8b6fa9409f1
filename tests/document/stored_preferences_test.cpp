// The units (the card's), the window colours and the text size (the editor's) go from the
// settings store to where they live, and back.
#include "document/stored_preferences.h"

#include <gtest/gtest.h>

#include "document/card_document.h"
#include "document/editor_preferences.h"
#include "platform/registry.h"

namespace quelda {
namespace {

TEST(StoredPreferencesTest, NothingStoredLeavesEverythingAsItWas) {
  EditorPreferences preferences;
  const EditorPreferences untouched;
  CardDocument card;
  StartupSettings settings;
  settings.textSize = 12;  // the default of the read, not a stored value
  ApplyStoredPreferences(settings, preferences, card);
  EXPECT_EQ(card.GetUnits(), Units::kUnset);
  EXPECT_EQ(preferences.windowColours, WindowColours());
  EXPECT_EQ(preferences.interfaceFont.Size(), untouched.interfaceFont.Size());
}

TEST(StoredPreferencesTest, StoredValuesReachTheCardAndTheEditor) {
  StartupSettings settings;
  settings.units = 2;
  settings.windowColours = {{121, 0x112233}, {128, 0x445566}};
  settings.textSize = 12;
  settings.textSizeStored = true;
  EditorPreferences preferences;
  CardDocument card;
  ApplyStoredPreferences(settings, preferences, card);
  EXPECT_TRUE(card.UsesMillimetres());
  EXPECT_EQ(preferences.windowColours.Get(121), 0x112233);
  EXPECT_EQ(preferences.windowColours.Get(128), 0x445566);
  EXPECT_EQ(preferences.windowColours.Get(117), WindowColours::DefaultOf(117));
  EXPECT_EQ(preferences.interfaceFont.Size(), 12);
}

TEST(StoredPreferencesTest, WindowColoursAndUnitsRoundTripThroughTheStore) {
  Registry registry(":memory:", Registry::Seeding::kNone);
  SettingsStore store(registry, "Zindral");
  WindowColours colours;
  colours.Set(123, 0xABCDEF);
  colours.Set(117, 0x000000);
  store.WriteWindowColours(StoredColoursOf(colours));
  store.WriteUnits(1);

  EditorPreferences preferences;
  preferences.windowColours.Set(121, 0x123456);  // overwritten: every slot was stored
  CardDocument card;
  ApplyStoredPreferences(store.ReadStartupSettings(), preferences, card);
  EXPECT_EQ(card.GetUnits(), Units::kInches);
  EXPECT_EQ(preferences.windowColours, colours);
}

}  // namespace
}  // namespace quelda
