#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// One Thunderbird profile named in profiles.ini.
struct ThunderbirdProfile {
  std::string name;              // the profile's Name= (UTF-8), empty when it has none
  std::filesystem::path folder;  // the profile folder, absolute
  bool operator==(const ThunderbirdProfile&) const = default;
};

// The folders that may hold Thunderbird's profiles.ini under a home folder, in the order they
// are searched: ~/.thunderbird (Debian's package and Mozilla's own builds), then the Flatpak and
// the Snap package's folders.
std::vector<std::filesystem::path> ThunderbirdRootFolders(const std::filesystem::path& home);

// The profiles of a profiles.ini text whose folder is `root`, in file order. Relative paths
// (IsRelative=1, or no IsRelative) are taken from `root`; a profile marked IsRelative=0 whose path
// is relative is left out.
std::vector<ThunderbirdProfile> ReadThunderbirdProfiles(std::string_view profiles_ini,
                                                        const std::filesystem::path& root);

// The profile Thunderbird starts with: the Default= of the first [Install...] section that names
// a profile, else the [Profile...] with Default=1, else the only profile. Nothing when none of
// these applies (several profiles and none marked).
std::optional<ThunderbirdProfile> ChooseThunderbirdProfile(std::string_view profiles_ini,
                                                           const std::filesystem::path& root);

// The profile in use under `home`: the first root folder with a readable profiles.ini decides.
std::optional<ThunderbirdProfile> FindThunderbirdProfile(const std::filesystem::path& home);

// Whether Thunderbird runs on the profile: a live process holds the lock of its ".parentlock"
// file. The "lock" link alone proves nothing: it stays after a clean quit and after a crash.
bool ThunderbirdRunsOnProfile(const std::filesystem::path& profile_folder);

}  // namespace quelda
