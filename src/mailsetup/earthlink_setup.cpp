/*
 * Writes the same mail settings into the mail client's registry keys: the format, the reply choice
 * and the signature page. The newest version is looked up first, and without one nothing is
 * written. The settings then go to the default dialer profile, to every listed profile, and to
 * either the named identity or every identity.
 */
#include "mailsetup/earthlink_setup.h"

#include <vector>

#include "base/trim.h"
#include "mailsetup/earthlink_lookups.h"
#include "platform/registry.h"

namespace quelda {

namespace {

void WriteMailSettings(Registry& registry, const std::string& key, std::string_view page,
                       bool add_to_replies) {
  RegistryKey mail = registry.CreateKey(Hive::kCurrentUser, key + "\\Mail");
  mail.WriteInteger("WriteMessageFormat", 0);
  mail.WriteInteger("Include Signature On Reply", add_to_replies ? 1 : 0);
  // None of the three write results is checked, and the caller gets the default result whatever
  // they were.
  mail.WriteString("Sig", page);
}

}  // namespace

SetupResult SetUpEarthLink(Registry& registry, std::string_view page, bool add_to_replies,
                           const std::string& identity) {
  const std::string version = FindEarthLinkVersion(registry);
  if (version.empty()) return {SetupOutcome::kManualOnly, {}};
  const std::string profiles = EarthLinkKey(version) + "\\Dialer\\Profiles";
  const RegistryKey profile_list = registry.OpenKey(Hive::kCurrentUser, profiles);
  // A missing Default value gives empty, and that profile is then skipped below.
  const std::string default_profile = profile_list.ReadString("Default").value_or(std::string());
  const std::vector<std::string> profile_names = profile_list.SubkeyNames();
  const std::string identities = EarthLinkKey(version) + "\\Identities";
  std::vector<std::string> identity_names = {identity};
  // A name made only of blanks selects every identity; any other name is used as given, untrimmed.
  if (Trim(identity).empty()) identity_names = ListEarthLinkIdentities(registry, version).names;

  // An empty name would name the list key itself; the registry store refuses such paths anyway.
  if (!default_profile.empty())
    WriteMailSettings(registry, profiles + "\\" + default_profile, page, add_to_replies);
  // A default profile that is also listed gets the same values written twice.
  for (const std::string& name : profile_names)
    WriteMailSettings(registry, profiles + "\\" + name, page, add_to_replies);
  for (const std::string& name : identity_names)
    WriteMailSettings(registry, identities + "\\" + name, page, add_to_replies);
  return {};
}

}  // namespace quelda
