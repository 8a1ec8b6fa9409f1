#pragma once

namespace quelda {

class MainWindowServices;
class PanelRegistry;
class PanelWindow;

// The editor's windows in the pop-up host: the window colours and the insert-picture previews.
void RegisterEditorPanels(PanelRegistry& registry, PanelWindow& window,
                          MainWindowServices& services);

}  // namespace quelda
