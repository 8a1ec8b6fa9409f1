#pragma once

#include <string>

#include "install/install_program.h"

namespace quelda {

class Registry;

// The program's installation for the person running it, in this desktop's real places, with
// the desktop's real helper commands: what the "-install" and "-uninstall" starts and the
// install window run.

// Installs the running executable with the given choices; the icons are drawn here.
InstallReport InstallForThisPerson(Registry& registry, bool desktopIcon, bool startMenu);

// Uninstalls, and says what could not be removed.
InstallReport UninstallForThisPerson(Registry& registry);

// Whether the program is installed here (also system-wide), the check behind the installation
// offer and the template window.
bool InstalledForThisPerson(Registry& registry);

}  // namespace quelda
