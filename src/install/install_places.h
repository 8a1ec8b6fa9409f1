#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

class Registry;

// Where an install puts its files. Every place comes from the environment (platform/paths.h), so
// a test gives temporary folders and a person's own desktop is never touched by it.
struct InstallPlaces {
  std::filesystem::path installFolder;          // <program files>/Ostrevik Systems/Zindral
  std::filesystem::path dataHome;               // applications/, icons/hicolor/, mime/
  std::filesystem::path configHome;             // mimeapps.list
  std::vector<std::filesystem::path> dataDirs;  // where a system-wide install lives
  std::filesystem::path home;
  std::filesystem::path desktop;  // the desktop folder as configured, used or not

  std::filesystem::path Executable() const;
  std::filesystem::path IconBesideExecutable() const;
  std::filesystem::path Applications() const { return dataHome / "applications"; }
  std::filesystem::path MimeFolder() const { return dataHome / "mime"; }
  std::filesystem::path MimePackage() const;
  std::filesystem::path ThemeIcon(int size) const;
  std::filesystem::path MimeAppsList() const { return configHome / "mimeapps.list"; }
  std::filesystem::path DesktopShortcut() const;
  // The desktop folder takes a shortcut only when it exists and is not the home folder itself,
  // which some accounts name as their desktop.
  bool DesktopUsable() const;

  // The places of this environment; the program-files folder is read from the registry store.
  static InstallPlaces FromEnvironment(Registry& registry);
};

// The program-files folder as the registry store names it ("c:\Program Files"): the value of
// the Windows key, or of the Windows NT key when that one is empty or missing.
std::string ProgramFilesFolder(Registry& registry);

// The install folder as the program writes paths: the program-files folder trimmed of blanks,
// "\" appended when it has none, then "Ostrevik Systems\Zindral".
std::string InstallFolderPath(std::string_view programFilesFolder);

}  // namespace quelda
