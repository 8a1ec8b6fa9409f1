/*
 * Tests the text table: loading "id=text" lines from raw bytes, looking texts up by number while
 * expanding "<#n>" references to other texts or to values the owner supplies, the show-ids mode,
 * replacing entries, and saving and loading files byte for byte. Most cases build a table with
 * TableOf and check what LookupText returns. The file cases work in a temporary folder of their
 * own.
 */
#include "text/lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/temp_folder.h"

namespace quelda {
namespace {

// Builds a table from bytes laid out as a file would hold them, with CR LF line ends, so each case
// can state its table inline.
TextTable TableOf(std::string_view bytes) {
  TextTable lang;
  lang.SetTextsFromBytes(bytes);
  return lang;
}

// The table carries two lines for id 630 to show that the first one wins. It also has references
// with and without blanks, and references to negative ids and to 1750 and 1752, which no line
// defines and which the account callbacks may answer.
constexpr std::string_view kTable =
    "0=Zindral\r\n"
    "133=Deploy\r\n"
    "311=Modify settings\r\n"
    "630=Repaint the card\r\n"
    "630=Locate an item\r\n"
    "862=Click on the \"<#133>\" button to proceed.\r\n"
    "932=This version of the <#0> software.\r\n"
    "1010=Click on the \"<# 311>\" button.\r\n"
    "2000=Signed in as <#-1> (<#-2>), reminder to <#1750>, item <#1752>.\r\n";

// The name becomes the test name suffix, so it may hold only letters, digits and underscores.
struct LookupCase {
  const char* name;
  int id;
  const char* expected;
};

class LookupText : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupText, ExpandsAsTheTableSays) {
  // Each case builds a fresh table, so nothing set by one case reaches another.
  EXPECT_EQ(TableOf(kTable).LookupText(GetParam().id), GetParam().expected);
}

// The last lambda gives each instance its case name. Without accountName or accountValue set, the
// account references in text 2000 expand to nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupText,
    testing::Values(
        LookupCase{"first_of_two_lines_wins", 630, "Repaint the card"},
        LookupCase{"reference_to_a_caption", 862, "Click on the \"Deploy\" button to proceed."},
        LookupCase{"blanks_inside_a_reference", 1010, "Click on the \"Modify settings\" button."},
        LookupCase{"product_name", 932, "This version of the Zindral software."},
        LookupCase{"before_sign_in_account_references_are_empty", 2000,
                   "Signed in as  (), reminder to , item ."},
        LookupCase{"unknown_id_is_empty", 4711, ""}),
    [](const testing::TestParamInfo<LookupCase>& test) { return std::string(test.param.name); });

// With show ids on, every text gets its id and a blank in front, including a text a reference
// inserts: "<#0>" becomes "0 " plus text 0, and an unknown id still gives "4711 ".
TEST(LookupText, ShowIdsPrefixesEveryNestedText) {
  TextTable lang = TableOf(kTable);
  lang.SetShowIds(true);
  EXPECT_EQ(lang.LookupText(932), "932 This version of the 0 Zindral software.");
  EXPECT_EQ(lang.LookupText(4711), "4711 ");
}

// <#-1> gives accountName and <#-2> gives the same name upper-cased. <#1750> goes to accountValue,
// but <#1752> stays empty, so not every id in that area is passed to the owner.
TEST(LookupText, AccountNameAndValuesComeFromTheOwner) {
  TextTable lang = TableOf(kTable);
  lang.accountName = [] { return std::string("jo smith"); };
  lang.accountValue = [](int id) { return "value" + std::to_string(id); };
  EXPECT_EQ(lang.LookupText(2000),
            "Signed in as jo smith (JO SMITH), reminder to value1750, item .");
}

struct ReferenceCase {
  const char* name;
  const char* text;
  const char* expected;
};

class ReferenceExpansion : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceExpansion, GivesTheExpectedText) {
  // Every case table has text 1 as a valid target and puts the case's text at id 5. accountValue
  // answers "v" plus the id, so the output shows which ids reached it.
  TextTable lang = TableOf(std::string("1=n/a\r\n5=") + GetParam().text + "\r\n");
  lang.accountValue = [](int id) { return "v" + std::to_string(id); };
  EXPECT_EQ(lang.LookupText(5), GetParam().expected) << GetParam().text;
}

// Malformed references turn into "...", while absent text ids turn into nothing. For example,
// "<#1x>" is not a number and gives "...", but "<#+1>" and "<# 1 >" both read as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceExpansion,
    testing::Values(ReferenceCase{"not_a_number", "a <#abc> b", "a ... b"},
                    ReferenceCase{"unclosed_takes_the_rest", "a <#1 and the rest", "a ..."},
                    ReferenceCase{"unclosed_at_the_end", "a <#", "a ..."},
                    // 1599 is a text id, just absent from the table
                    ReferenceCase{"ids_outside_the_table", "<#-3>|<#10001>|<#1599>", "...|...|"},
                    ReferenceCase{"neither_text_nor_account_value", "<#1600><#1605><#1752>", ""},
                    ReferenceCase{"account_values", "<#1606>,<#1751>,<#1753>,<#2000>",
                                  "v1606,v1751,v1753,v2000"},
                    ReferenceCase{"sign_blanks_and_trailing_letters", "<#+1>|<# 1 >|<#1x>",
                                  "n/a|n/a|..."},
                    ReferenceCase{"absent_text_is_empty", "<<#7>", "<"},
                    ReferenceCase{"closing_brackets_outside", "x>y<#1>>", "x>yn/a>"}),
    [](const testing::TestParamInfo<ReferenceCase>& test) { return std::string(test.param.name); });

