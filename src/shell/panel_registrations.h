#pragma once

namespace quelda {

class MainWindowServices;
class PopupHost;

// Tells the pop-up host how to build the panels of the program's feature libraries (the editor's
// window colours panel, and the panels to come), so that the host knows none of them by name.
void RegisterProgramPanels(PopupHost& popup, MainWindowServices& services);

}  // namespace quelda
