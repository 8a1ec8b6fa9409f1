/*
 * Tests the helpers that read and write Thunderbird's prefs.js. They escape string values, format
 * and read back user_pref lines, list identity ids, and merge signature preferences into the text.
 * SetPrefs works on the text alone. SetPrefsInFile applies the same merge to a file on disk and
 * keeps a backup of what it first found.
 */
#include "mailsetup/thunderbird_prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace quelda {
namespace {

struct EscapeCase {
  const char* name;
  const char* text;
  const char* escaped;
};

class PrefEscaping : public ::testing::TestWithParam<EscapeCase> {};

// The text doubles as a pref name, so PrefNameOfLine reading it back unchanged shows that the line
// reader undoes each escape the writer adds.
TEST_P(PrefEscaping, EscapesOnlyWhatThunderbirdReads) {
  EXPECT_EQ(EscapePrefString(GetParam().text), GetParam().escaped);
  // The line reader undoes exactly these escapes.
  const std::string line = PrefLine({GetParam().text, true});
  EXPECT_EQ(PrefNameOfLine(line), GetParam().text);
}

// Quote, backslash, CR and LF are escaped; the tab and the UTF-8 bytes are left as they are.
INSTANTIATE_TEST_SUITE_P(Cases, PrefEscaping,
                         ::testing::Values(EscapeCase{"Plain", "abc", "abc"},
                                           EscapeCase{"QuoteAndBackslash", "a\"b\\c",
                                                      "a\\\"b\\\\c"},
                                           EscapeCase{"LineBreaks", "a\r\nb", "a\\r\\nb"},
                                           // A tab and non-ASCII characters go through as they are.
                                           EscapeCase{"TabAndUtf8", "\t\xc3\xa9\xf0\x9f\x98\x80",
                                                      "\t\xc3\xa9\xf0\x9f\x98\x80"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ThunderbirdPrefs, LinesOfEachValueType) {
  // Strings are escaped and quoted, booleans written as keywords, and int32 values as signed
  // decimals.
  EXPECT_EQ(PrefLine({"a.b", std::string("x\"y")}), "user_pref(\"a.b\", \"x\\\"y\");");
  EXPECT_EQ(PrefLine({"a.b", false}), "user_pref(\"a.b\", false);");
  EXPECT_EQ(PrefLine({"a.b", std::int32_t{-7}}), "user_pref(\"a.b\", -7);");
  // Leading spaces and a space after '(' are accepted; a commented-out line or an unterminated
  // name yields an empty name.
  EXPECT_EQ(PrefNameOfLine("  user_pref( \"x.y\", 1);"), "x.y");
  EXPECT_EQ(PrefNameOfLine("// user_pref(\"x.y\", 1);"), "");
  EXPECT_EQ(PrefNameOfLine("user_pref(\"unterminated, 1);"), "");
}

// Holds an empty line, two htmlSigText lines for id1, and a last line ending in "\r\n", to check
// what a merge keeps.
const char* const kPrefs =
    "// Mozilla User Preferences\n"
    "\n"
    "user_pref(\"mail.identity.id1.fullName\", \"Jo\");\n"
    "user_pref(\"mail.identity.id1.htmlSigText\", \"old\");\n"
    "user_pref(\"mail.identity.id2.useremail\", \"jo@example.org\");\n"
    "user_pref(\"mail.identity.id1.htmlSigText\", \"older duplicate\");\n"
    "user_pref(\"mail.server.server1.name\", \"x\");\r\n";

TEST(ThunderbirdPrefs, FindsIdentities) {
  // Each id appears once, in order of first appearance, though id1 names several lines; server and
  // account names are not identities.
  EXPECT_EQ(ThunderbirdIdentities(kPrefs), (std::vector<std::string>{"id1", "id2"}));
}

TEST(ThunderbirdPrefs, ReplacesInPlaceAndKeepsEverythingElse) {
  // The first htmlSigText line of id1 is replaced where it stands and its later duplicate dropped.
  // Other lines keep their own endings. The prefs not yet present are appended with "\n", in
  // SignaturePrefs order.
  const std::string updated = SetPrefs(kPrefs, SignaturePrefs("id1", "<b>\"sig\"</b>\n", false));
  EXPECT_EQ(updated,
            "// Mozilla User Preferences\n"
            "\n"
            "user_pref(\"mail.identity.id1.fullName\", \"Jo\");\n"
            "user_pref(\"mail.identity.id1.htmlSigText\", \"<b>\\\"sig\\\"</b>\\n\");\n"
            "user_pref(\"mail.identity.id2.useremail\", \"jo@example.org\");\n"
            "user_pref(\"mail.server.server1.name\", \"x\");\r\n"
            "user_pref(\"mail.identity.id1.htmlSigFormat\", true);\n"
            "user_pref(\"mail.identity.id1.compose_html\", true);\n"
            "user_pref(\"mail.identity.id1.attach_signature\", false);\n"
            "user_pref(\"mail.identity.id1.sig_on_reply\", false);\n"
            "user_pref(\"mail.identity.id1.sig_on_fwd\", false);\n");
  // Setting the same values again changes nothing.
  EXPECT_EQ(SetPrefs(updated, SignaturePrefs("id1", "<b>\"sig\"</b>\n", false)), updated);
}

TEST(ThunderbirdPrefs, FileKeepsItsFirstBackup) {
  TempFolder temp;
  const std::filesystem::path prefs = temp.Path() / "prefs.js";
  const auto text = [](const std::filesystem::path& path) {
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
  };
  // Fails when prefs.js does not exist.
  EXPECT_FALSE(SetPrefsInFile(prefs, {{"a", true}}));  // no profile file: nothing is made up
  std::ofstream(prefs, std::ios::binary) << kPrefs;
  ASSERT_TRUE(SetPrefsInFile(prefs, {{"a", true}}));
  // The second write must not replace the backup, which keeps the text from before the first
  // change.
  ASSERT_TRUE(SetPrefsInFile(prefs, {{"a", false}}));
  EXPECT_EQ(text(prefs.string() + ".quelda-backup"), kPrefs);
  EXPECT_EQ(text(prefs), SetPrefs(kPrefs, {{"a", false}}));
}

}  // namespace
}  // namespace quelda
