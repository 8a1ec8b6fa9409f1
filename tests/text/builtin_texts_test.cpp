/*
 * Checks the built-in text table: its line and id counts, its CR LF line ends, and that exporting
 * it reproduces the shipped bytes. Quoted texts are checked twice: a few after expansion, then
 * every stored line against a list file.
 */
#include "text/builtin_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "text/lang.h"

namespace quelda {
namespace {

TextTable BuiltIn() {
  TextTable lang;
  lang.LoadBuiltInTexts();
  return lang;
}

TEST(BuiltInTexts, HasTheProgramsLinesAndIds) {
  const TextTable lang = BuiltIn();
  std::set<int> ids;
  // Each line must be id=text; the id is the number before the first equals sign.
  for (const std::string& line : lang.Lines()) {
    const auto equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << line;
    ids.insert(std::stoi(line.substr(0, equals)));
  }
  // 932 lines but 927 distinct ids, so five lines repeat an id that is already used.
  EXPECT_EQ(lang.Lines().size(), 932u);
  EXPECT_EQ(ids.size(), 927u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 3650);
}

TEST(BuiltInTexts, IsWindows1252WithCrLfLineEnds) {
  const std::string_view bytes = BuiltInTextTable();
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  // Every LF must follow a CR and every CR must precede an LF, so a bare line end anywhere fails.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    } else if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  EXPECT_EQ(BuiltIn().TextsAsBytes(), bytes);  // exporting the shipped table gives the same file
}

struct QuotedText {
  int id;
  const char* text;
};

// Texts that windows and messages show word for word, after expansion.
TEST(BuiltInTexts, ShowsTheQuotedTexts) {
  // Not const, because the test rewords text 0 afterwards.
  TextTable lang = BuiltIn();
  const QuotedText cases[] = {
      {0, "Quorentis"},
      {1, "n/a"},
      {137, "Unable to open the file. Either a wrong type or a damaged file."},
      {630, "Repaint the card"},
      {862,
       "Click on the \"Deploy\" button to proceed to the window containing the functions that "
       "allow you to "
       "manage your account, deploy your card, and modify the settings of your e-mail program."},
      {932,
       "This version of the Quorentis software can automatically modify the settings of Outlook "
       "and Outlook "
       "Express."},
      {1010,
       "You can make these changes to your e-mail program simply by clicking on the \"Modify "
       "settings\" button."},
      {1299, "The password will be sent to the address on file within one hour."},
      {1700, "Print"},
      {3000, "Business Card Banner"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(lang.LookupText(id), text) << id;
  // Text 932 takes in text 0, so rewording 0 changes what 932 shows; its first 29 characters reach
  // just past the new name.
  lang.ReplaceText(0, "Zindral");
  EXPECT_EQ(lang.LookupText(932).substr(0, 29), "This version of the Zindral s");
}

// quoted_texts.tsv lists every text that a window or message quotes word for word, as
// "ID<TAB>text".
TEST(BuiltInTexts, MatchesEveryQuotedText) {
  std::ifstream quotes(QUELDA_SOURCE_DIR "/tests/text/quoted_texts.tsv");
  ASSERT_TRUE(quotes) << "quoted_texts.tsv not found";
  const TextTable lang =
      BuiltIn();  // compares the stored lines: the first line of an ID is the one used
  int checked = 0;
  for (std::string line; std::getline(quotes, line);) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string id = line.substr(0, tab);
    const std::string wanted = id + "=" + line.substr(tab + 1);
    bool found = false;
    for (const std::string& table_line : lang.Lines()) {
      // The equals sign keeps id 12 from matching a line of id 123, and the break keeps only the
      // first line of a repeated id.
      if (table_line.starts_with(id + "=")) {
        EXPECT_EQ(table_line, wanted);
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "no line for " << id;
    ++checked;
  }
  // Stops an empty list from passing with nothing checked.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace quelda
