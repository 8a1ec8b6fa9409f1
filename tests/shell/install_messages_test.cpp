/*
 * Checks how install problems become user-facing text from the program's text table, and how the
 * windowless install and uninstall starts report them. ProgramTexts loads a fresh table for each
 * test. InstallMessageText words a single message from its issue, subject and system reason;
 * ReportInstall and ReportUninstall write a whole report to the given output and error streams and
 * return the exit code.
 */
#include "shell/install_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {
namespace {

TextTable ProgramTexts() {
  TextTable texts;
  LoadProgramTexts(texts);
  return texts;
}

// Every issue an install can report has words of its own in the text table.
TEST(InstallMessagesTest, EveryIssueHasItsOwnText) {
  const TextTable texts = ProgramTexts();
  std::set<std::string> seen;
  // Relies on the issues running from 0 without gaps, with kShortcutNotTrusted as the last.
  for (int issue = 0; issue <= static_cast<int>(InstallIssue::kShortcutNotTrusted); ++issue) {
    // Empty subject and reason leave only the issue's own wording to compare.
    const std::string text = InstallMessageText({static_cast<InstallIssue>(issue), {}, {}}, texts);
    EXPECT_FALSE(text.empty()) << issue;
    // insert returns false in second when an earlier issue produced the same text.
    EXPECT_TRUE(seen.insert(text).second) << "issue " << issue << " repeats: " << text;
  }
}

TEST(InstallMessagesTest, AMessageNamesItsSubjectAndTheSystemsReason) {
  const TextTable texts = ProgramTexts();
  struct Case {
    InstallMessage message;
    std::string text;
  };
  // The subject follows the wording, and the system's reason is added in parentheses only when
  // given, as in the second case.
  const Case cases[] = {
      {{InstallIssue::kCannotWrite, "/home/jo/.local/share/mime/packages/quelda.xml", {}},
       "Cannot write /home/jo/.local/share/mime/packages/quelda.xml"},
      {{InstallIssue::kCannotRead, "/tmp/quelda", "No such file or directory"},
       "Cannot read /tmp/quelda (No such file or directory)"},
      {{InstallIssue::kRegistryStillThere, {}, {}},
       "The program's entries in the registry store are still there."},
      {{InstallIssue::kCommandMissing, "xdg-mime", {}},
       "This command is not installed and was skipped: xdg-mime"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallMessageText(c.message, texts), c.text);
}

// The "-install" and "-uninstall" starts: notes and success on standard output, failures on
// standard error, and the exit code a script can test.
TEST(InstallMessagesTest, WindowlessStartsReportOnTheStandardStreamsAndInTheExitCode) {
  const TextTable texts = ProgramTexts();
  // A successful report exits with 0 and prints its notes before the success line, all on standard
  // output.
  InstallReport done;
  done.ok = true;
  done.notes = {{InstallIssue::kCommandMissing, "gio", {}}};
  InstallReport failed;
  // A report with failures exits with 1 and puts a heading and one line per failure on standard
  // error, leaving standard output empty.
  failed.failures = {{InstallIssue::kStillThere, "/home/jo/Desktop/Zindral.desktop", {}},
                     {InstallIssue::kCannotRewrite, "/home/jo/.config/mimeapps.list", "denied"}};
  struct Case {
    bool uninstall;
    const InstallReport* report;
    int exitCode;
    std::string out;
    std::string err;
  };
  const std::string skipped = "This command is not installed and was skipped: gio\n";
  const std::string leftovers =
      "Still there: /home/jo/Desktop/Zindral.desktop\n"
      "Cannot rewrite /home/jo/.config/mimeapps.list (denied)\n";
  const Case cases[] = {
      {false, &done, 0, skipped + "Zindral is installed.\n", ""},
      {true, &done, 0, skipped + "Zindral software has been uninstalled.\n", ""},
      {false, &failed, 1, "", "Zindral could not be installed:\n" + leftovers},
      {true, &failed, 1, "", "Zindral could not be removed completely:\n" + leftovers},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const int exitCode = c.uninstall ? ReportUninstall(*c.report, texts, out, err)
                                     : ReportInstall(*c.report, texts, out, err);
    EXPECT_EQ(exitCode, c.exitCode) << c.uninstall;
    EXPECT_EQ(out.str(), c.out) << c.uninstall;
    EXPECT_EQ(err.str(), c.err) << c.uninstall;
  }
}

}  // namespace
}  // namespace quelda
