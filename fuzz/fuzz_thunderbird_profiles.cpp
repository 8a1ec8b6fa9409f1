// Thunderbird's profiles.ini from arbitrary bytes (Thunderbird wrote it, or a person by hand): the
// profiles it lists and the one Thunderbird starts with. Every profile folder is an absolute path
// (the set-up writes into it, whatever the current folder), the chosen profile is one the file
// names, and a profiles.ini written with the key-file writer reads back with its name and folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mailsetup/key_file.h"
#include "mailsetup/thunderbird_profiles.h"

namespace {

namespace fs = std::filesystem;
using quelda::ThunderbirdProfile;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

const fs::path kRoot = "/home/jo/.thunderbird";

void CheckProfiles(std::string_view ini) {
  const std::vector<ThunderbirdProfile> profiles = quelda::ReadThunderbirdProfiles(ini, kRoot);
  for (const ThunderbirdProfile& profile : profiles) Check(profile.folder.is_absolute());
  const std::optional<ThunderbirdProfile> chosen = quelda::ChooseThunderbirdProfile(ini, kRoot);
  if (!chosen) {
    Check(profiles.size() != 1);
    return;
  }
  Check(chosen->folder.is_absolute());
  // Named in a [Profile] section, or the folder an [Install] section names, without a name.
  const bool listed = std::find(profiles.begin(), profiles.end(), *chosen) != profiles.end();
  Check(listed || chosen->name.empty());
}

// The input cut at its first zero byte into a profile's name and path, written as Thunderbird
// writes a profile section.
void CheckWrittenProfileReadsBack(std::string_view input) {
  const std::size_t cut = std::min(input.find('\0'), input.size());
  const std::string name(input.substr(0, cut));
  const std::string path(input.substr(std::min(cut + 1, input.size())));
  if (path.empty()) return;
  quelda::KeyFile ini;
  ini.SetValue("General", "StartWithLastProfile", "1");
  ini.SetValue("Profile0", "Name", name);
  ini.SetValue("Profile0", "IsRelative", "1");
  ini.SetValue("Profile0", "Path", path);
  ini.SetValue("Profile0", "Default", "1");
  const std::vector<ThunderbirdProfile> profiles =
      quelda::ReadThunderbirdProfiles(ini.Text(), kRoot);
  Check(profiles.size() == 1);
  const fs::path expected = fs::path(path).is_absolute() ? fs::path(path) : kRoot / path;
  Check(profiles[0].name == name && profiles[0].folder == expected.lexically_normal());
  Check(quelda::ChooseThunderbirdProfile(ini.Text(), kRoot) == profiles[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckProfiles(input);
  CheckWrittenProfileReadsBack(input);
  return 0;
}
