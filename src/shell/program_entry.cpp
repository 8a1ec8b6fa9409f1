/*
 * Starts the program. The install and uninstall switches run without a window. Otherwise it
 * creates the Qt application, and a start that finds a running copy hands its command line over
 * and ends. If none is found, it builds the main window from an environment of platform objects,
 * joins it to the pop-up host and runs the event loop. The dialogs, shell, registry and pop-up
 * host live on this function's stack for the whole event loop.
 */
#include "shell/program_entry.h"

#include <QApplication>
#include <iostream>

#include "online/popup_host.h"
#include "panels/main_window_services.h"
#include "platform/dde.h"
#include "platform/qt_dialogs.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "shell/command_line.h"
#include "shell/hand_over.h"
#include "shell/install_messages.h"
#include "shell/main_window.h"
#include "shell/program_installation.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {

namespace {

constexpr const char* kDdeService = "QUELDA";

// "-install" and "-uninstall", also for scripted roll-outs: no window, the outcome on the
// standard streams and in the exit code.
int InstallWithoutWindow(bool uninstall) {
  TextTable texts;
  LoadProgramTexts(texts);
  Registry registry;
  if (uninstall)
    return ReportUninstall(UninstallForThisPerson(registry), texts, std::cout, std::cerr);
  return ReportInstall(InstallForThisPerson(registry, true, true), texts, std::cout, std::cerr);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const CommandLine line = ParseCommandLine(arguments);
  // Checked before QApplication is created, so these switches create no application object or
  // window.
  if (line.install || line.uninstall) return InstallWithoutWindow(line.uninstall);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kShortTitleName));

  const std::string socketName = DdeServiceName(kDdeService);
  // A running copy that takes the command line ends this start with exit code 0.
  if (HandOverToRunningProgram(ParseCommandLine(arguments), socketName)) return 0;

  QtDialogs dialogs;
  SystemShell shell;
  Registry registry;
  MainWindowEnvironment environment;
  environment.dialogs = &dialogs;
  environment.shell = &shell;
  environment.registry = &registry;
  environment.arguments = std::move(arguments);
  environment.applicationTitle = QApplication::applicationName().toStdString();
  environment.terminate = [] { QApplication::quit(); };
  environment.ddeSocketName = socketName;
  // Both callbacks keep a reference to this registry, which is declared before the window and so
  // outlives it.
  environment.installed = [&registry] { return InstalledForThisPerson(registry); };
  environment.install = [&registry](bool desktopIcon, bool startMenu) {
    return InstallForThisPerson(registry, desktopIcon, startMenu);
  };

  MainWindow window(std::move(environment));
  // The dialogs get the window as parent only once it exists, because the environment needs the
  // dialogs first.
  dialogs.SetParent(&window);
  MainWindowServices& services = window.Services();
  // Declared after the window, so it is destroyed before the window, the order the online wiring
  // relies on.
  PopupHost popup({services, services, services, services});
  window.AttachPopupHost(popup);
  // Setting up may ask the program to end; then it returns 0 without showing the window.
  if (window.TerminateRequested()) return 0;
  window.show();
  return QApplication::exec();
}

}  // namespace quelda
