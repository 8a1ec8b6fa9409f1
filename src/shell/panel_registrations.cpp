/*
 * Gives the pop-up host a builder for each panel kind the program adds: window colours, one
 * picture panel shared by three kinds, deploy options, and the printing panels through
 * RegisterPrinting. Each builder takes the host widget and returns a new panel. The builders keep
 * references to the host and the services, so both must outlive the host's registrations.
 */
#include "shell/panel_registrations.h"

#include "editor/colours_panel.h"
#include "editor/picture/insert_picture_panel.h"
#include "online/deploy_options_panel.h"
#include "online/panel_kinds.h"
#include "online/popup_host.h"
#include "panels/main_window_services.h"
#include "shell/print_wiring.h"

namespace quelda {

void RegisterProgramPanels(PopupHost& popup, MainWindowServices& services) {
  popup.RegisterPanel(
      panel_kind::kWindowColours, [&popup, &services](int, QWidget* host) -> HostedPanel* {
        return new ColoursPanel(
            services, [&popup] { popup.ClosePanel(false, panel_kind::kWindowColours); }, host);
      });
  for (const int kind :
       {panel_kind::kLargePicture, panel_kind::kFittingPicture, panel_kind::kResizeBackground})
    popup.RegisterPanel(kind, [&services](int, QWidget* host) -> HostedPanel* {
      return new InsertPicturePanel(
          services, [&services] { services.HidePopup(); }, host);
    });
  popup.RegisterPanel(panel_kind::kDeployOptions, [&popup, &services](int, QWidget* host) {
    DeployOptionsPanel::HostActions actions;
    // Deploy only starts the host's action timer for the upload kind; the timer then runs the
    // action step set for that kind.
    actions.startDeploy = [&popup] { popup.StartActionTimer(panel_kind::kUploadCardImage); };
    actions.close = [&popup] { popup.ClosePanel(false, 0); };
    return new DeployOptionsPanel(services, std::move(actions), host);
  });
  RegisterPrinting(popup, services);
}

}  // namespace quelda
