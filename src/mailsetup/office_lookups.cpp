#include "mailsetup/office_lookups.h"

#include "base/trim.h"
#include "mailsetup/registry_numbers.h"
#include "platform/registry.h"

namespace quelda {

OfficeFolders FindOfficeFolders(Registry& registry) {
  OfficeFolders folders;
  folders.version = LargestVersionName(
      registry.OpenKey(Hive::kCurrentUser, "\\Software\\Microsoft\\Office\\").SubkeyNames());
  if (folders.version.empty()) return folders;
  const RegistryKey general =
      registry.OpenKey(Hive::kCurrentUser,
                       "\\Software\\Microsoft\\Office\\" + folders.version + "\\Common\\General");
  // A name of blanks would put the signatures in a folder no one finds; a real name is kept as
  // it stands, blanks included.
  if (auto name = general.ReadString("ApplicationData"); name && !Trim(*name).empty())
    folders.applicationData = *name;
  if (auto name = general.ReadString("Signatures"); name && !Trim(*name).empty())
    folders.signatures = *name;
  return folders;
}

}  // namespace quelda
