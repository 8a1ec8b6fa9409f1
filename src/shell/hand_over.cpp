/*
 * Builds and reads the execute strings by which a second start of the program hands a file to the
 * one already running. HandOverCommand turns the command line's open or template file into a
 * bracketed macro with an absolute, normalised path. HandOverToRunningProgram sends that string
 * with SendDdeExecute. On the receiving side, HandOverFromExecuteMacro takes the file back out
 * through FileFromExecuteMacro and tells a template from an open by the macro's name.
 */
#include "shell/hand_over.h"

#include "base/ascii_case.h"
#include "platform/dde.h"
#include "shell/command_line.h"

namespace quelda {

namespace {

constexpr const char* kOpenMacro = "open";
constexpr const char* kTemplateMacro = "template";

}  // namespace

std::string HandOverCommand(const CommandLine& line, const std::filesystem::path& workingFolder) {
  // An uninstall start hands nothing over, even when it also names a file.
  if (line.uninstall) return {};
  // When both files are given, the open file wins, because it is chosen whenever it is non-empty.
  const bool asDocument = !line.openFile.empty();
  const std::string& file = asDocument ? line.openFile : line.templateFile;
  if (file.empty()) return {};
  std::filesystem::path path(file);
  // The path is joined to the second start's folder, not the running program's; lexically_normal
  // then folds "..", so "../a.qc" from /home/x/b becomes /home/x/a.qc.
  if (path.is_relative()) path = workingFolder / path;
  return std::string("[") + (asDocument ? kOpenMacro : kTemplateMacro) + "(\"" +
         path.lexically_normal().string() + "\")]";
}

std::optional<HandOver> HandOverFromExecuteMacro(const std::vector<std::string>& lines) {
  const std::optional<std::string> file = FileFromExecuteMacro(lines);
  if (!file) return std::nullopt;
  const std::string start = std::string("[") + kTemplateMacro + "(";
  // Only the first line decides, as a case-blind prefix test, so "[Template(" also counts as a
  // template; any other start is an open.
  return HandOver{AsciiLower(lines.front()).rfind(start, 0) == 0, *file};
}

bool HandOverToRunningProgram(const CommandLine& line, const std::string& socketName) {
  std::error_code error;
  // If the folder cannot be read, it stays empty and a relative file stays relative, which the
  // receiver turns down as not absolute.
  const std::filesystem::path folder = std::filesystem::current_path(error);
  const std::string command = HandOverCommand(line, folder);
  // False both when there is nothing to send and when the send fails.
  return !command.empty() && SendDdeExecute(socketName, command);
}

}  // namespace quelda
