/*
 * Locates the Thunderbird profile that a set-up should change. ReadEntries turns each [Profile...]
 * group of profiles.ini, parsed by KeyFile, into an absolute folder plus its Path= text and its
 * Default= flag. ChooseThunderbirdProfile matches those entries against the [Install...] groups
 * first, then falls back to the Default=1 profile or to a lone profile. FindThunderbirdProfile
 * reads profiles.ini from the first root folder that can be opened, and ThunderbirdRunsOnProfile
 * checks the profile's lock file.
 */
#include "mailsetup/thunderbird_profiles.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "mailsetup/key_file.h"
#include "platform/processes.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// profiles.ini lists a few profiles; anything larger is not one.
constexpr std::streamsize kMaxProfilesIniBytes = 1 << 20;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The root is used only when the stored path is not already absolute. lexically_normal folds "."
// and ".." segments; for example, root "/h/.thunderbird" with "Profiles/../abc" gives
// "/h/.thunderbird/abc".
fs::path ProfileFolder(const fs::path& root, std::string_view path, bool relative) {
  const fs::path stored{std::string(path)};
  return (relative && !stored.is_absolute() ? root / stored : stored).lexically_normal();
}

struct Entry {
  ThunderbirdProfile profile;
  std::string path;  // Path= as written, which [Install...] sections name
  bool isDefault = false;
};

std::vector<Entry> ReadEntries(const KeyFile& ini, const fs::path& root) {
  std::vector<Entry> entries;
  for (const std::string& group : ini.Groups()) {
    // Any group whose name begins with "Profile" is taken, such as Profile0 or Profile1.
    if (!StartsWith(group, "Profile")) continue;
    const auto path = ini.Value(group, "Path");
    if (!path || path->empty()) continue;
    // A missing IsRelative, or any value other than "0", counts as relative.
    const bool relative = ini.Value(group, "IsRelative").value_or("1") != "0";
    fs::path folder = ProfileFolder(root, *path, relative);
    // IsRelative=0 with a relative path names no folder Thunderbird could open; the set-up
    // would write beside whatever folder the program runs in.
    if (!folder.is_absolute()) continue;
    entries.push_back({{ini.Value(group, "Name").value_or(""), std::move(folder)},
                       *path,
                       ini.Value(group, "Default") == "1"});
  }
  return entries;
}

}  // namespace

std::vector<fs::path> ThunderbirdRootFolders(const fs::path& home) {
  return {home / ".thunderbird", home / ".var/app/org.mozilla.Thunderbird/.thunderbird",
          home / "snap/thunderbird/common/.thunderbird"};
}

std::vector<ThunderbirdProfile> ReadThunderbirdProfiles(std::string_view profiles_ini,
                                                        const fs::path& root) {
  std::vector<ThunderbirdProfile> profiles;
  for (Entry& entry : ReadEntries(KeyFile(profiles_ini), root))
    profiles.push_back(std::move(entry.profile));
  return profiles;
}

std::optional<ThunderbirdProfile> ChooseThunderbirdProfile(std::string_view profiles_ini,
                                                           const fs::path& root) {
  const KeyFile ini(profiles_ini);
  const std::vector<Entry> entries = ReadEntries(ini, root);
  // The [Install...] groups are taken in file order. The first one with a non-empty Default=
  // decides, even when no entry matches it.
  for (const std::string& group : ini.Groups()) {
    if (!StartsWith(group, "Install")) continue;
    const auto path = ini.Value(group, "Default");
    if (!path || path->empty()) continue;
    // The match is on the Path= text exactly as written, not on the resolved folder, so
    // "Profiles/x" and "Profiles/./x" do not match.
    for (const Entry& entry : entries)
      if (entry.path == *path) return entry.profile;
    // A default that no [Profile] section names: its folder as written.
    return ThunderbirdProfile{"", ProfileFolder(root, *path, true)};
  }
  for (const Entry& entry : entries)
    if (entry.isDefault) return entry.profile;
  // Several profiles with none marked fall through to nothing.
  if (entries.size() == 1) return entries.front().profile;
  return std::nullopt;
}

std::optional<ThunderbirdProfile> FindThunderbirdProfile(const fs::path& home) {
  for (const fs::path& root : ThunderbirdRootFolders(home)) {
    // Binary mode hands any CR bytes to KeyFile unchanged.
    std::ifstream in(root / "profiles.ini", std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    std::string line;
    std::streamsize read = 0;
    // The limit is checked before each line is read, so the text can exceed it by one line.
    while (read < kMaxProfilesIniBytes && std::getline(in, line)) {
      read += static_cast<std::streamsize>(line.size()) + 1;
      text << line << '\n';
    }
    // The first profiles.ini that opens ends the search, even when it chooses no profile.
    return ChooseThunderbirdProfile(text.str(), root);
  }
  return std::nullopt;
}

bool ThunderbirdRunsOnProfile(const fs::path& profile_folder) {
  // A .parentlock file that no process holds locked means Thunderbird is not running on the
  // profile.
  return FileLockedByAnotherProcess(profile_folder / ".parentlock");
}

}  // namespace quelda
