/*
 * Tests SetUpThunderbird and RemoveThunderbirdSetup on a profile's prefs.js, plus parsing single
 * pref lines and replacing them by name. Each fixture test starts from kPrefs, written into
 * p.default/prefs.js under the fixture's temporary folder. Pref reads the file again on every call
 * and parses the last line for a name. Set-up writes the signature prefs for every identity and
 * keeps a backup. Removal puts back the values found before the first set-up, keeping later
 * changes. Both are refused while .parentlock is held, and set-up also when no identity exists.
 */
#include "mailsetup/thunderbird_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "linux_mail_fixture.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/thunderbird_prefs.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// Two accounts with one identity each. id1 already has a signature and sig_on_reply true, so
// removal has to bring back those exact values.
const char* const kPrefs =
    "// Mozilla User Preferences\n"
    "\n"
    "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
    "user_pref(\"mail.account.account2.identities\", \"id2\");\n"
    "user_pref(\"mail.identity.id1.fullName\", \"Jo\");\n"
    "user_pref(\"mail.identity.id1.htmlSigText\", \"Jo <b>old</b>\");\n"
    "user_pref(\"mail.identity.id1.sig_on_reply\", true);\n"
    "user_pref(\"mail.identity.id2.useremail\", \"jo@example.org\");\n"
    "user_pref(\"mail.server.server1.name\", \"x\");\n";

// Non-ASCII bytes, a quote, a backslash, a tab and a newline, so the signature only comes back
// intact if the escaping round-trips.
const char* const kSignature = "<TABLE>caf\xc3\xa9 \"\\\t\n</TABLE>";

class ThunderbirdSetup : public LinuxMailFixture {
 protected:
  ThunderbirdSetup() { Write(prefs_, kPrefs); }
  // Gives nullopt when the name has no line or its last line does not parse.
  std::optional<ThunderbirdPref> Pref(const std::string& name) {
    const auto line = PrefLineOf(Read(prefs_), name);
    return line ? ParsePrefLine(*line) : std::nullopt;
  }
  const fs::path profile_ = temp_.Path() / "p.default";
  const fs::path prefs_ = profile_ / "prefs.js";
};

TEST_F(ThunderbirdSetup, SetsTheSignatureOfEveryIdentity) {
  // With false as third argument, every identity gets HTML signatures on, and attaching, replies
  // and forwards off.
  const SetupResult result = SetUpThunderbird(profile_, kSignature, false, texts_);
  ASSERT_TRUE(result) << result.message;
  EXPECT_EQ(result.message, Text(kThunderbirdDoneText));
  for (const std::string id : {"id1", "id2"}) {
    const std::string prefix = "mail.identity." + id + ".";
    ASSERT_TRUE(Pref(prefix + "htmlSigText"));
    EXPECT_EQ(std::get<std::string>(Pref(prefix + "htmlSigText")->value), kSignature);
    EXPECT_EQ(std::get<bool>(Pref(prefix + "htmlSigFormat")->value), true);
    EXPECT_EQ(std::get<bool>(Pref(prefix + "compose_html")->value), true);
    EXPECT_EQ(std::get<bool>(Pref(prefix + "attach_signature")->value), false);
    EXPECT_EQ(std::get<bool>(Pref(prefix + "sig_on_reply")->value), false);
    EXPECT_EQ(std::get<bool>(Pref(prefix + "sig_on_fwd")->value), false);
  }
  // The backup holds prefs.js exactly as it was before the set-up.
  EXPECT_EQ(Read(prefs_.string() + ".quelda-backup"), kPrefs);
  // Other settings are untouched.
  EXPECT_NE(Read(prefs_).find("user_pref(\"mail.server.server1.name\", \"x\");\n"),
            std::string::npos);
}

TEST_F(ThunderbirdSetup, RemoveRestoresWhatWasThere) {
  ASSERT_TRUE(SetUpThunderbird(profile_, kSignature, true, texts_));
  // A second set-up (another signature) keeps what the first one found.
  ASSERT_TRUE(SetUpThunderbird(profile_, "<b>new</b>", true, texts_));
  EXPECT_EQ(std::get<std::string>(Pref("mail.identity.id1.htmlSigText")->value), "<b>new</b>");
  const SetupResult removed = RemoveThunderbirdSetup(profile_, texts_);
  ASSERT_TRUE(removed) << removed.message;
  EXPECT_EQ(removed.message, Text(kThunderbirdRemovedText));
  // Byte for byte, including id1's old htmlSigText and sig_on_reply true, and no line left for
  // prefs that had none.
  EXPECT_EQ(Read(prefs_), kPrefs);
  EXPECT_FALSE(fs::exists(profile_ / std::string(kThunderbirdSavedPrefsFile)));
  // Nothing left to remove.
  const SetupResult again = RemoveThunderbirdSetup(profile_, texts_);
  // Once the saved values are used up, a further removal is an error.
  EXPECT_EQ(again.outcome, SetupOutcome::kError);
  EXPECT_EQ(again.message, Text(kNothingToRemoveText));
}

