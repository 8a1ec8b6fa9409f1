/*
 * Checks KeyFile, which parses group-and-key text, answers lookups by group and key, edits values
 * and gives the text back. Input that is not edited comes back byte for byte, including comment
 * and blank lines, so an edit changes only the lines it touches. A replaced key keeps its line, a
 * new key goes after its group's last key line, and a new group is appended after a blank line.
 * Escape and Unescape are tested as an inverse pair, and each pair also goes through SetValue,
 * Text and a fresh parse.
 */
#include "mailsetup/key_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelda {
namespace {

// Has a comment line before the first group, blank lines between groups and an empty value last,
// so parsing meets lines that are not key lines and a key that is present with nothing after the
// equals sign.
const char* const kSource =
    "# written by hand\n"
    "[Data Source]\n"
    "DisplayName=Jo at work\n"
    "Enabled=true\n"
    "\n"
    "[Mail Identity]\n"
    "Address=jo@example.org\n"
    "SignatureUid=none\n"
    "\n"
    "[Mail Composition]\n"
    "Bcc=\n";

TEST(KeyFile, ReadsGroupsAndValues) {
  const KeyFile file(kSource);
  EXPECT_EQ(file.Groups(),
            (std::vector<std::string>{"Data Source", "Mail Identity", "Mail Composition"}));
  EXPECT_EQ(file.Value("Mail Identity", "SignatureUid"), "none");
  EXPECT_EQ(file.Value("Data Source", "DisplayName"), "Jo at work");
  // An empty value is present, unlike a missing key: the result compares equal to an empty string
  // instead of converting to false.
  EXPECT_EQ(file.Value("Mail Composition", "Bcc"), "");
  // A missing key and a missing group both give an empty result that converts to false.
  EXPECT_FALSE(file.Value("Mail Identity", "Missing"));
  EXPECT_FALSE(file.Value("Missing", "Address"));
  EXPECT_EQ(file.Text(), kSource);  // nothing changed: the same text
}

TEST(KeyFile, ReplacesInPlaceAndAddsAtTheEndOfTheGroup) {
  KeyFile file(kSource);
  file.SetValue("Mail Identity", "SignatureUid", "quelda-card-signature");
  // Parent goes right after Enabled, above the blank line that separates the groups, not at the
  // end of the text.
  file.SetValue("Data Source", "Parent", "");
  // An unknown group is created at the end after a blank line, with the new key as its only line.
  file.SetValue("Mail Signature", "MimeType", "text/html");
  EXPECT_EQ(file.Text(),
            "# written by hand\n"
            "[Data Source]\n"
            "DisplayName=Jo at work\n"
            "Enabled=true\n"
            "Parent=\n"
            "\n"
            "[Mail Identity]\n"
            "Address=jo@example.org\n"
            "SignatureUid=quelda-card-signature\n"
            "\n"
            "[Mail Composition]\n"
            "Bcc=\n"
            "\n"
            "[Mail Signature]\n"
            "MimeType=text/html\n");
  // RemoveKey reports whether a line was removed, so a second call for the same key returns false.
  EXPECT_TRUE(file.RemoveKey("Mail Identity", "SignatureUid"));
  EXPECT_FALSE(file.RemoveKey("Mail Identity", "SignatureUid"));
  file.RemoveGroup("Mail Signature");
  EXPECT_FALSE(file.HasGroup("Mail Signature"));
  EXPECT_FALSE(file.Value("Mail Identity", "SignatureUid"));
}

TEST(KeyFile, DuplicateKeysBecomeOne) {
  // Two lines with one key: the lookup sees the later value.
  KeyFile file("[G]\nK=1\nK=2\n");
  EXPECT_EQ(file.Value("G", "K"), "2");  // GLib keeps the last
  file.SetValue("G", "K", "3");
  // After SetValue only one K line is left.
  EXPECT_EQ(file.Text(), "[G]\nK=3\n");
}

// One escaping case: name labels the instance, value is the raw text, and escaped is what Escape
// must produce from it and Unescape must undo.
struct EscapeCase {
  const char* name;
  const char* value;
  const char* escaped;
};

class KeyFileEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(KeyFileEscaping, RoundTrips) {
  EXPECT_EQ(KeyFile::Escape(GetParam().value), GetParam().escaped);
  EXPECT_EQ(KeyFile::Unescape(GetParam().escaped), GetParam().value);
  KeyFile file;
  file.SetValue("G", "K", GetParam().value);
  // SetValue is expected to escape and a fresh parse of Text to unescape, so the value survives a
  // whole file round trip.
  EXPECT_EQ(KeyFile(file.Text()).Value("G", "K"), GetParam().value);
}

// A leading blank becomes backslash-s while inner and trailing blanks stay, newline, tab and
// carriage return become letter escapes, a backslash is doubled, and bytes above ASCII pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFileEscaping,
                         ::testing::Values(EscapeCase{"Plain", "Zindral card", "Zindral card"},
                                           EscapeCase{"LeadingBlank", " x ", "\\sx "},
                                           EscapeCase{"Controls", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                                           EscapeCase{"Backslash", "a\\b", "a\\\\b"},
                                           EscapeCase{"Utf8", "caf\xc3\xa9", "caf\xc3\xa9"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quelda
