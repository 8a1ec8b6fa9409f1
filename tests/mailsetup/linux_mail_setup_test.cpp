/*
 * Runs the Linux mail set-up entry points against a sandbox home folder and in-memory desktop
 * settings. SetUpLinuxMailProgram writes the signature page into the chosen program's
 * configuration and returns a result whose message is compared with the program's texts.
 * RemoveLinuxMailSetup undoes the set-up. The kThunderbird tests build profiles.ini and prefs.js
 * by hand, and the kEvolution test builds an identity source under EvolutionConfigFolder, which
 * follows the QUELDA_ROOT sandbox. Each set-up test ends by removing the set-up and checking that
 * the original file text is back.
 */
#include "mailsetup/linux_mail_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linux_mail_fixture.h"
#include "mailsetup/desktop_settings.h"
#include "mailsetup/evolution_setup.h"
#include "mailsetup/thunderbird_setup.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// Only the third text, CARD HINT, is searched for in the written pages, next to the display name.
const SignatureSource kSource{"http://cards.example/", "JO", "CARD HINT", "ICON HINT"};

class LinuxMailSetup : public LinuxMailFixture {
 protected:
  LinuxMailSetup() {
    // The set-ups look under home_ instead of the real home folder and record desktop changes in
    // desktop_.
    options_.home = home_;
    options_.desktop = &desktop_;
    settings_.DisplayName = "Jos\xe9";  // Windows-1252, as the program holds it
  }
  const fs::path home_ = temp_.Path() / "home";
  MemoryDesktopSettings desktop_;
  LinuxMailOptions options_;
  SignatureSettings settings_;
};

TEST_F(LinuxMailSetup, OnlyThunderbirdAndEvolution) {
  EXPECT_TRUE(IsLinuxMailProgram(MailProgram::kThunderbird));
  EXPECT_TRUE(IsLinuxMailProgram(MailProgram::kEvolution));
  EXPECT_FALSE(IsLinuxMailProgram(MailProgram::kOutlook));
  // A program other than the two Linux ones gets kError, not a manual-only result.
  EXPECT_EQ(
      SetUpLinuxMailProgram(MailProgram::kOutlook, settings_, kSource, texts_, options_).outcome,
      SetupOutcome::kError);
}

TEST_F(LinuxMailSetup, ThunderbirdProfileMissingOrUndecided) {
  // No profiles.ini exists yet, so the message is the no-profile text.
  SetupResult result =
      SetUpLinuxMailProgram(MailProgram::kThunderbird, settings_, kSource, texts_, options_);
  EXPECT_EQ(result.message, Text(kNoThunderbirdProfileText));
  // Two profiles and neither marked Default, so no profile can be chosen, and removal gives the
  // same message.
  Write(home_ / ".thunderbird/profiles.ini", "[Profile0]\nPath=a\n\n[Profile1]\nPath=b\n");
  result = SetUpLinuxMailProgram(MailProgram::kThunderbird, settings_, kSource, texts_, options_);
  EXPECT_EQ(result.message, Text(kThunderbirdNoDefaultText));
  EXPECT_EQ(RemoveLinuxMailSetup(MailProgram::kThunderbird, texts_, options_).message,
            result.message);
  // Found once a profile is there (whether or not Thunderbird itself is installed).
  Write(home_ / ".thunderbird/profiles.ini", "[Profile0]\nPath=a\n");
  EXPECT_TRUE(LinuxMailProgramFound(MailProgram::kThunderbird, options_));
}

TEST_F(LinuxMailSetup, ThunderbirdGetsTheSignaturePageAsUtf8) {
  // Default=1 marks the only profile, p, whose prefs.js holds one existing line that set-up must
  // keep.
  Write(home_ / ".thunderbird/profiles.ini", "[Profile0]\nPath=p\nDefault=1\n");
  Write(home_ / ".thunderbird/p/prefs.js", "user_pref(\"mail.identity.id1.valid\", true);\n");
  // With AddToReplies off, the test expects the identity's sig_on_fwd preference to be false.
  settings_.AddToReplies = false;
  ASSERT_TRUE(
      SetUpLinuxMailProgram(MailProgram::kThunderbird, settings_, kSource, texts_, options_));
  const std::string prefs = Read(home_ / ".thunderbird/p/prefs.js");
  // The display name, held as Windows-1252, must appear as UTF-8, and the quotes around the ALT
  // text are backslash-escaped inside the JavaScript string.
  EXPECT_NE(prefs.find("ALT=\\\"Jos\xc3\xa9&#13CARD HINT\\\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("user_pref(\"mail.identity.id1.sig_on_fwd\", false);"), std::string::npos);
  EXPECT_TRUE(RemoveLinuxMailSetup(MailProgram::kThunderbird, texts_, options_));
  // Removal must leave prefs.js exactly as it was before set-up.
  EXPECT_EQ(Read(home_ / ".thunderbird/p/prefs.js"),
            "user_pref(\"mail.identity.id1.valid\", true);\n");
}

TEST_F(LinuxMailSetup, EvolutionInItsFolderUnderTheConfigFolder) {
  // The config folder comes from QUELDA_ROOT, so the sandbox's config/evolution is used.
  EXPECT_EQ(EvolutionConfigFolder(), temp_.Path() / "config/evolution");
  const fs::path sources = EvolutionConfigFolder() / "sources";
  // One identity source is enough for the program to count as found.
  Write(sources / "id.source", "[Mail Identity]\nAddress=jo@example.org\n");
  EXPECT_TRUE(LinuxMailProgramFound(MailProgram::kEvolution, options_));
  ASSERT_TRUE(SetUpLinuxMailProgram(MailProgram::kEvolution, settings_, kSource, texts_, options_));
  // The signature's name is text 3516, "<#0> card", with the edition's name.
  EXPECT_NE(Read(sources / (std::string(kEvolutionSignatureUid) + ".source"))
                .find("DisplayName=" + Text(kEvolutionSignatureNameText) + "\n"),
            std::string::npos);
  EXPECT_EQ(Text(kEvolutionSignatureNameText), Text(0) + " card");
  // The page is a separate file named by kEvolutionSignatureUid in the signatures folder, apart
  // from the source file that describes it.
  const std::string page =
      Read(EvolutionConfigFolder() / "signatures" / std::string(kEvolutionSignatureUid));
  EXPECT_NE(page.find("Jos\xc3\xa9&#13CARD HINT"), std::string::npos);
  EXPECT_TRUE(RemoveLinuxMailSetup(MailProgram::kEvolution, texts_, options_));
  // The identity's source must be back to its original text after removal.
  EXPECT_EQ(Read(sources / "id.source"), "[Mail Identity]\nAddress=jo@example.org\n");
}

}  // namespace
}  // namespace quelda
