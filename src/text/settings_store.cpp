/*
 * Reads and writes per-user preferences as named values under one registry key per edition, made
 * of a fixed path plus the product name. Each method opens or creates the key itself, so calls
 * need no order and share no state beyond the registry and the product name. The sign-in methods
 * store the last user name and a remember choice, and keep the password only as a credential
 * encoded with the normalised user name. Each service address comes from an environment variable,
 * a stored value or a local default.
 */
#include "text/settings_store.h"

#include <cstdlib>

#include "base/trim.h"
#include "platform/registry.h"
#include "text/colour_slots.h"
#include "text/credential.h"

namespace quelda {

namespace {

constexpr const char* kCompanyKey = "\\Software\\Ostrevik Systems\\";
constexpr const char* kCustomColoursKey = "CustomColors";
// Entry i names the value for ColourValueSlots()[i]; the tenth is "colorA", not "color10", so the
// two arrays must stay in the same order.
constexpr const char* kColourValueNames[10] = {"color1", "color2", "color3", "color4", "color5",
                                               "color6", "color7", "color8", "color9", "colorA"};

// Slot 0 is "reopen1" and slot 7 is "reopen8".
std::string ReopenValueName(std::size_t slot) { return "reopen" + std::to_string(slot + 1); }

// 'A' gives "colorA", the same name as the tenth window colour but stored under the CustomColors
// subkey.
std::string CustomColourName(char letter) { return std::string("color") + letter; }

// Any other stored size, e.g. 9, is ignored and the default of 10 is kept.
bool IsTextSize(int size) { return size == 8 || size == 10 || size == 12; }

std::string WithTrailingSlash(std::string address) {
  if (!address.empty() && address.back() != '/') address += '/';
  return address;
}

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

SettingsStore::SettingsStore(Registry& registry, std::string productName)
    : registry_(registry), productName_(std::move(productName)) {}

// kCompanyKey ends with a backslash, so the product name becomes a subkey and each edition name
// gets a key of its own.
std::string SettingsStore::ProductKey() const { return kCompanyKey + productName_; }

// Uses a fixed edition name rather than productName_, so every edition shares one key for print
// settings.
std::string SettingsStore::PrintSettingsKey() { return std::string(kCompanyKey) + "Zindral"; }

const std::array<int, 10>& SettingsStore::ColourValueSlots() {
  static const std::array<int, 10> slots = {colour_slot::kBackground, colour_slot::kToolBar,
                                            colour_slot::kPane,       colour_slot::kHint,
                                            colour_slot::kInput,      colour_slot::kToolButton,
                                            colour_slot::kActiveTool, colour_slot::kMessageStrip,
                                            colour_slot::kStrip,      colour_slot::kStripButton};
  return slots;
}

StartupSettings SettingsStore::ReadStartupSettings() {
  StartupSettings settings;
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  // When the key is not open, every default of StartupSettings is returned.
  if (!key.IsOpen()) return settings;

  settings.units = key.ReadInteger("units");
  if (auto hints = key.ReadInteger("hints")) settings.hints = *hints != 0;
  // Only presence counts: any "bannerhelp" value, whatever its content, means the banner help was
  // already shown.
  if (key.ValueExists("bannerhelp")) settings.bannerHelpDue = false;
  // Only exactly 1 counts as clicked; any other number gives false.
  if (auto sponsor = key.ReadInteger("sponsor")) settings.sponsorClicked = *sponsor == 1;
  // Only colour values that exist are returned, each paired with its slot number.
  for (std::size_t i = 0; i < ColourValueSlots().size(); ++i)
    if (auto colour = key.ReadInteger(kColourValueNames[i]))
      settings.windowColours.push_back({ColourValueSlots()[i], *colour});
  if (auto size = key.ReadInteger("size"); size && IsTextSize(*size)) {
    settings.textSize = *size;
    settings.textSizeStored = true;
  }
  // Stops at the first empty or missing slot, so with reopen1 and reopen3 stored only reopen1 is
  // read. Values are trimmed.
  for (std::size_t slot = 0; slot < kReopenSlots; ++slot) {
    settings.reopen[slot] = std::string(Trim(key.ReadString(ReopenValueName(slot)).value_or("")));
    if (settings.reopen[slot].empty()) break;
  }
  return settings;
}

void SettingsStore::WriteUnits(int units) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  key.WriteInteger("units", units);
}

void SettingsStore::WriteTextSize(int size) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  key.WriteInteger("size", size);
}

void SettingsStore::WriteWindowSettings(bool hints,
                                        const std::array<std::string, kReopenSlots>& reopen,
                                        bool bannerHelpShown, bool sponsorClicked) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  key.WriteInteger("hints", hints ? 1 : 0);
  // All eight slots are written, empty ones included, so a shorter list overwrites the old
  // entries.
  for (std::size_t slot = 0; slot < kReopenSlots; ++slot)
    key.WriteString(ReopenValueName(slot), reopen[slot]);
  // "bannerhelp" and "sponsor" are only ever set here, never cleared.
  if (bannerHelpShown) key.WriteInteger("bannerhelp", 1);
  if (sponsorClicked) key.WriteInteger("sponsor", 1);
}

void SettingsStore::WriteWindowColours(const std::vector<StoredColour>& colours) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  // When colours holds a slot twice, both entries are written and the last one stays stored.
  for (std::size_t i = 0; i < ColourValueSlots().size(); ++i)
    for (const StoredColour& stored : colours)
      if (stored.slot == ColourValueSlots()[i])
        key.WriteInteger(kColourValueNames[i], stored.colour);
}

