/*
 * Registers one InstallPanel builder for each of the three install kinds, all under the same
 * caption, and gives every built panel a fresh set of actions that reach the main window. Install
 * runs the environment's install procedure when there is one and otherwise reports a
 * kCannotInstallHere failure. Finished hides the pop-up and records the install, then either
 * closes and ends the program (the offer) or starts the intro tutorial's timer.
 */
#include "shell/install_wiring.h"

#include "online/popup_host.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"
#include "shell/install_panel.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/startup_sequence.h"

namespace quelda {

namespace {

constexpr int kCaptionInstall = 595;  // Install the software

InstallPanel::Actions ActionsFor(PopupHost& popup, MainWindow& window) {
  InstallPanel::Actions actions;
  // The window is captured by reference, so it must outlive every panel built here.
  actions.install = [&window](bool desktopIcon, bool startMenu) {
    const auto& install = window.Environment().install;
    if (install) return install(desktopIcon, startMenu);
    InstallReport report;
    // A program without an install procedure says so when asked to install.
    report.failures.push_back({InstallIssue::kCannotInstallHere, {}, {}});
    return report;
  };
  actions.setUnits = [&window](int units) { window.Commands().SetUnits(units); };
  actions.finished = [&popup, &window](PanelKind kind, bool installed) {
    window.Services().HidePopup();
    // For kInstall and kInstallAtStart a failed or declined install leaves the installed flag
    // untouched.
    if (installed) window.Startup().SetInstalled(true);
    if (kind == PanelKind::kInstallOffer) {
      // The offer came from closing: the program ends either way, and is not offered again.
      window.Startup().SetInstalled(true);
      window.ConfirmClose();
      window.TerminateProgram();
      return;
    }
    // The other two kinds go on to the intro tutorial through the pop-up host's action timer.
    popup.StartActionTimer(PanelKind::kIntroTutorial);
  };
  return actions;
}

}  // namespace

void RegisterInstallPanels(PopupHost& popup, MainWindow& window) {
  for (const PanelKind kind :
       {PanelKind::kInstallOffer, PanelKind::kInstall, PanelKind::kInstallAtStart})
    popup.Panels().Register({.kind = kind,
                             .captionTextId = kCaptionInstall,
                             .build = [&popup, &window](QWidget* host) -> HostedPanel* {
                               // The window's services object serves as both the DocumentAccess
                               // and the InterfaceContext.
                               return new InstallPanel(window.Services(), window.Services(),
                                                       ActionsFor(popup, window), host);
                             }});
}

}  // namespace quelda
