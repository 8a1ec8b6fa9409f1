#pragma once

namespace quelda {

class MainWindowServices;
class PopupHost;

// Printing in the pop-up host: the print settings window (kind 64), and the print run that its
// Print button starts through the action timer (kind 65), shown in the progress window (kind 66)
// whose buttons stop it.
void RegisterPrinting(PopupHost& popup, MainWindowServices& services);

}  // namespace quelda
