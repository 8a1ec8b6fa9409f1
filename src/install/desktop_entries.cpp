/*
 * Builds and reads the desktop entries that register the program for card and template files.
 * Entry assembles the text with the executable quoted by ExecArgument, which escapes both for the
 * Exec argument and for the entry file's string escapes. ExecutableOfEntry undoes these layers in
 * reverse: it finds Exec in the Desktop Entry group, unescapes the value, then takes the first
 * argument.
 */
#include "install/desktop_entries.h"

#include "install/install_names.h"

namespace quelda {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kExecKey = "Exec=";

std::string Entry(const std::string& executable, const std::string& icon, std::string_view name,
                  std::string_view switchName, std::string_view mimeType, bool hidden) {
  std::string text(kGroup);
  text += "\nType=Application\nName=";
  text += name;
  text += "\nIcon=" + icon + "\n";
  // %f receives one file path, after the -open or -template switch passed in by CardsEntry or
  // TemplatesEntry.
  text +=
      std::string(kExecKey) + ExecArgument(executable) + " " + std::string(switchName) + " %f\n";
  text += "Terminal=false\nCategories=Office;\nMimeType=";
  text += mimeType;
  text += ";\n";
  if (hidden) text += "NoDisplay=true\n";
  return text;
}

// Undoes the entry file's escapes of a string value ("\\" and the like).
std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    // \s, \n, \t and \r become their characters; any other escaped character, such as a second
    // backslash, stands for itself.
    out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return out;
}

// The first argument of an Exec value whose entry escapes are already undone.
std::string FirstArgument(std::string_view command) {
  std::string argument;
  std::size_t i = 0;
  while (i < command.size() && command[i] == ' ') ++i;
  if (i < command.size() && command[i] == '"') {
    for (++i; i < command.size() && command[i] != '"'; ++i) {
      // Inside quotes a backslash takes the next character literally, so \" does not end the
      // argument.
      if (command[i] == '\\' && i + 1 < command.size()) ++i;
      argument += command[i];
    }
  } else {
    for (; i < command.size() && command[i] != ' '; ++i) argument += command[i];
  }
  std::string unpercented;
  for (std::size_t j = 0; j < argument.size(); ++j) {
    unpercented += argument[j];
    // A doubled percent sign stands for one, matching ExecArgument; e.g. 50%% gives 50%.
    if (argument[j] == '%' && j + 1 < argument.size() && argument[j + 1] == '%') ++j;
  }
  return unpercented;
}

}  // namespace

std::string ExecArgument(std::string_view path) {
  std::string quoted = "\"";
  // For example a"b is written as "a\\"b", which the entry unescape turns into "a\"b" and
  // FirstArgument into a"b.
  for (const char c : path) {
    // Escaped for the argument, and that escape's backslash escaped again for the entry file.
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    // A backslash is written as four, halved to two by UnescapeValue and to one by FirstArgument.
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CardsEntry(const std::string& executable, const std::string& icon, bool inMenu) {
  return Entry(executable, icon, install_names::kProductName, "-open", install_names::kCardType,
               !inMenu);
}

std::string TemplatesEntry(const std::string& executable, const std::string& icon) {
  return Entry(executable, icon, std::string(install_names::kProductName) + " template",
               "-template", install_names::kTemplateType, true);
}

std::optional<std::string> ExecutableOfEntry(std::string_view entryText) {
  bool inGroup = false;
  while (!entryText.empty()) {
    // On the last line without a newline, find gives npos, so min makes the line run to the end.
    const std::size_t end = std::min(entryText.find('\n'), entryText.size());
    std::string_view line = entryText.substr(0, end);
    entryText.remove_prefix(std::min(end + 1, entryText.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Any group header resets the flag, so Exec is read only within the Desktop Entry group.
    if (!line.empty() && line.front() == '[') {
      inGroup = line == kGroup;
      continue;
    }
    if (inGroup && line.substr(0, kExecKey.size()) == kExecKey)
      return FirstArgument(UnescapeValue(line.substr(kExecKey.size())));
  }
  return std::nullopt;
}

}  // namespace quelda
