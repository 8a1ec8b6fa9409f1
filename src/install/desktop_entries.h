#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// The desktop entries through which the desktop starts the program: the menu entry, which also
// opens card files ("-open %f"), and a hidden one that hands templates over ("-template %f").

// A path as one argument of an Exec line: in double quotes, with '"', '`', '$' and '\' escaped
// for the argument, each backslash of that escaped once more for the entry file, '%' doubled.
std::string ExecArgument(std::string_view path);

// The entry texts for the installed executable and icon. `inMenu` false hides the card entry
// from the menus while it still opens card files.
std::string CardsEntry(const std::string& executable, const std::string& icon, bool inMenu);
std::string TemplatesEntry(const std::string& executable, const std::string& icon);

// The program an entry starts: the first argument of its Exec line, unquoted. Nothing when the
// entry has no Exec line in its [Desktop Entry] group.
std::optional<std::string> ExecutableOfEntry(std::string_view entryText);

}  // namespace quelda
