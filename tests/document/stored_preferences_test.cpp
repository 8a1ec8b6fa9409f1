// The units, window colours and text size go from the settings store into the document holder
// and back.
#include "document/stored_preferences.h"

#include <gtest/gtest.h>

#include "document/user_info.h"
#include "platform/registry.h"

namespace quelda {
namespace {

TEST(StoredPreferencesTest, NothingStoredLeavesTheHolderAsItWas) {
  TUserInfo info;
  const TUserInfo untouched;
  StartupSettings settings;
  settings.textSize = 12;  // the default of the read, not a stored value
  ApplyStoredPreferences(settings, info);
  EXPECT_EQ(info.units, Units::kUnset);
  EXPECT_EQ(info.windowColours, WindowColours());
  EXPECT_EQ(info.interfaceFont.Size(), untouched.interfaceFont.Size());
}

TEST(StoredPreferencesTest, StoredValuesReachTheHolder) {
  StartupSettings settings;
  settings.units = 2;
  settings.windowColours = {{121, 0x112233}, {128, 0x445566}};
  settings.textSize = 12;
  settings.textSizeStored = true;
  TUserInfo info;
  ApplyStoredPreferences(settings, info);
  EXPECT_TRUE(info.UsesMillimetres());
  EXPECT_EQ(info.windowColours.Get(121), 0x112233);
  EXPECT_EQ(info.windowColours.Get(128), 0x445566);
  EXPECT_EQ(info.windowColours.Get(117), WindowColours::DefaultOf(117));
  EXPECT_EQ(info.interfaceFont.Size(), 12);
}

TEST(StoredPreferencesTest, WindowColoursAndUnitsRoundTripThroughTheStore) {
  Registry registry(":memory:", Registry::Seeding::kNone);
  SettingsStore store(registry, "Zindral");
  WindowColours colours;
  colours.Set(123, 0xABCDEF);
  colours.Set(117, 0x000000);
  store.WriteWindowColours(StoredColoursOf(colours));
  store.WriteUnits(1);

  TUserInfo other;
  other.windowColours.Set(121, 0x123456);  // overwritten: every slot was stored
  ApplyStoredPreferences(store.ReadStartupSettings(), other);
  EXPECT_EQ(other.units, Units::kInches);
  EXPECT_EQ(other.windowColours, colours);
}

}  // namespace
}  // namespace quelda
