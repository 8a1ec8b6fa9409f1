/*
 * Reads what the program is asked to do at start-up. ParseCommandLine walks the arguments looking
 * for switches, ParseSettingsArgument splits a "-settings" value into a panel kind and an account
 * name, and FileFromExecuteMacro pulls a quoted file name out of a DDE execute string.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.h"
#include "base/trim.h"
#include "text/credential.h"

namespace quelda {

namespace {

// The two digits and the one separator that come before the account name.
constexpr std::size_t kSettingsPrefix = 3;

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string switchName = AsciiLower(arguments[i]);
    // A switch in the last place has no value, but the flag switches are still set for it.
    const bool hasValue = i + 1 < arguments.size();
    if (switchName == "-uninstall") line.uninstall = true;
    if (switchName == "-install") line.install = true;
    if (!hasValue) continue;
    if (switchName == "-open") line.openFile = arguments[i + 1];
    if (switchName == "-template") line.templateFile = arguments[i + 1];
    if (switchName == "-settings") line.settingsArgument = arguments[i + 1];
  }
  return line;
}

SettingsRequest ParseSettingsArgument(std::string_view argument) {
  SettingsRequest request;
  const std::string_view digits = argument.substr(0, 2);
  int number = 0;
  // Anything other than two leading digits leaves number at 0.
  if (digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
      std::isdigit(static_cast<unsigned char>(digits[1])))
    number = (digits[0] - '0') * 10 + (digits[1] - '0');
  const PanelKind kind = PanelKindFromNumber(number);
  if (kind != PanelKind::kOutlookExpressSettings && kind != PanelKind::kOutlookSettings)
    return request;
  request.acts = true;
  // With "40x" or anything shorter, nothing follows the separator, so the name is empty; below,
  // the panel kind is then reset while acts stays true.
  const std::string_view rest =
      argument.size() > kSettingsPrefix ? argument.substr(kSettingsPrefix) : std::string_view();
  request.accountName = NormaliseUserName(rest);
  request.panelKind = kind;
  if (request.accountName.size() < kMinimumAccountName) {
    request.accountName.clear();
    request.panelKind = PanelKind::kNone;
  }
  return request;
}

std::optional<std::string> FileFromExecuteMacro(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  std::string text = lines.front();
  // For [open("/x/y.at")] this erase leaves /x/y.at")] and the next one cuts at the remaining
  // quote, giving /x/y.at; a line without quotes comes back whole.
  if (const std::size_t first = text.find('"'); first != std::string::npos)
    text.erase(0, first + 1);
  if (const std::size_t next = text.find('"'); next != std::string::npos) text.erase(next);
  return text;
}

}  // namespace quelda
