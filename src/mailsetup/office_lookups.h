#pragma once

#include <string>

namespace quelda {

class Registry;

// The newest Office version and the localised names of its folders.
struct OfficeFolders {
  std::string version;  // "10.0"; empty when no Office version key exists
  std::string applicationData = "Application Data";
  std::string signatures = "Signatures";
};

OfficeFolders FindOfficeFolders(Registry& registry);

}  // namespace quelda
