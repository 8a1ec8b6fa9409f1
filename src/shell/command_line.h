#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/panel_kind.h"

namespace quelda {

// What the command line asks for. Switches compare in lower case; the argument after a switch is
// its value as given, and is itself compared in its own turn; a later switch overrides.
struct CommandLine {
  bool uninstall = false;
  bool install = false;  // "-install": install with the desktop icon and the menu entry, and end
  std::string openFile;  // after "-open"
  std::string templateFile;      // after "-template"
  std::string settingsArgument;  // after "-settings": two digits, a separator, an account name
};

// The arguments after the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A "-settings" argument: which settings panel to show (39 Outlook Express, 40 Outlook) for which
// account. Only 39 and 40 act; with a name shorter than 3 characters the account name is cleared
// and no panel is shown.
struct SettingsRequest {
  bool acts = false;
  PanelKind panelKind = PanelKind::kNone;
  std::string accountName;  // normalised
};
SettingsRequest ParseSettingsArgument(std::string_view argument);

// The file named by a DDE execute string such as [open("/x/y.at")]: the first line, without
// everything up to and including the first double quote and from the next one on.
std::optional<std::string> FileFromExecuteMacro(const std::vector<std::string>& lines);

}  // namespace quelda
