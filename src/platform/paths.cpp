/*
 * Works out where the program's files live, taking QUELDA_ROOT as a sandbox root before the XDG
 * variables and the account's home. HostPath turns backslashes into slashes and sends drive C: and
 * rooted paths through UnderDriveC. UnderDriveC swaps a leading "Desktop", "My Documents" or "My
 * Documents/My Pictures" for the person's real folders. Other drives and network shares are sent
 * below /dev/null, where they can never exist. Outside the sandbox, KnownFolders reads the
 * user-dirs.dirs file to find those real folders.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "base/ascii_case.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// Drives other than C: lead below a character device, where no folder can ever be created, not
// even by root; so writes there fail and readers find nothing.
constexpr std::string_view kUnreachableDrivePrefix = "/dev/null/quelda-drive-";
// Network paths lead below the same character device, so they fail the same way.
constexpr std::string_view kUnreachableNetworkRoot = "/dev/null/quelda-network";

// These names are compared ignoring ASCII case, so "my documents" matches too.
constexpr std::string_view kMyDocuments = "My Documents";
constexpr std::string_view kMyPictures = "My Pictures";
constexpr std::string_view kDesktop = "Desktop";

// user-dirs.dirs is a handful of lines; anything larger is not one.
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;

// An empty variable counts as unset, so "QUELDA_ROOT=" falls back just like a missing one.
std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// An XDG base folder variable counts only when it holds an absolute path.
std::optional<fs::path> XdgBase(const char* name) {
  auto value = NonEmptyEnv(name);
  // A relative value is ignored as if it were unset.
  if (!value || value->front() != '/') return std::nullopt;
  return fs::path(*value);
}

// HOME wins over the password entry; "/" is the last resort when neither gives a folder.
fs::path AccountHome() {
  if (auto home = NonEmptyEnv("HOME")) return *home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/";
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads one folder of user-dirs.dirs, e.g. XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<fs::path> UserDirFromFile(const fs::path& file, std::string_view key,
                                        const fs::path& home) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::streamsize read = 0;
  // Reading stops after about 64 KiB, counting each line plus its newline, so an oversized file is
  // not read whole.
  while (read < kMaxUserDirsBytes && std::getline(in, line)) {
    read += static_cast<std::streamsize>(line.size()) + 1;
    // A line needs the key, then "=", then at least one more character; "XDG_DOCUMENTS_DIR_X=..."
    // fails the "=" check.
    if (line.size() <= key.size() + 1 || line.compare(0, key.size(), key) != 0 ||
        line[key.size()] != '=')
      continue;
    std::string value = line.substr(key.size() + 1);
    // Only one pair of surrounding double quotes is stripped; anything inside is kept as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    constexpr std::string_view kHomeRef = "$HOME";
    // "$HOME/Documents" with home "/home/a" gives "/home/a/Documents".
    if (value.compare(0, kHomeRef.size(), kHomeRef) == 0)
      return fs::path(home.string() + value.substr(kHomeRef.size()));
    // Any other relative value is skipped and the search goes on, so the first usable line for the
    // key wins.
    if (!value.empty() && value.front() == '/') return fs::path(value);
  }
  return std::nullopt;
}

fs::path UserDir(std::string_view key, std::string_view fallback_name) {
  const fs::path home = AccountHome();
  const fs::path config = XdgBase("XDG_CONFIG_HOME").value_or(home / ".config");
  // A missing file, a missing key or an unusable value falls back to home/fallback_name.
  return UserDirFromFile(config / "user-dirs.dirs", key, home).value_or(home / fallback_name);
}

// Appends `tail` ("/x.ac", "x.ac" or "") to `base`, keeping a trailing "/" of the tail.
fs::path Join(const fs::path& base, std::string_view tail) {
  // Base "/d" with "x.ac" or "/x.ac" gives "/d/x.ac", and with "" gives "/d". A tail "/sub/" keeps
  // its trailing slash.
  std::string joined = base.string();
  if (!tail.empty() && tail.front() != '/' && (joined.empty() || joined.back() != '/'))
    joined.push_back('/');
  joined.append(tail);
  return joined;
}

// Splits "/First/rest" into "First" and "/rest".
std::pair<std::string_view, std::string_view> FirstComponent(std::string_view path) {
  // An empty path, or one of only slashes, gives an empty first component and the whole path as
  // the rest.
  const std::size_t start = path.find_first_not_of('/');
  if (start == std::string_view::npos) return {{}, path};
  // find gives npos when no slash follows, and min turns that into the end: "/Desktop" gives
  // "Desktop" and "".
  const std::size_t end = std::min(path.find('/', start), path.size());
  return {path.substr(start, end - start), path.substr(end)};
}

// Maps a path below C: ("/My Documents/x.ac") onto the C root and its aliases.
fs::path UnderDriveC(std::string_view rest, const KnownFolders& folders) {
  // "\Desktop\a.ac" arrives as "/Desktop/a.ac" and gives desktop + "/a.ac".
  auto [first, after_first] = FirstComponent(rest);
  if (EqualsIgnoringAsciiCase(first, kDesktop)) return Join(folders.desktop, after_first);
  // Any other first component stays under the C root with the rest unchanged.
  if (!EqualsIgnoringAsciiCase(first, kMyDocuments)) return Join(folders.drive_c, rest);
  auto [second, after_second] = FirstComponent(after_first);
  if (EqualsIgnoringAsciiCase(second, kMyPictures)) return Join(folders.pictures, after_second);
  // "/My Documents/x.ac" gives documents + "/x.ac", and "/My Documents/My Pictures/p.bmp" gives
  // pictures + "/p.bmp".
  return Join(folders.documents, after_first);
}

}  // namespace

fs::path HomeFolder() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "home";
  return AccountHome();
}

fs::path ConfigFolder() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "config" / "quelda";
  return XdgBase("XDG_CONFIG_HOME").value_or(AccountHome() / ".config") / "quelda";
}

fs::path DataFolder() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "data" / "quelda";
  return XdgBase("XDG_DATA_HOME").value_or(AccountHome() / ".local" / "share") / "quelda";
}

fs::path XdgDataHome() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "data";
  return XdgBase("XDG_DATA_HOME").value_or(AccountHome() / ".local" / "share");
}

fs::path XdgConfigHome() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "config";
  return XdgBase("XDG_CONFIG_HOME").value_or(AccountHome() / ".config");
}

std::vector<fs::path> XdgDataDirs() {
  std::vector<fs::path> folders;
  // Empty and relative entries are skipped, so "a::/usr/share" yields only "/usr/share".
  const std::string list = NonEmptyEnv("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t colon = std::min(rest.find(':'), rest.size());
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    // min keeps remove_prefix in range when no colon is left.
    rest.remove_prefix(std::min(colon + 1, rest.size()));
  }
  return folders;
}

fs::path RuntimeFolder() {
  if (auto root = NonEmptyEnv("QUELDA_ROOT")) return fs::path(*root) / "run";
  // An empty path means there is no runtime folder.
  return XdgBase("XDG_RUNTIME_DIR").value_or(fs::path());
}

fs::path DriveCRoot() { return DataFolder() / "drive_c"; }

KnownFolders KnownFolders::FromEnvironment() {
  KnownFolders folders;
  folders.drive_c = DriveCRoot();
  // Under QUELDA_ROOT the person's user-dirs.dirs file is not consulted.
  if (NonEmptyEnv("QUELDA_ROOT")) {
    const fs::path home = HomeFolder();
    folders.documents = home / "Documents";
    folders.pictures = home / "Pictures";
    folders.desktop = home / "Desktop";
  } else {
    folders.documents = UserDir("XDG_DOCUMENTS_DIR", "Documents");
    folders.pictures = UserDir("XDG_PICTURES_DIR", "Pictures");
    folders.desktop = UserDir("XDG_DESKTOP_DIR", "Desktop");
  }
  return folders;
}

fs::path HostPath(std::string_view program_path, const KnownFolders& folders) {
  if (program_path.empty()) return {};
  // Both checks look at the original text, before the backslashes are turned.
  const bool starts_at_root = program_path.front() == '\\';
  // substr(0, 2) is in range even for a one-character path.
  const bool network = program_path.substr(0, 2) == "\\\\";
  std::string path(program_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string_view turned = path;

  // Only ASCII letters count as drives. "c:\My Documents\x.ac" reaches UnderDriveC with "/My
  // Documents/x.ac".
  const bool has_drive = turned.size() >= 2 && IsAsciiLetter(turned[0]) && turned[1] == ':';
  if (has_drive) {
    const char drive = AsciiLower(turned[0]);
    if (drive == 'c') return UnderDriveC(turned.substr(2), folders);
    // Other drives keep their lowercase letter: "D:\x" gives "/dev/null/quelda-drive-d/x".
    return Join(std::string(kUnreachableDrivePrefix) + drive, turned.substr(2));
  }
  // substr(1) drops one of the two leading slashes: "\\srv\share" gives
  // "/dev/null/quelda-network/srv/share".
  if (network) return Join(std::string(kUnreachableNetworkRoot), turned.substr(1));
  // Only a leading backslash counts as rooted, so a host path starting with "/" passes through
  // unchanged.
  if (starts_at_root) return UnderDriveC(turned, folders);
  // Host absolute and relative paths come back with only their separators turned.
  return path;
}

fs::path HostPath(std::string_view program_path) {
  // The environment and user-dirs.dirs are read again on every call.
  return HostPath(program_path, KnownFolders::FromEnvironment());
}

}  // namespace quelda
