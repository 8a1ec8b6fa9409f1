/*
 * Turns an InstallReport into text from the text table, and writes what the install and uninstall
 * starts report. Each message becomes its issue's text, then the subject, then the reason in
 * brackets. A list of messages becomes one line per message. The two failure texts put text 0 and
 * a heading above that list. ReportInstall and ReportUninstall share one shape: the notes always
 * go to `out`, then either the failures go to `err` with exit code 1, or a success line goes to
 * `out` with exit code 0.
 */
#include "shell/install_messages.h"

#include <ostream>

#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextUninstalled = 590;  // software has been uninstalled.
// Heading ids for the two failure texts, and the id of the install success line.
constexpr int kTextNotInstalled = 3590;
constexpr int kTextNotUninstalled = 3591;
constexpr int kTextInstalled = 3592;

// The text of each issue; the subject, when there is one, follows it.
int TextOfIssue(InstallIssue issue) {
  // Each issue has its own text id; the subject and reason are added by InstallMessageText, not
  // here.
  switch (issue) {
    case InstallIssue::kCannotInstallHere:
      return 3593;
    case InstallIssue::kCannotCreateFolder:
      return 3594;
    case InstallIssue::kCannotRead:
      return 3595;
    case InstallIssue::kCannotWriteIn:
      return 3596;
    case InstallIssue::kCannotWrite:
      return 3597;
    case InstallIssue::kCannotReplace:
      return 3598;
    case InstallIssue::kNoIcon:
      return 3599;
    case InstallIssue::kCommandFailed:
      return 3600;
    case InstallIssue::kRegistryNotWritten:
      return 3601;
    case InstallIssue::kCannotRewrite:
      return 3602;
    case InstallIssue::kRegistryStillThere:
      return 3603;
    case InstallIssue::kStillThere:
      return 3604;
    case InstallIssue::kCommandMissing:
      return 3605;
    case InstallIssue::kShortcutNotTrusted:
      return 3606;
  }
  // A value that matches no case gets the same text as kCannotWrite.
  return 3597;
}

std::string Headed(int headingId, const std::vector<InstallMessage>& messages,
                   const TextTable& texts) {
  // With two failures, this gives a heading line and then two message lines, each ended, so the
  // text ends in a newline.
  return texts.LookupText(0) + " " + texts.LookupText(headingId) + "\n" +
         InstallMessagesText(messages, texts);
}

}  // namespace

std::string InstallMessageText(const InstallMessage& message, const TextTable& texts) {
  std::string text = texts.LookupText(TextOfIssue(message.issue));
  // An empty subject or reason is left out entirely, with no stray space or empty brackets; text T
  // with subject "/opt/q" and reason "denied" gives "T /opt/q (denied)".
  if (!message.subject.empty()) text += " " + message.subject;
  if (!message.reason.empty()) text += " (" + message.reason + ")";
  return text;
}

std::string InstallMessagesText(const std::vector<InstallMessage>& messages,
                                const TextTable& texts) {
  std::string text;
  // An empty list gives an empty string, so nothing is printed when there are no notes.
  for (const InstallMessage& message : messages) text += InstallMessageText(message, texts) + "\n";
  return text;
}

std::string InstallFailedText(const InstallReport& report, const TextTable& texts) {
  return Headed(kTextNotInstalled, report.failures, texts);
}

std::string UninstallFailedText(const InstallReport& report, const TextTable& texts) {
  return Headed(kTextNotUninstalled, report.failures, texts);
}

int ReportInstall(const InstallReport& report, const TextTable& texts, std::ostream& out,
                  std::ostream& err) {
  // Notes are printed even on failure, ahead of the failure text.
  out << InstallMessagesText(report.notes, texts);
  if (!report.ok) {
    err << InstallFailedText(report, texts);
    // The code is 1 whatever the number of failures.
    return 1;
  }
  out << texts.LookupText(0) << " " << texts.LookupText(kTextInstalled) << "\n";
  return 0;
}

int ReportUninstall(const InstallReport& report, const TextTable& texts, std::ostream& out,
                    std::ostream& err) {
  // Same order as ReportInstall: notes first, then the outcome.
  out << InstallMessagesText(report.notes, texts);
  if (!report.ok) {
    err << UninstallFailedText(report, texts);
    return 1;
  }
  out << texts.LookupText(0) << " " << texts.LookupText(kTextUninstalled) << "\n";
  return 0;
}

}  // namespace quelda