bool SettingsStore::ReadShowCard() {
  RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, ProductKey());
  // Stored inverted: 1 means the card is not shown, so a missing value, read as 0, shows it.
  return key.ReadInteger("showCard").value_or(0) != 1;
}

std::string SettingsStore::ReadSignatureName() {
  RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, ProductKey());
  return key.ReadString("name").value_or("");
}

void SettingsStore::WriteSignatureSettings(const std::string& name, bool showCard) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  key.WriteString("name", name);
  key.WriteInteger("showCard", showCard ? 0 : 1);
}

void SettingsStore::WriteSignIn(const std::string& userName, const std::string& password,
                                bool remember) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  key.WriteString("LastUser", userName);
  // "Uncheck" exists only while the password is not to be remembered.
  if (remember)
    key.DeleteValue("Uncheck");
  else
    key.WriteInteger("Uncheck", 1);
  const std::string credential =
      remember && !password.empty() ? EncodeCredential(password, NormaliseUserName(userName)) : "";
  // The password is stored only when remembered, non-empty and encoding gives text; otherwise any
  // old one is deleted.
  if (!credential.empty())
    key.WriteString("Password", credential);
  else
    key.DeleteValue("Password");
}

void SettingsStore::WriteSignInChoice(const std::string& userName, bool remember) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  // Read before "LastUser" is overwritten, so the comparison below sees the name the stored
  // password belongs to.
  const std::string previous = key.ReadString("LastUser").value_or("");
  key.WriteString("LastUser", userName);
  if (remember)
    key.DeleteValue("Uncheck");
  else
    key.WriteInteger("Uncheck", 1);
  // Both names go through NormaliseUserName, the same form the password was encoded with.
  if (!remember || NormaliseUserName(previous) != NormaliseUserName(userName))
    key.DeleteValue("Password");
}

void SettingsStore::RememberSignedInPassword(const std::string& userName,
                                             const std::string& password) {
  const SignIn stored = ReadSignIn();
  // Rewrites with the stored user name, not the one passed in, so "LastUser" keeps its stored
  // spelling.
  if (!stored.remember || NormaliseUserName(stored.userName) != NormaliseUserName(userName)) return;
  WriteSignIn(stored.userName, password, true);
}

SignIn SettingsStore::ReadSignIn() {
  SignIn signIn;
  RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, ProductKey());
  if (!key.IsOpen()) return signIn;
  signIn.userName = key.ReadString("LastUser").value_or("");
  // Remember defaults to true; it is false only when "Uncheck" exists and reads 1.
  if (key.ValueExists("Uncheck")) signIn.remember = key.ReadInteger("Uncheck").value_or(0) != 1;
  const std::string stored = key.ReadString("Password").value_or("");
  // A password without a user name is not decoded, because the name is its key.
  if (!signIn.userName.empty() && !stored.empty())
    signIn.password = DecodeCredential(stored, NormaliseUserName(signIn.userName));
  return signIn;
}

std::vector<std::string> SettingsStore::ReadCustomColours() {
  std::vector<std::string> lines;
  RegistryKey key =
      registry_.CreateKey(Hive::kCurrentUser, ProductKey() + "\\" + kCustomColoursKey);
  // Sixteen names, "colorA" to "colorP"; empty or missing values are left out.
  for (char letter = 'A'; letter <= 'P'; ++letter) {
    const std::string value = key.ReadString(CustomColourName(letter)).value_or("");
    if (!value.empty()) lines.push_back(CustomColourName(letter) + "=" + value);
  }
  return lines;
}

void SettingsStore::WriteCustomColours(const std::vector<std::string>& lines) {
  RegistryKey key =
      registry_.CreateKey(Hive::kCurrentUser, ProductKey() + "\\" + kCustomColoursKey);
  for (char letter = 'A'; letter <= 'P'; ++letter) {
    const std::string name = CustomColourName(letter);
    // Deleted first so that a letter with no matching line is cleared. A bare "colorB=" fails the
    // size test and so clears it too; only the first matching line per letter is written.
    key.DeleteValue(name);
    for (const std::string& line : lines) {
      if (line.size() > name.size() + 1 && line.compare(0, name.size() + 1, name + "=") == 0) {
        key.WriteString(name, line.substr(name.size() + 1));
        break;
      }
    }
  }
}

ServiceAddresses SettingsStore::ReadServiceAddresses() {
  RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, ProductKey());
  auto resolve = [&](const char* valueName, const char* environmentName) {
    std::string address = FromEnvironment(environmentName);
    if (address.empty()) address = key.ReadString(valueName).value_or("");
    return WithTrailingSlash(address.empty() ? std::string(kDefaultServiceRoot) : address);
  };
  return {resolve("ServerRoot", "QUELDA_SERVER_ROOT"),
          resolve("WebSiteRoot", "QUELDA_WEBSITE_ROOT"),
          resolve("StreetMapRoot", "QUELDA_STREETMAP_ROOT")};
}

void SettingsStore::WriteServiceAddresses(const ServiceAddresses& addresses) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, ProductKey());
  // The values are written exactly as given, with no slash added; only the read side adds it.
  key.WriteString("ServerRoot", addresses.serverRoot);
  key.WriteString("WebSiteRoot", addresses.webSiteRoot);
  key.WriteString("StreetMapRoot", addresses.streetMapRoot);
}

}  // namespace quelda