// An expansion can form a new "<#" with the character before it; it is scanned again.
TEST(ReferenceExpansion, RescansTextFormedByAnInsertion) {
  // Trace: text 5 is "<" followed by <#1>. Inserting text 1 ("#2>") after the "<" gives "<#2>",
  // which is scanned again and becomes "two".
  const TextTable lang = TableOf("1=#2>\r\n2=two\r\n5=<<#1>\r\n");
  EXPECT_EQ(lang.LookupText(5), "two");
}

// Each table refers back to itself, directly or through other texts. Expansion must stop, stay
// near the length limit and leave "..." where it was cut short.
TEST(ReferenceExpansion, SelfReferringTablesTerminate) {
  const std::string_view tables[] = {
      "5=again <#5>\r\n",                              // direct
      "5=<#6>\r\n6=<#7>\r\n7=<#5>\r\n",                // through others
      "5=<#5><#5>\r\n",                                // doubles at every level
      "5=<#6><#6><#6><#6>\r\n6=<#5><#5><#5><#5>\r\n",  // grows exponentially
  };
  for (std::string_view table : tables) {
    const std::string text = TableOf(table).LookupText(5);
    // The bound allows twice the limit plus a small margin, so the check does not depend on
    // exactly where the expansion stops.
    EXPECT_LE(text.size(), 2 * kMaxExpandedTextLength + 16) << table;
    EXPECT_NE(text.find("..."), std::string::npos) << table;
  }
}

// ReplaceText changes only the first line with the id and leaves later duplicates alone. For an
// absent id it appends only when the table has more lines than the id: id 2 with 3 lines is
// appended, id 9 with 4 lines is not.
TEST(ReplaceText, ReplacesTheFirstLineOrAppendsOnlyWhenTheTableIsLongEnough) {
  TextTable lang = TableOf("0=Quorentis\r\n1=n/a\r\n0=Other\r\n");
  lang.ReplaceText(0, "Zindral");
  EXPECT_EQ(lang.Lines()[0], "0=Zindral");
  EXPECT_EQ(lang.Lines()[2], "0=Other");
  lang.ReplaceText(2, "two");  // 3 lines > 2: appended
  EXPECT_EQ(lang.LookupText(2), "two");
  lang.ReplaceText(9, "nine");  // 4 lines, not more than 9: nothing
  EXPECT_EQ(lang.LookupText(9), "");
  EXPECT_EQ(lang.Lines().size(), 4u);
}

class TextFiles : public testing::Test {
 protected:
  // A folder of each test's own: CTest runs the cases of this fixture side by side.
  TempFolder temp_;
  // Members are built in declaration order, so temp_ exists before its path is taken here.
  std::filesystem::path folder_ = temp_.Path();

  // Opened in binary so that CR LF pairs and bytes above 0x7F come back exactly as they are on
  // disk.
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(TextFiles, ExportWritesWindows1252WithCrLfAndImportReadsItBackIdentically) {
  // The table has bytes above 0x7F, a duplicate id and an empty text, so the round trip shows that
  // nothing is re-encoded, merged or dropped.
  const std::string table = "0=Zindral\r\n4=Caf\xE9 \x80 \xA9\r\n630=a\r\n630=b\r\n7=\r\n";
  TextTable lang = TableOf(table);
  const auto path = folder_ / "English.txt";
  ASSERT_TRUE(lang.SaveTexts(path));
  EXPECT_EQ(ReadBytes(path), table);

  TextTable imported;
  ASSERT_TRUE(imported.LoadTexts(path));
  EXPECT_EQ(imported.Lines(), lang.Lines());
  EXPECT_EQ(imported.LookupText(4), "Caf\xE9 \x80 \xA9");
  const auto again = folder_ / "again.txt";
  ASSERT_TRUE(imported.SaveTexts(again));
  EXPECT_EQ(ReadBytes(again), table);
}

TEST_F(TextFiles, ImportAcceptsLfAndCrLineEnds) {
  // The content uses an LF, a lone CR and no end at the last line, and each of them still ends a
  // line.
  std::ofstream(folder_ / "unix.txt", std::ios::binary) << "1=one\n2=two\r3=three";
  TextTable lang;
  ASSERT_TRUE(lang.LoadTexts(folder_ / "unix.txt"));
  EXPECT_EQ(lang.Lines().size(), 3u);
  EXPECT_EQ(lang.LookupText(3), "three");
}

// A failed load returns false with a message, a failed save returns false, and the loaded text
// stays as it was.
TEST_F(TextFiles, FailuresAreReportedAndLeaveTheTableAlone) {
  TextTable lang = TableOf("1=n/a\r\n");
  const TextFileResult missing = lang.LoadTexts(folder_ / "missing.txt");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.message.empty());
  EXPECT_FALSE(lang.SaveTexts(folder_ / "no such folder" / "x.txt"));
  EXPECT_EQ(lang.LookupText(1), "n/a");
}

}  // namespace
}  // namespace quelda
