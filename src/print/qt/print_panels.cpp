/*
 * Registers the print settings window with the panel registry. Its build step makes a PrintPanel
 * that uses the services object both as document access and as interface context and edits the
 * settings from services.Printing(). Print does not print directly but starts the host's action
 * timer for the print run; Cancel closes the window.
 */
#include "print/qt/print_panels.h"

#include "panels/main_window_services.h"
#include "panels/panel_description.h"
#include "print/qt/print_panel.h"

namespace quelda {

void RegisterPrintPanels(PanelRegistry& registry, PanelWindow& window,
                         MainWindowServices& services) {
  registry.Register({.kind = PanelKind::kPrint,
                     .captionTextId = 1700 /* Print */,
                     .placement = PanelPlacement::kBesideMainWindow,
                     .build = [&window, &services](QWidget* host) -> HostedPanel* {
                       PrintPanel::Actions actions;
                       actions.print = [&window] { window.StartActionTimer(PanelKind::kPrintRun); };
                       actions.close = [&window] { window.ClosePanel(false, PanelKind::kPrint); };
                       return new PrintPanel(services, services, services.Printing(),
                                             std::move(actions), host);
                     }});
}

}  // namespace quelda
