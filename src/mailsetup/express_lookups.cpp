/*
 * Reads the Outlook Express settings of the current user's hive: the identity and version that
 * name the settings key, the message store folder, the address book's preference and the program's
 * own signature entry. FindExpressIdentity comes first, because every other lookup opens keys
 * under its VersionKey(). The lookups return empty results, without opening anything, when the
 * identity or version is missing.
 */
#include "mailsetup/express_lookups.h"

#include "mailsetup/environment_expansion.h"
#include "mailsetup/registry_numbers.h"
#include "mailsetup/signature_settings.h"
#include "platform/registry.h"

namespace quelda {

namespace {

constexpr const char* kAddressBookKey = "Software\\Microsoft\\Wab\\Wab4";
constexpr const char* kIdentitiesKey = "Identities";

std::string ReadStringOrEmpty(const RegistryKey& key, std::string_view name) {
  return key.ReadString(name).value_or(std::string());
}

}  // namespace

std::string ExpressIdentity::VersionKey() const {
  return std::string(kIdentitiesKey) + "\\" + identity +
         "\\Software\\Microsoft\\Outlook Express\\" + version;
}

int ReadAddressBookPreference(Registry& registry) {
  const std::optional<std::int32_t> value =
      registry.OpenKey(Hive::kCurrentUser, kAddressBookKey).ReadInteger("UseOutlook");
  // Any value other than 0 or 1 gives -1 rather than being passed through; a stored 2, for
  // example, reads as -1.
  return value && (*value == 0 || *value == 1) ? *value : -1;
}

ExpressIdentity FindExpressIdentity(Registry& registry) {
  ExpressIdentity found;
  found.identity =
      ReadStringOrEmpty(registry.OpenKey(Hive::kCurrentUser, kIdentitiesKey), "Default User ID");
  // Without an identity the path has an empty component, which opens nothing.
  const std::string express = std::string(kIdentitiesKey) + "\\" + found.identity +
                              "\\Software\\Microsoft\\Outlook Express";
  found.version = LargestVersionName(registry.OpenKey(Hive::kCurrentUser, express).SubkeyNames());
  return found;
}

std::string ReadExpressStoreFolder(Registry& registry, const ExpressIdentity& identity) {
  // An unfound identity gives an empty folder, with no registry read.
  if (!identity.Found()) return {};
  return ExpandEnvironmentVariables(
      ReadStringOrEmpty(registry.OpenKey(Hive::kCurrentUser, identity.VersionKey()), "Store Root"));
}

OwnExpressSignature FindOwnExpressSignature(Registry& registry, const ExpressIdentity& identity) {
  OwnExpressSignature own;
  if (!identity.Found()) return own;
  const std::string signatures = identity.VersionKey() + "\\signatures";
  for (const std::string& name : registry.OpenKey(Hive::kCurrentUser, signatures).SubkeyNames()) {
    const RegistryKey key = registry.OpenKey(Hive::kCurrentUser, signatures + "\\" + name);
    // Entries without a SoftwareID are the person's own and are skipped. An entry whose SoftwareID
    // exists but does not read as an integer stops the search, because it might be ours.
    if (!key.ValueExists("SoftwareID")) continue;
    const std::optional<std::int32_t> id = key.ReadInteger("SoftwareID");
    if (!id) {
      own.malformed = true;
      return own;
    }
    // The first entry with the product id wins; later ones are never looked at.
    if (*id != kProductId) continue;
    own.key = name;
    own.file = ReadStringOrEmpty(key, "file");
    return own;
  }
  return own;
}

}  // namespace quelda
