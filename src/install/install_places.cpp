/*
 * Works out the paths an install writes to. The XDG data and config folders, the home and the
 * desktop are taken from the environment, while the install folder is built from the program-files
 * folder named in the registry store. The path accessors only join fixed names onto these roots,
 * so every other install step derives its files from one InstallPlaces value.
 */
#include "install/install_places.h"

#include <system_error>

#include "base/trim.h"
#include "install/install_names.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// The two keys ProgramFilesFolder tries, in this order.
constexpr const char* kWindowsKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kWindowsNtKey = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kProgramFilesValue = "ProgramFilesDir";

// The hicolor sizes are folders named "48x48" and so on.
std::string SizeFolder(int size) { return std::to_string(size) + "x" + std::to_string(size); }

}  // namespace

fs::path InstallPlaces::Executable() const {
  return installFolder / install_names::kExecutableName;
}

fs::path InstallPlaces::IconBesideExecutable() const {
  return installFolder / install_names::kIconFileName;
}

fs::path InstallPlaces::MimePackage() const {
  return MimeFolder() / "packages" / install_names::kMimePackageName;
}

fs::path InstallPlaces::ThemeIcon(int size) const {
  return dataHome / "icons" / "hicolor" / SizeFolder(size) / "apps" / install_names::kIconFileName;
}

fs::path InstallPlaces::DesktopShortcut() const {
  return desktop / install_names::kDesktopShortcutName;
}

// An empty desktop path, or one that is not a directory (including when checking it errors), is
// refused. A desktop that resolves to the home folder is refused too.
bool InstallPlaces::DesktopUsable() const {
  std::error_code error;
  if (desktop.empty() || !fs::is_directory(desktop, error)) return false;
  return !fs::equivalent(desktop, home, error);
}

// The install folder goes through HostPath after it is built in backslash form from the registry
// value.
InstallPlaces InstallPlaces::FromEnvironment(Registry& registry) {
  InstallPlaces places;
  places.installFolder = HostPath(InstallFolderPath(ProgramFilesFolder(registry)));
  places.dataHome = XdgDataHome();
  places.configHome = XdgConfigHome();
  places.dataDirs = XdgDataDirs();
  places.home = HomeFolder();
  places.desktop = KnownFolders::FromEnvironment().desktop;
  return places;
}

// Returns the first key's value that is present and non-empty. When neither key has one it returns
// empty, and InstallFolderPath then starts from a lone "\".
std::string ProgramFilesFolder(Registry& registry) {
  for (const char* key : {kWindowsKey, kWindowsNtKey}) {
    const std::string folder =
        registry.OpenKey(Hive::kLocalMachine, key).ReadString(kProgramFilesValue).value_or("");
    if (!folder.empty()) return folder;
  }
  return {};
}

// For "c:\Program Files" the result is "c:\Program Files\" followed by the company folder, "\" and
// the product name. A value already ending in "\" gets no second one.
std::string InstallFolderPath(std::string_view programFilesFolder) {
  std::string path(Trim(programFilesFolder));
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + install_names::kCompanyFolder + "\\" + install_names::kProductName;
}

}  // namespace quelda
