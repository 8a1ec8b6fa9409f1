/*
 * Finds the newest version key of the mail client under the user's hive and lists the identities
 * under it, with the position of the one named as default.
 */
#include "mailsetup/earthlink_lookups.h"

#include "base/ascii_case.h"
#include "base/trim.h"
#include "mailsetup/registry_numbers.h"
#include "platform/registry.h"

namespace quelda {

std::string EarthLinkKey(const std::string& version) { return "\\Software\\EarthLink\\" + version; }

std::string FindEarthLinkVersion(Registry& registry) {
  return LargestVersionName(
      registry.OpenKey(Hive::kCurrentUser, "\\Software\\EarthLink").SubkeyNames());
}

EarthLinkIdentities ListEarthLinkIdentities(Registry& registry, const std::string& version) {
  EarthLinkIdentities identities;
  // An empty version opens nothing and gives no names, with index 0.
  if (version.empty()) return identities;
  const RegistryKey key =
      registry.OpenKey(Hive::kCurrentUser, EarthLinkKey(version) + "\\Identities");
  identities.names = key.SubkeyNames();
  const std::string wanted = key.ReadString("Default").value_or(std::string());
  // The loop never breaks, so the last match wins; both sides are trimmed, so " Home " matches
  // "home". A missing Default value matches only a name that trims to nothing.
  for (std::size_t i = 0; i < identities.names.size(); ++i)
    if (EqualsIgnoringAsciiCase(Trim(identities.names[i]), Trim(wanted)))
      identities.defaultIndex = i;
  return identities;
}

}  // namespace quelda
