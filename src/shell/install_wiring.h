#pragma once

namespace quelda {

class MainWindow;
class PopupHost;

// Registers the install window for its three moments: closing a program that is not installed,
// the template window finding no handler for templates, and the start of an older version.
void RegisterInstallPanels(PopupHost& popup, MainWindow& window);

}  // namespace quelda
