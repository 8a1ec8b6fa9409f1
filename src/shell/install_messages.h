#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "install/install_report.h"

namespace quelda {

class TextTable;

// The words of what an install or uninstall could not do, from the text table: the text,
// the file, folder or command it concerns, and the system's reason in brackets.
std::string InstallMessageText(const InstallMessage& message, const TextTable& texts);

// The messages, one a line, each line ended.
std::string InstallMessagesText(const std::vector<InstallMessage>& messages,
                                const TextTable& texts);

// The product name, "could not be installed:" and the failures below.
std::string InstallFailedText(const InstallReport& report, const TextTable& texts);
// The product name, "could not be removed completely:" and what is left below.
std::string UninstallFailedText(const InstallReport& report, const TextTable& texts);

// What the "-install" and "-uninstall" starts print, without any window: the notes and the
// outcome on `out`, the failures on `err`. The program's exit code: 0 when everything was done.
int ReportInstall(const InstallReport& report, const TextTable& texts, std::ostream& out,
                  std::ostream& err);
int ReportUninstall(const InstallReport& report, const TextTable& texts, std::ostream& out,
                    std::ostream& err);

}  // namespace quelda
