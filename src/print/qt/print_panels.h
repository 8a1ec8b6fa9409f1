#pragma once

namespace quelda {

class MainWindowServices;
class PanelRegistry;
class PanelWindow;

// The print settings window in the pop-up host; its Print button hands over to the print run
// (PanelKind::kPrintRun) through the host's action timer.
void RegisterPrintPanels(PanelRegistry& registry, PanelWindow& window,
                         MainWindowServices& services);

}  // namespace quelda
