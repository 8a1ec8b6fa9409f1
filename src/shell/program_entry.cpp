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
#include "shell/main_window.h"
#include "shell/program_installation.h"
#include "text/program_texts.h"

namespace quelda {

namespace {

constexpr const char* kDdeService = "QUELDA";

// "-install" for scripted roll-outs: no window, the outcome on the standard streams.
int InstallWithoutWindow() {
  Registry registry;
  const InstallReport report = InstallForThisPerson(registry, true, true);
  for (const std::string& note : report.notes) std::cout << note << "\n";
  if (report.ok) {
    std::cout << kShortTitleName << " is installed.\n";
    return 0;
  }
  std::cerr << kShortTitleName << " could not be installed:\n" << report.FailureText();
  return 1;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (ParseCommandLine(arguments).install) return InstallWithoutWindow();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kShortTitleName));

  const std::string socketName = DdeServiceName(kDdeService);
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
  environment.uninstall = [&registry] { return UninstallForThisPerson(registry); };
  environment.installed = [&registry] { return InstalledForThisPerson(registry); };
  environment.install = [&registry](bool desktopIcon, bool startMenu) {
    return InstallForThisPerson(registry, desktopIcon, startMenu);
  };

  MainWindow window(std::move(environment));
  dialogs.SetParent(&window);
  MainWindowServices& services = window.Services();
  PopupHost popup({services, services, services, services});
  window.AttachPopupHost(popup);
  if (window.TerminateRequested()) return 0;
  window.show();
  return QApplication::exec();
}

}  // namespace quelda
