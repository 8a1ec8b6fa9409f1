/*
 * Tests SettingsStore against an in-memory registry with nothing seeded. It covers start-up reads
 * with their defaults and type checks, writes of window, unit, size, colour, sign-in, signature
 * and custom-colour values read back again, separate keys per product, and service addresses with
 * an environment override. Each test gets a fresh registry and a store for one product name.
 * ProductKey opens that store's key directly, so tests can plant or inspect raw values.
 */
#include "text/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "document/editor_preferences.h"
#include "platform/registry.h"
#include "text/credential.h"

namespace quelda {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  // store is built from registry, which its earlier declaration constructs first.
  SettingsStoreTest()
      : registry(":memory:", Registry::Seeding::kNone), store(registry, "Zindral") {}
  // Tests that check the key does not yet exist call this only after those checks.
  RegistryKey ProductKey() { return registry.CreateKey(Hive::kCurrentUser, store.ProductKey()); }

  Registry registry;
  SettingsStore store;
  // ReadStartupSettings fills the window colours and interface font into info.
  EditorPreferences info;
};

// With no stored values, a start-up read gives every default and also leaves the product key
// created. All reopen slots come back empty.
TEST_F(SettingsStoreTest, EmptyStoreGivesDefaultsAndCreatesTheProductKey) {
  ASSERT_FALSE(registry.KeyExists(Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral"));
  const StartupSettings settings = store.ReadStartupSettings(info);
  EXPECT_TRUE(registry.KeyExists(Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral"));
  EXPECT_EQ(settings.units, Units::kUnset);
  EXPECT_TRUE(settings.hints);
  EXPECT_TRUE(settings.bannerHelpDue);
  EXPECT_FALSE(settings.sponsorClicked);
  EXPECT_EQ(settings.textSize, 10);
  EXPECT_EQ(info.windowColours, WindowColours());
  for (const std::string& path : settings.reopen) EXPECT_EQ(path, "");
}

TEST_F(SettingsStoreTest, StartupReadTakesStoredValues) {
  // Per the comments, color1 maps to slot 121 and colorA to slot 128, and other slots keep their
  // defaults. The reopen list is trimmed of blanks and stops at the first empty slot, so reopen3
  // is never read.
  RegistryKey key = ProductKey();
  key.WriteInteger("units", 2);
  key.WriteInteger("hints", 0);
  // Any stored bannerhelp value, even a string, makes bannerHelpDue false.
  key.WriteString("bannerhelp", "any value counts");
  key.WriteInteger("sponsor", 1);
  key.WriteInteger("color1", 0x112233);  // slot 121
  key.WriteInteger("colorA", 0x445566);  // slot 128
  // Size 12 is accepted and goes to both the setting and the interface font; the next test shows
  // that 11 is refused.
  key.WriteInteger("size", 12);
  key.WriteString("reopen1", "  /home/jo/a.ac ");
  key.WriteString("reopen2", "");
  key.WriteString("reopen3", "/home/jo/c.ac");  // after an empty slot: not read

  const StartupSettings settings = store.ReadStartupSettings(info);
  EXPECT_EQ(settings.units, Units::kMillimetres);
  EXPECT_FALSE(settings.hints);
  EXPECT_FALSE(settings.bannerHelpDue);
  EXPECT_TRUE(settings.sponsorClicked);
  EXPECT_EQ(info.windowColours.Get(121), 0x112233);
  EXPECT_EQ(info.windowColours.Get(128), 0x445566);
  EXPECT_EQ(info.windowColours.Get(117), WindowColours::DefaultOf(117));
  EXPECT_EQ(settings.textSize, 12);
  EXPECT_EQ(info.interfaceFont.Size(), 12);
  EXPECT_EQ(settings.reopen[0], "/home/jo/a.ac");
  EXPECT_EQ(settings.reopen[1], "");
  EXPECT_EQ(settings.reopen[2], "");
}

// Values of the wrong type are ignored rather than parsed, and an unaccepted size falls back to
// 10.
TEST_F(SettingsStoreTest, WrongTypesAndSizesLeaveDefaults) {
  RegistryKey key = ProductKey();
  key.WriteString("hints", "0");  // a string, not an integer
  key.WriteInteger("size", 11);
  key.WriteString("units", "2");
  const StartupSettings settings = store.ReadStartupSettings(info);
  EXPECT_TRUE(settings.hints);
  EXPECT_EQ(settings.textSize, 10);
  EXPECT_EQ(settings.units, Units::kUnset);
}

TEST_F(SettingsStoreTest, WindowSettingsRoundTrip) {
  std::array<std::string, kReopenSlots> reopen{"/a.ac", "/b.ac"};
  // With false for the last two flags, neither bannerhelp nor sponsor is written, but all reopen
  // slots are, the empty ones included.
  store.WriteWindowSettings(false, reopen, false, false);
  RegistryKey key = ProductKey();
  EXPECT_EQ(key.ReadInteger("hints"), 0);
  EXPECT_EQ(key.ReadString("reopen8"), "");  // all eight are written
  EXPECT_FALSE(key.ValueExists("bannerhelp"));
  EXPECT_FALSE(key.ValueExists("sponsor"));
  // The second write turns both flags on. Reading into a fresh EditorPreferences makes the colours
  // come from the store rather than from leftover state.
  store.WriteWindowSettings(true, reopen, true, true);
  store.WriteUnits(1);
  store.WriteTextSize(8);
  WindowColours colours;
  colours.Set(123, 0xABCDEF);
  store.WriteWindowColours(colours);

  EditorPreferences other;
  const StartupSettings settings = store.ReadStartupSettings(other);
  EXPECT_TRUE(settings.hints);
  EXPECT_FALSE(settings.bannerHelpDue);
  EXPECT_TRUE(settings.sponsorClicked);
  EXPECT_EQ(settings.reopen[1], "/b.ac");
  EXPECT_EQ(settings.textSize, 8);
  EXPECT_EQ(settings.units, Units::kInches);
  EXPECT_EQ(other.windowColours, colours);
}

// Without remember, the user name is stored, Uncheck is set to 1 and no Password exists. With
// remember, Uncheck goes and the password is stored encoded with the user name upper-cased and
// without its blank.
TEST_F(SettingsStoreTest, SignInRemembersOrForgetsThePassword) {
  store.WriteSignIn("Jo Smith", "secret1", false);
  RegistryKey key = ProductKey();
  EXPECT_EQ(key.ReadString("LastUser"), "Jo Smith");
  EXPECT_EQ(key.ReadInteger("Uncheck"), 1);
  EXPECT_FALSE(key.ValueExists("Password"));
  SignIn read = store.ReadSignIn();
  EXPECT_EQ(read.userName, "Jo Smith");
  EXPECT_FALSE(read.remember);
  EXPECT_EQ(read.password, "");

  store.WriteSignIn("Jo Smith", "secret1", true);
  EXPECT_FALSE(key.ValueExists("Uncheck"));
  EXPECT_EQ(key.ReadString("Password"), EncodeCredential("secret1", "JOSMITH"));
  read = store.ReadSignIn();
  EXPECT_TRUE(read.remember);
  EXPECT_EQ(read.password, "secret1");

  // Only a readable 1 in Uncheck turns remembering off, and an empty password removes any stored
  // one.
  key.WriteString("Uncheck", "1");  // unreadable as a number: counts as remembered
  EXPECT_TRUE(store.ReadSignIn().remember);
  store.WriteSignIn("Jo Smith", "", true);  // an empty password is not kept
  EXPECT_FALSE(key.ValueExists("Password"));
}

// These readers return defaults without creating the key; only the write creates it. A false
// show-card setting is stored as showCard 1.
TEST_F(SettingsStoreTest, ReadersOfSignInAndSignatureDoNotCreateTheKey) {
  EXPECT_EQ(store.ReadSignIn().userName, "");
  EXPECT_TRUE(store.ReadShowCard());
  EXPECT_EQ(store.ReadSignatureName(), "");
  EXPECT_FALSE(registry.KeyExists(Hive::kCurrentUser, store.ProductKey()));
  store.WriteSignatureSettings("Jo", false);
  EXPECT_FALSE(store.ReadShowCard());
  EXPECT_EQ(store.ReadSignatureName(), "Jo");
  EXPECT_EQ(ProductKey().ReadInteger("showCard"), 1);
}

// A second write removes names it no longer lists (colorA, colorP), and an entry with an empty
// value such as "colorD=" is not kept.
TEST_F(SettingsStoreTest, CustomColoursDeleteWhatWasCleared) {
  store.WriteCustomColours({"colorA=FFFFFF", "colorC=00FF00", "colorP=123456"});
  EXPECT_EQ(store.ReadCustomColours(),
            (std::vector<std::string>{"colorA=FFFFFF", "colorC=00FF00", "colorP=123456"}));
  store.WriteCustomColours({"colorC=0000FF", "colorD="});
  EXPECT_EQ(store.ReadCustomColours(), (std::vector<std::string>{"colorC=0000FF"}));
}

// Units written under another product name stay under that product's key, but the print settings
// key is fixed whatever the product.
TEST_F(SettingsStoreTest, EditionsKeepSeparateKeysButShareThePrintKey) {
  SettingsStore fullEdition(registry, "Quorentis");
  EXPECT_NE(fullEdition.ProductKey(), store.ProductKey());
  fullEdition.WriteUnits(2);
  EXPECT_EQ(store.ReadStartupSettings(info).units, Units::kUnset);
  EXPECT_EQ(SettingsStore::PrintSettingsKey(), "\\Software\\Ostrevik Systems\\Zindral");
}

// The variable is unset at both ends so other tests in the process see no override. Stored
// addresses gain a trailing slash, an empty one falls back to the local default, and the variable
// overrides the stored server root.
TEST_F(SettingsStoreTest, ServiceAddresses) {
  ::unsetenv("QUELDA_SERVER_ROOT");
  ServiceAddresses addresses = store.ReadServiceAddresses();
  EXPECT_EQ(addresses.serverRoot, "http://127.0.0.1:8617/");
  EXPECT_EQ(addresses.streetMapRoot, "http://127.0.0.1:8617/");
  store.WriteServiceAddresses({"https://cards.example.org", "https://www.example.org/", ""});
  addresses = store.ReadServiceAddresses();
  EXPECT_EQ(addresses.serverRoot, "https://cards.example.org/");
  EXPECT_EQ(addresses.webSiteRoot, "https://www.example.org/");
  EXPECT_EQ(addresses.streetMapRoot, "http://127.0.0.1:8617/");
  ::setenv("QUELDA_SERVER_ROOT", "http://127.0.0.1:9000", 1);
  EXPECT_EQ(store.ReadServiceAddresses().serverRoot, "http://127.0.0.1:9000/");
  ::unsetenv("QUELDA_SERVER_ROOT");
}

}  // namespace
}  // namespace quelda
