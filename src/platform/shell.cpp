/*
 * Provides two shells. SystemShell opens targets with the desktop's default handlers and starts
 * detached processes, unless QUELDA_SHELL_LOG names a file, in which case each request is only
 * appended to that file as one line. RecordingShell keeps the same lines in memory. Both shells
 * build their lines the same way, "open TARGET" or, through StartLine, "start PROGRAM ARGS...", so
 * a log file and a test record can be compared line for line.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdlib>
#include <fstream>

namespace quelda {

namespace {

constexpr const char* kShellLogVariable = "QUELDA_SHELL_LOG";

// The log file named by QUELDA_SHELL_LOG, or empty when requests go to the desktop.
std::string ShellLogFile() {
  // The variable is read on every request, so setting or clearing it takes effect at the next
  // call.
  const char* file = std::getenv(kShellLogVariable);
  return file ? std::string(file) : std::string();
}

std::string StartLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = "start " + program;
  // Arguments are joined with single spaces and no quoting; for example, program p with arguments
  // a and "b c" gives "start p a b c".
  for (const std::string& argument : arguments) line += " " + argument;
  return line;
}

bool AppendLine(const std::string& file, const std::string& line) {
  std::ofstream log(file, std::ios::app);
  log << line << '\n';
  // The result is the stream's state after the write, so a file that cannot be opened gives false.
  return static_cast<bool>(log);
}

QUrl UrlOf(const std::string& target) {
  const QString text = QString::fromUtf8(target.c_str());
  // A leading slash marks a host file path, which becomes a file URL; anything else, such as a web
  // or mailto address, is parsed leniently as a URL.
  if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(text);
  return QUrl(text, QUrl::TolerantMode);
}

}  // namespace

bool SystemShell::Open(const std::string& target) {
  // With a log file set, nothing is opened, and the result tells only whether the line was
  // written.
  if (const std::string log = ShellLogFile(); !log.empty())
    return AppendLine(log, "open " + target);
  return QDesktopServices::openUrl(UrlOf(target));
}

bool SystemShell::StartProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  if (const std::string log = ShellLogFile(); !log.empty())
    return AppendLine(log, StartLine(program, arguments));
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments << QString::fromUtf8(argument.c_str());
  return QProcess::startDetached(QString::fromUtf8(program.c_str()), qtArguments);
}

bool RecordingShell::Open(const std::string& target) {
  requests.push_back("open " + target);
  // Always true: the recording shell has no way to fail.
  return true;
}

bool RecordingShell::StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  requests.push_back(StartLine(program, arguments));
  return true;
}

}  // namespace quelda
