#include "shell/panel_registrations.h"

#include "editor/colours_panel.h"
#include "online/panel_kinds.h"
#include "online/popup_host.h"

namespace quelda {

void RegisterProgramPanels(TFormX& popup, MainWindowServices& services) {
  popup.RegisterPanel(panel_kind::kWindowColours,
                      [&popup, &services](int, QWidget* host) -> HostedPanel* {
                        return new TColors1(
                            services,
                            [&popup] { popup.ClosePanel(false, panel_kind::kWindowColours); },
                            host);
                      });
}

}  // namespace quelda
