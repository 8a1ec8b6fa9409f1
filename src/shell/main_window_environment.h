#pragma once

#include <QSize>
#include <functional>
#include <string>
#include <vector>

#include "editor/page_frames.h"
#include "install/install_program.h"

namespace quelda {

class Clipboard;
class Dialogs;
class Registry;
class Shell;
class TimerSource;
class WebBrowser;

// What the main window needs from outside; the program entry gives the real ones, tests give
// scripted dialogs, an in-memory registry, a chosen screen size and so on.
struct MainWindowEnvironment {
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
  Registry* registry = nullptr;
  // Null means the desktop's clipboard.
  Clipboard* clipboard = nullptr;
  // The command-line arguments after the program's own name.
  std::vector<std::string> arguments;
  // The application title set by the entry; "Zindral" makes the short-title edition.
  std::string applicationTitle = "Zindral";
  // The screen the window is placed on; empty means the primary screen.
  QSize screenSize;
  // Ends the program (QApplication::quit for people; tests record it).
  std::function<void()> terminate;
  // Runs the uninstall procedure and says what it could not remove, one a line; empty when
  // everything is gone. Unset: there is nothing to uninstall.
  std::function<std::string()> uninstall;
  // Whether the program is installed on this desktop; unset: its uninstall entry in the
  // registry store with the product identifier decides.
  std::function<bool()> installed;
  // Installs the program with the install window's choices (a desktop icon, the menu entry) and
  // says how it went. Unset: there is nothing to install from, and the window says so.
  std::function<InstallReport(bool desktopIcon, bool startMenu)> install;
  // The local socket on which a second start hands files over; empty: none.
  std::string ddeSocketName;
  // The HTTP client of the request engine and the source of its timers; null means the real
  // ones (tests give a scripted browser or hand-driven timers).
  WebBrowser* browser = nullptr;
  TimerSource* timers = nullptr;
  // The HTTP client that fetches the view counts for the deployed-card page. Null means a real one
  // when `browser` is real too, and no counts at all when a test gave a scripted `browser`.
  WebBrowser* viewCountsBrowser = nullptr;
  // Builders of the page frames; an unset builder leaves its frame out (the canvas falls back to
  // the card preview).
  PageFrames frames;
};

}  // namespace quelda
