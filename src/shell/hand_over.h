#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

struct CommandLine;

// A file that a second start of the program hands to the program that already runs.
struct HandOver {
  // From "-template": the file's design replaces the card's design; from "-open": the file
  // becomes the open document.
  bool asTemplate = false;
  std::string file;  // absolute host path
};

// The execute string for a command line with "-open" or "-template": [open("/abs/file")] or
// [template("/abs/file")]; a relative path is taken from `workingFolder`, the second start's
// own. Empty when the command line hands nothing over.
std::string HandOverCommand(const CommandLine& line, const std::filesystem::path& workingFolder);

// The file and switch of an execute string; a string that names no template is an open.
std::optional<HandOver> HandOverFromExecuteMacro(const std::vector<std::string>& lines);

// A second start of the program with "-open" or "-template" hands its file to the program that
// already runs, over the local socket, and ends. False when there is no file to hand over or no
// running program answered.
bool HandOverToRunningProgram(const CommandLine& line, const std::string& socketName);

}  // namespace quelda
