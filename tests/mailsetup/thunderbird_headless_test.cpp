// Thunderbird itself reads what the set-up wrote: a headless Thunderbird starts on the profile,
// rewrites prefs.js as it always does at start, and the identity's values must come back byte for
// byte, with no "prefs parse error" (after which Thunderbird would set the whole file aside).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "linux_mail_fixture.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/thunderbird_prefs.h"
#include "mailsetup/thunderbird_profiles.h"
#include "mailsetup/thunderbird_setup.h"
#include "platform/processes.h"

extern char** environ;

namespace quelda {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A base account as Thunderbird's account wizard leaves it, without a server to reach.
const char* const kBaseAccount =
    "// Mozilla User Preferences\n"
    "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
    "user_pref(\"mail.account.account1.server\", \"server1\");\n"
    "user_pref(\"mail.accountmanager.accounts\", \"account1\");\n"
    "user_pref(\"mail.accountmanager.defaultaccount\", \"account1\");\n"
    "user_pref(\"mail.identity.id1.fullName\", \"Jo Smith\");\n"
    "user_pref(\"mail.identity.id1.useremail\", \"jo@example.org\");\n"
    "user_pref(\"mail.identity.id1.valid\", true);\n"
    "user_pref(\"mail.server.server1.hostname\", \"Local Folders\");\n"
    "user_pref(\"mail.server.server1.name\", \"Local Folders\");\n"
    "user_pref(\"mail.server.server1.type\", \"none\");\n"
    "user_pref(\"mail.server.server1.userName\", \"nobody\");\n";

// é, an emoji, quotes, backslashes, a tab and a newline.
const char* const kSignature =
    "<TABLE><TR><TD>Jos\xc3\xa9 \xf0\x9f\x98\x80 \"quoted\" C:\\cards\\ \\\\x\ttab\nline\r\n"
    "</TD></TR></TABLE>";

// Thunderbird as a child process with its own HOME, its output in a file; killed at the end.
class Thunderbird {
 public:
  Thunderbird(const fs::path& home, const fs::path& profile, const fs::path& log) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      if (text.starts_with("HOME=") || text.starts_with("MOZ_HEADLESS=")) continue;
      env.emplace_back(text);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("MOZ_HEADLESS=1");
    std::vector<std::string> args = {"thunderbird", "--headless", "--no-remote", "--profile",
                                     profile.string()};
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawnp(&pid_, "thunderbird", &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Thunderbird() { Stop(); }
  bool started() const { return pid_ > 0; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(50ms);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

class ThunderbirdHeadless : public LinuxMailFixture {};

TEST_F(ThunderbirdHeadless, ReadsTheSignatureByteForByte) {
  if (!ProgramOnPath("thunderbird"))
    GTEST_SKIP() << "Thunderbird is not installed (Debian's thunderbird; scripts/setup.sh)";
  const fs::path home = temp_.Path() / "tbhome";
  const fs::path profile = home / ".thunderbird/q1w2e3r4.default-esr";
  Write(home / ".thunderbird/profiles.ini",
        "[Profile0]\nName=default-esr\nIsRelative=1\nPath=q1w2e3r4.default-esr\nDefault=1\n\n"
        "[General]\nStartWithLastProfile=1\nVersion=2\n");
  Write(profile / "prefs.js", kBaseAccount);

  LinuxMailOptions options;
  options.home = home;
  SignatureSettings settings;
  settings.AddToReplies = false;
  // The set-up through the same entry as the window, on the profile in use under that home...
  ASSERT_TRUE(SetUpLinuxMailProgram(MailProgram::kThunderbird, settings,
                                    {"http://127.0.0.1:8617/", "JO", "card", "icon"}, texts_,
                                    options));
  // ...then the signature under test, straight in.
  ASSERT_TRUE(SetUpThunderbird(profile, kSignature, false, texts_));
  const std::string written = Read(profile / "prefs.js");

  const fs::path log = temp_.Path() / "thunderbird.log";
  Thunderbird thunderbird(home, profile, log);
  ASSERT_TRUE(thunderbird.started());
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (Read(profile / "prefs.js") == written && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  const std::string rewritten = Read(profile / "prefs.js");
  // While it runs, the set-up is refused and changes nothing.
  const SetupResult refused = SetUpThunderbird(profile, "<b>other</b>", true, texts_);
  thunderbird.Stop();

  const std::string output = Read(log);
  ASSERT_NE(rewritten, written) << "Thunderbird did not rewrite prefs.js within a minute:\n"
                                << output;
  EXPECT_EQ(output.find("prefs parse error"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(profile / "Invalidprefs.js"));
  EXPECT_EQ(refused.outcome, SetupOutcome::kError);
  EXPECT_EQ(refused.message, Text(kThunderbirdRunningText) + " " + profile.string());
  for (const ThunderbirdPref& wanted : SignaturePrefs("id1", kSignature, false)) {
    const auto line = PrefLineOf(rewritten, wanted.name);
    ASSERT_TRUE(line) << wanted.name << " is gone:\n" << rewritten;
    const auto read = ParsePrefLine(*line);
    ASSERT_TRUE(read) << *line;
    EXPECT_EQ(read->value, wanted.value) << *line;
  }
  // The same, without the product's own list: the signature and the switches as written here.
  const struct {
    const char* name;
    std::variant<std::string, bool, std::int32_t> value;
  } literal[] = {{"htmlSigText", std::string(kSignature)},
                 {"htmlSigFormat", true},
                 {"compose_html", true},
                 {"attach_signature", false},
                 {"sig_on_reply", false},
                 {"sig_on_fwd", false}};
  for (const auto& wanted : literal) {
    const auto line = PrefLineOf(rewritten, std::string("mail.identity.id1.") + wanted.name);
    ASSERT_TRUE(line) << wanted.name << " is gone:\n" << rewritten;
    const auto read = ParsePrefLine(*line);
    ASSERT_TRUE(read) << *line;
    EXPECT_EQ(read->value, wanted.value) << *line;
  }
  // Thunderbird has run on it: it is no longer running, and the set-up may be removed.
  EXPECT_FALSE(ThunderbirdRunsOnProfile(profile));
  ASSERT_TRUE(RemoveThunderbirdSetup(profile, texts_));
  EXPECT_FALSE(PrefLineOf(Read(profile / "prefs.js"), "mail.identity.id1.htmlSigText"));
}

}  // namespace
}  // namespace quelda
