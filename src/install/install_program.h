#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "install/install_places.h"
#include "install/install_report.h"

namespace quelda {

class ProgramRunner;
class Registry;

// The program's icon as a PNG image of one size (square, in pixels).
struct IconImage {
  int size = 0;
  std::vector<std::uint8_t> png;
};

// What the person chose in the install window, and what the program brings along.
struct InstallOptions {
  bool desktopIcon = true;    // a shortcut on the desktop
  bool startMenu = true;      // the entry shown in the desktop's menu
  std::int32_t units = 1;     // the units setting, written with the install
  std::string serviceDomain;  // the service server's domain name
  std::filesystem::path runningExecutable;
  std::vector<IconImage> icons;
};

// Installs the running program for this person: the executable and its icon in the install
// folder, the icon in the hicolor theme, the two desktop entries (and the desktop shortcut when
// chosen), the file types, the program as their default handler and the registry store's
// record. Nothing is registered unless the executable is in place; a registration that fails
// half way leaves the program not installed.
InstallReport InstallProgram(const InstallPlaces& places, Registry& registry, ProgramRunner& runner,
                             const InstallOptions& options);

// Removes everything an install made, and only that: other handlers in mimeapps.list and other
// files in the folders stay, a folder goes only when it is left empty, and the print settings
// are kept. `ok` only when nothing of the install is left.
InstallReport UninstallProgram(const InstallPlaces& places, Registry& registry,
                               ProgramRunner& runner, const std::string& serviceDomain);

// Whether the program is installed: the desktop's default handler of templates is our entry and
// the program that entry starts is there. A system-wide install counts as well as this person's.
bool IsInstalled(const InstallPlaces& places, ProgramRunner& runner);

}  // namespace quelda
