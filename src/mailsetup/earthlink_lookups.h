#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quelda {

class Registry;

// "\Software\EarthLink\" version: the keys of the newest TotalAccess.
std::string EarthLinkKey(const std::string& version);

// The subkey of "\Software\EarthLink" that reads as the largest version; empty when none.
std::string FindEarthLinkVersion(Registry& registry);

// The TotalAccess identities, and which of them is the default one.
struct EarthLinkIdentities {
  std::vector<std::string> names;
  // The last name equal to the "Default" value, trimmed, compared without regard to case; 0
  // when none matches.
  std::size_t defaultIndex = 0;
};

EarthLinkIdentities ListEarthLinkIdentities(Registry& registry, const std::string& version);

}  // namespace quelda
