#pragma once

#include <QTimer>
#include <cstdint>
#include <string>

#include "controllers/panel_kind.h"

namespace quelda {

class MainWindow;
struct HandOver;

// What happens when the program starts, beyond building the window: the command line (a file to
// open, a design to take, a settings run, the uninstall), the stored window settings, the window's
// place, and the installation check. What the command line asks for is done a moment after the
// window shows, as is the installation offer of an older installed version.
class StartupSequence {
 public:
  static constexpr int kDelayMs = 500;

  // Reads the command line of the window's environment.
  explicit StartupSequence(MainWindow& window);

  // Start-up steps, in the order the window takes them.
  void ApplyStoredSettings();
  void SetPrintSheetDefaults();
  void PlaceWindow();
  // "-uninstall" runs the uninstall, says so and ends the program; true when it did.
  bool UninstallIfAsked();
  // The installation check, then the timers for the offer and the command line's file.
  void ScheduleStartupActions();

  // A file handed over by a second start, opened the next time the command-line timer fires.
  void QueueHandedFile(const HandOver& handOver);
  void StartCommandLineTimer() { commandLineTimer_.start(); }

  // What the timers do when they fire.
  void OfferInstallation();
  void ActOnCommandLine();
  bool InstallOfferTimerRunning() const { return installOfferTimer_.isActive(); }
  bool CommandLineTimerRunning() const { return commandLineTimer_.isActive(); }
  // While the command line's file opens (a save prompt may be up), hand-overs wait.
  bool ActingOnCommandLine() const { return acting_; }

  const std::string& PendingOpenFile() const { return pendingOpenFile_; }
  const std::string& PendingTemplateFile() const { return pendingTemplateFile_; }
  const std::string& PendingSettingsArgument() const { return pendingSettingsArgument_; }
  bool Installed() const { return installed_; }
  // After the install window: closing no longer offers installation.
  void SetInstalled(bool installed) { installed_ = installed; }
  PanelKind StartupAction() const { return startupAction_; }
  bool SettingsRun() const { return settingsRun_; }

 private:
  void CheckInstalled();
  void RunSettingsArgument(const std::string& argument);

  MainWindow& window_;
  std::string pendingOpenFile_;
  std::string pendingTemplateFile_;
  std::string pendingSettingsArgument_;
  bool uninstallRequested_ = false;
  PanelKind startupAction_ = PanelKind::kNone;
  bool installed_ = false;
  std::int32_t installedVersion_ = 0;
  bool settingsRun_ = false;
  bool acting_ = false;
  QTimer installOfferTimer_;
  QTimer commandLineTimer_;
};

}  // namespace quelda
