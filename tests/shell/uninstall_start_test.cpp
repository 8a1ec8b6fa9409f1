/*
 * Starts the program with the uninstall switch against a test registry and checks the message it
 * shows, that it ends, and which settings keys survive the window's teardown. An ordinary start is
 * checked for contrast, and a last test checks how the install switches parse.
 */
#include <gtest/gtest.h>

#include "install/program_registration.h"
#include "qt_support/main_window_fixture.h"
#include "shell/command_line.h"

namespace quelda {
namespace {

// A "-uninstall" start whose uninstall runs the registry part of the real one on the test's
// store, with what the person had stored before.
class UninstallStartTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Seeds values so the uninstall has something to remove; the first test expects this whole key
    // gone afterwards.
    RegistryKey product = registry_.CreateKey(Hive::kCurrentUser, ProductSettingsKey());
    product.WriteInteger("units", 2);
    product.WriteString("reopen1", "/x/a.ac");
    registry_
        .CreateKey(Hive::kLocalMachine,
                   "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral")
        .WriteString("SoftwareID", "2384597");
    // Replaces the real uninstall with one that counts its calls and deletes only the registry
    // part. A non-empty returned string names what stayed behind, and the third test shows that it
    // turns the message into a warning quoting it.
    uninstall_ = [this] {
      ++uninstalls_;
      return DeleteProgramRegistration(registry_, "") ? std::string() : std::string("keys\n");
    };
  }

  int uninstalls_ = 0;
};

TEST_F(UninstallStartTest, AnUninstallRunSaysSoEndsAndWritesNoSettingsOnItsWayOut) {
  Start({"-uninstall"});
  EXPECT_EQ(uninstalls_, 1);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kInformation);
  EXPECT_EQ(dialogs_.messages[0].text, "Zindral software has been uninstalled.");
  EXPECT_EQ(terminations_, 1);
  EXPECT_TRUE(form_->TerminateRequested());
  // The window's end puts no product key back.
  popup_.reset();
  form_.reset();
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, ProductSettingsKey()));
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "\\Software\\Ostrevik Systems"));
}

TEST_F(UninstallStartTest, TheUninstallKeepsThePrintSettings) {
  registry_.CreateKey(Hive::kCurrentUser, ProductSettingsKey()).WriteString("printVars1", "8.5");
  Start({"-uninstall"});
  popup_.reset();
  form_.reset();
  const RegistryKey kept = registry_.OpenKey(Hive::kCurrentUser, ProductSettingsKey());
  // The key keeps this one value only: the seeded units and reopen1 values are gone.
  EXPECT_EQ(kept.ValueNames(), std::vector<std::string>{"printVars1"});
  EXPECT_EQ(kept.ReadString("printVars1"), "8.5");
}

TEST_F(UninstallStartTest, AnUninstallThatLeavesSomethingBehindSaysWhat) {
  uninstall_ = [] { return std::string("/home/jo/.local/share/applications/quelda.desktop\n"); };
  Start({"-uninstall"});
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning);
  EXPECT_EQ(dialogs_.messages[0].text.find("uninstalled"), std::string::npos);
  EXPECT_NE(dialogs_.messages[0].text.find("applications/quelda.desktop"), std::string::npos);
  EXPECT_EQ(terminations_, 1);
}

TEST_F(UninstallStartTest, AnOrdinaryRunStillWritesItsSettingsWhenTheWindowGoes) {
  Start();
  EXPECT_EQ(uninstalls_, 0);
  // With the key deleted first, its return after teardown can only come from the window writing
  // settings.
  registry_.DeleteKey(Hive::kCurrentUser, ProductSettingsKey());
  popup_.reset();
  form_.reset();
  EXPECT_TRUE(registry_.OpenKey(Hive::kCurrentUser, ProductSettingsKey()).ReadInteger("hints"));
}

TEST(InstallSwitchTest, InstallAndUninstallAreSwitchesOfTheirOwnInAnyCase) {
  EXPECT_TRUE(ParseCommandLine({"-INSTALL"}).install);
  EXPECT_FALSE(ParseCommandLine({"-install"}).uninstall);
  EXPECT_FALSE(ParseCommandLine({"-uninstall"}).install);
  // A word after -open is taken as the file name even when it looks like a switch.
  EXPECT_EQ(ParseCommandLine({"-open", "-install"}).openFile, "-install");
}

}  // namespace
}  // namespace quelda
