#include "shell/program_entry.h"

#include <QApplication>

#include "online/popup_host.h"
#include "platform/dde.h"
#include "platform/qt_dialogs.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "shell/command_line.h"
#include "shell/hand_over.h"
#include "shell/main_window.h"
#include "text/program_texts.h"

namespace quelda {

namespace {

constexpr const char* kDdeService = "QUELDA";

}  // namespace

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kShortTitleName));

  std::vector<std::string> arguments(argv + 1, argv + argc);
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

  MainWindow window(std::move(environment));
  dialogs.SetParent(&window);
  PopupHost popup(window.Services());
  window.AttachPopupHost(popup);
  if (window.TerminateRequested()) return 0;
  window.show();
  return QApplication::exec();
}

}  // namespace quelda