TEST_F(ThunderbirdSetup, RemoveKeepsWhatThunderbirdChangedMeanwhile) {
  ASSERT_TRUE(SetUpThunderbird(profile_, kSignature, true, texts_));
  // Thunderbird rewrote the file in its own order and added a setting.
  const std::string rewritten = "user_pref(\"mail.identity.id2.sig_on_fwd\", true);\n" +
                                Read(prefs_) + "user_pref(\"mail.ui.folderpane.version\", 5);\n";
  Write(prefs_, rewritten);
  ASSERT_TRUE(RemoveThunderbirdSetup(profile_, texts_));
  EXPECT_EQ(Read(prefs_), std::string(kPrefs) + "user_pref(\"mail.ui.folderpane.version\", 5);\n");
}

TEST_F(ThunderbirdSetup, RefusedWhileThunderbirdRuns) {
  // Thunderbird holds the lock of .parentlock. Here an open-file-description lock of this process
  // stands in: unlike a process's own record lock, the check's closing of the file keeps it.
  const int fd = open((profile_ / ".parentlock").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_OFD_SETLK needs l_pid to be 0, which the zero-filled flock gives; l_len 0 locks the whole
  // file.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  const SetupResult result = SetUpThunderbird(profile_, kSignature, true, texts_);
  EXPECT_EQ(result.outcome, SetupOutcome::kError);
  // The message is the running text, a space, and the profile folder.
  EXPECT_EQ(result.message, Text(kThunderbirdRunningText) + " " + profile_.string());
  EXPECT_EQ(Read(prefs_), kPrefs);
  EXPECT_FALSE(fs::exists(profile_ / std::string(kThunderbirdSavedPrefsFile)));
  // Removal is refused the same way, and the lock stays until close(fd) below.
  EXPECT_EQ(RemoveThunderbirdSetup(profile_, texts_).message, result.message);
  close(fd);
}

TEST_F(ThunderbirdSetup, RefusedWithoutAnAccount) {
  // Only an identity named "default" is present, and the set-up does not count it as an account.
  Write(prefs_, "user_pref(\"mail.identity.default.compose_html\", true);\n");
  const SetupResult no_identity = SetUpThunderbird(profile_, kSignature, true, texts_);
  EXPECT_EQ(no_identity.message, Text(kNoThunderbirdAccountText) + " " + profile_.string());
  fs::remove(prefs_);
  // A missing prefs.js gives the same refusal, and set-up does not create the file.
  EXPECT_EQ(SetUpThunderbird(profile_, kSignature, true, texts_).message, no_identity.message);
  EXPECT_FALSE(fs::exists(prefs_));
}

struct ParseCase {
  const char* name;
  const char* line;
  // nullopt means the line has to be rejected.
  std::optional<ThunderbirdPref> pref;
};

class PrefParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PrefParsing, ReadsTheValue) {
  const auto pref = ParsePrefLine(GetParam().line);
  ASSERT_EQ(pref.has_value(), GetParam().pref.has_value());
  if (!pref) return;
  EXPECT_EQ(pref->name, GetParam().pref->name);
  EXPECT_EQ(pref->value, GetParam().pref->value);
}

// String escapes are decoded, and spaces around the value and the closing ')' are accepted.
// Numbers must fit an int32, so 99999999999 is rejected. A missing value, an unterminated string
// or a comment gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefParsing,
    ::testing::Values(ParseCase{"String", "user_pref(\"a.b\", \"x\\\"y\\\\z\\n\");",
                                ThunderbirdPref{"a.b", std::string("x\"y\\z\n")}},
                      ParseCase{"True", "user_pref(\"a\", true);", ThunderbirdPref{"a", true}},
                      ParseCase{"False", "user_pref(\"a\",false) ;", ThunderbirdPref{"a", false}},
                      ParseCase{"Number", "user_pref(\"a\", -12);",
                                ThunderbirdPref{"a", std::int32_t{-12}}},
                      ParseCase{"QuoteInName", "user_pref(\"a\\\"b\", 1);",
                                ThunderbirdPref{"a\"b", std::int32_t{1}}},
                      ParseCase{"TooLarge", "user_pref(\"a\", 99999999999);", std::nullopt},
                      ParseCase{"NoValue", "user_pref(\"a\");", std::nullopt},
                      ParseCase{"Unterminated", "user_pref(\"a\", \"x);", std::nullopt},
                      ParseCase{"Comment", "// user_pref(\"a\", 1);", std::nullopt}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ThunderbirdPrefLines, LastLineWinsAndChangesKeepTheRest) {
  const std::string prefs = "user_pref(\"a\", 1);\r\nuser_pref(\"b\", 2);\nuser_pref(\"a\", 3);\n";
  // The last line for a name wins, returned without its line ending; a name with no line gives
  // nullopt.
  EXPECT_EQ(PrefLineOf(prefs, "a"), "user_pref(\"a\", 3);");
  EXPECT_EQ(PrefLineOf(prefs, "b"), "user_pref(\"b\", 2);");
  EXPECT_FALSE(PrefLineOf(prefs, "c"));
  // nullopt removes every line for "a", including the first with its "\r\n". A name without a line
  // is appended with "\n", and lines for other names stay as they were.
  EXPECT_EQ(ReplacePrefLines(prefs, {{"a", std::nullopt}, {"c", "user_pref(\"c\", 4);"}}),
            "user_pref(\"b\", 2);\nuser_pref(\"c\", 4);\n");
}

}  // namespace
}  // namespace quelda
