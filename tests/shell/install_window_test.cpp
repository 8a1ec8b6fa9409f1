/*
 * Drives the install window through the main-window fixture, where each install runs
 * InstallProgram on sandbox folders under the test's root, with a recording runner and the
 * fixture's registry. SetUp points every install place at the root and writes a small executable
 * file as the download to copy. It also sets install_ to a callable that counts calls and passes
 * on the two check-box states. Each test shows a panel kind through the main window and clicks its
 * buttons. It then checks the files, the registry, the runner-based installed check, the pop-up's
 * next kind and the fixture's termination count.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "document/object_ids.h"
#include "install/install_program.h"
#include "install/program_registration.h"
#include "panels/hint_pane.h"
#include "platform/program_runner.h"
#include "qt_support/main_window_fixture.h"
#include "shell/install_panel.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// The install window on a main window whose install runs the real procedure in a sandbox home:
// every desktop folder under the test's folder, the helper commands recorded instead of run.
class InstallWindowTest : public MainWindowTest {
 protected:
  // The base set-up runs first; every path below is built under root_, so nothing leaves the
  // test's folder.
  void SetUp() override {
    MainWindowTest::SetUp();
    places_.installFolder = root_ / "c" / "Program Files" / "Ostrevik Systems" / "Zindral";
    places_.dataHome = root_ / "home" / ".local" / "share";
    places_.configHome = root_ / "home" / ".config";
    places_.dataDirs = {root_ / "system"};
    places_.home = root_ / "home";
    places_.desktop = root_ / "home" / "Desktop";
    // Only the desktop and the Program Files parent are created here; the install folder, data
    // home and config home are not.
    fs::create_directories(places_.desktop);
    fs::create_directories(root_ / "c" / "Program Files");
    download_ = root_ / "Downloads" / "quelda";
    fs::create_directories(download_.parent_path());
    // The download holds a few bytes, and owner_all replaces its permissions with owner read,
    // write and execute only.
    std::ofstream(download_) << "program";
    fs::permissions(download_, fs::perms::owner_all);
    // Each call counts itself in installs_, so a test can tell a click that reached the install
    // from one that did not. It builds fresh options from the two box states, the download as the
    // running executable and one icon entry under key 48 holding the bytes 1, 2, 3.
    install_ = [this](bool desktopIcon, bool startMenu) {
      ++installs_;
      InstallOptions options;
      options.desktopIcon = desktopIcon;
      options.startMenu = startMenu;
      options.runningExecutable = download_;
      options.icons = {{48, {1, 2, 3}}};
      return InstallProgram(places_, registry_, runner_, options);
    };
  }

  // Shows the window of a kind as the program does and returns it.
  InstallPanel& Show(PanelKind kind) {
    // EXPECT_EQ is non-fatal, so a wrong kind is reported, and Current then decides whether the
    // test can go on.
    form_->ShowPanel(kind);
    EXPECT_EQ(popup_->ShownKind(), kind);
    return Current();
  }

  // The window the pop-up host shows; a test without one stops here.
  InstallPanel& Current() {
    // dynamic_cast gives null when nothing is shown or the shown panel is another type; throwing
    // ends the test instead of dereferencing null.
    auto* panel = dynamic_cast<InstallPanel*>(popup_->CurrentPanel());
    if (panel == nullptr) throw std::runtime_error("no install window shown");
    return *panel;
  }

  // Checks installation against the sandbox places through the recording runner, not the real
  // system.
  bool Installed() { return IsInstalled(places_, runner_); }

  InstallPlaces places_;
  fs::path download_;
  RecordingProgramRunner runner_;
  int installs_ = 0;
};

// One row for each moment the window can appear: the closing offer, the install from the menu and
// the install at start. All three share the title, box captions and group title; they differ in
// their button captions and the start of the help text.
TEST_F(InstallWindowTest, EachMomentHasItsButtonsAndHelpWithBothBoxesChecked) {
  struct Case {
    PanelKind kind;
    const char* first;
    const char* second;
    const char* helpStart;
  };
  const Case cases[] = {
      {PanelKind::kInstallOffer, "Yes", "Cancel", "Zindral is not installed"},
      {PanelKind::kInstall, "Install now", "Install later", "Zindral is not installed"},
      {PanelKind::kInstallAtStart, "Install now", "Install later",
       "A new version of Zindral is ready. Zindral is not installed"},
  };
  Start();
  for (const Case& c : cases) {
    // Tags any failure with the kind's number so the failing row can be found.
    SCOPED_TRACE(static_cast<int>(c.kind));
    InstallPanel& panel = Show(c.kind);
    EXPECT_EQ(popup_->windowTitle(), "Install the software");
    EXPECT_EQ(panel.InstallButton().Caption(), c.first);
    EXPECT_EQ(panel.LaterButton().Caption(), c.second);
    EXPECT_TRUE(panel.DesktopIconBox().isChecked());
    EXPECT_TRUE(panel.StartMenuBox().isChecked());
    EXPECT_EQ(panel.DesktopIconBox().text(), "Add an icon to the desktop");
    EXPECT_EQ(panel.StartMenuBox().text(), "Add to the start menu");
    EXPECT_EQ(panel.UnitsGroup().title(), " I prefer to use... ");
    // startsWith lets the help go on after its fixed start; the whole text is printed on failure.
    EXPECT_TRUE(panel.Help().text().startsWith(c.helpStart)) << panel.Help().text().toStdString();
  }
}

TEST_F(InstallWindowTest, TheHelpPaneExplainsTheUnitsWhileThePointerIsOverThem) {
  Start();
  InstallPanel& panel = Show(PanelKind::kInstall);
  // An Enter event on the units group switches the help to the units text, and a mouse move sent
  // to the panel itself switches it back.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&panel.UnitsGroup(), &enter);
  EXPECT_EQ(panel.Help().text(), "Choose the units in which card and paper sizes are shown.");
  QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&panel, &move);
  EXPECT_TRUE(panel.Help().text().startsWith("Zindral is not installed"));
}

// Closing is refused and shows the offer. Yes then installs with both boxes checked, creating the
// executable, the applications entry and the desktop shortcut. It also hides the pop-up and ends
// the program exactly once.
TEST_F(InstallWindowTest, YesOnClosingInstallsEverythingAndEndsTheProgram) {
  Start();
  EXPECT_FALSE(form_->close());
  ASSERT_EQ(popup_->ShownKind(), PanelKind::kInstallOffer);
  InstallPanel& panel = Current();
  panel.InstallButton().onClick();
  EXPECT_EQ(installs_, 1);
  // No message means the install reported no failure.
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(fs::exists(places_.Executable()));
  EXPECT_TRUE(fs::exists(places_.Applications() / "quelda.desktop"));
  EXPECT_TRUE(fs::exists(places_.DesktopShortcut()));
  EXPECT_TRUE(Installed());
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_TRUE(form_->Startup().Installed());
  EXPECT_EQ(terminations_, 1);
  // The window's own end asks nothing more.
  EXPECT_TRUE(form_->close());
}

TEST_F(InstallWindowTest, AClearedDesktopBoxInstallsWithoutAShortcutAndRemovesAnOldOne) {
  // A shortcut already on the desktop before start must be gone after an install with the box
  // cleared.
  std::ofstream(places_.DesktopShortcut()) << "[Desktop Entry]\n";
  Start();
  InstallPanel& panel = Show(PanelKind::kInstall);
  panel.DesktopIconBox().setChecked(false);
  panel.InstallButton().onClick();
  EXPECT_TRUE(Installed());
  EXPECT_TRUE(fs::exists(places_.Applications() / "quelda.desktop"));
  EXPECT_FALSE(fs::exists(places_.DesktopShortcut()));
  // Installing from the template window goes on to the tutorial instead of ending.
  EXPECT_EQ(terminations_, 0);
  // The tutorial follows through the action timer, not at once.
  EXPECT_EQ(popup_->NextPanelKind(), PanelKind::kIntroTutorial);
  EXPECT_TRUE(popup_->ActionTimerRunning());
  EXPECT_TRUE(form_->Startup().Installed());
}

TEST_F(InstallWindowTest, AFailedInstallSaysSoAndLeavesTheProgramNotInstalled) {
  // Without the download, the copy step fails and the install returns failure.
  fs::remove(download_);  // nothing to copy
  Start();
  InstallPanel& panel = Show(PanelKind::kInstall);
  panel.InstallButton().onClick();
  EXPECT_EQ(installs_, 1);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning);
  // rfind from position 0 checks that the message begins with the prefix; the reason after it is
  // not fixed.
  EXPECT_EQ(dialogs_.messages[0].text.rfind("Zindral could not be installed:\n", 0), 0u)
      << dialogs_.messages[0].text;
  EXPECT_FALSE(Installed());
  EXPECT_FALSE(fs::exists(places_.Applications() / "quelda.desktop"));
  // A failed install must leave no uninstall registration in the local-machine hive.
  EXPECT_FALSE(registry_.KeyExists(
      Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral"));
  EXPECT_FALSE(form_->Startup().Installed());
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->NextPanelKind(), PanelKind::kIntroTutorial);
}

TEST_F(InstallWindowTest, AProgramWithoutAnInstallProcedureSaysItCannotInstall) {
  // With no install callable, the click still reports a message containing "could not be
  // installed" and nothing counts as installed.
  install_ = nullptr;
  Start();
  Show(PanelKind::kInstallAtStart).InstallButton().onClick();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("could not be installed"), std::string::npos);
  EXPECT_FALSE(form_->Startup().Installed());
}

TEST_F(InstallWindowTest, TheSecondButtonInstallsNothing) {
  Start();
  // At start, the second button only hides the window and moves on to the tutorial.
  Show(PanelKind::kInstallAtStart).LaterButton().onClick();
  EXPECT_EQ(installs_, 0);
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(terminations_, 0);
  EXPECT_EQ(popup_->NextPanelKind(), PanelKind::kIntroTutorial);
  EXPECT_FALSE(form_->Startup().Installed());
  // Cancel of the closing offer ends the program and does not ask again.
  EXPECT_FALSE(form_->close());
  Current().LaterButton().onClick();
  EXPECT_EQ(installs_, 0);
  EXPECT_EQ(terminations_, 1);
  EXPECT_FALSE(fs::exists(places_.Executable()));
  EXPECT_TRUE(form_->close());
}

TEST_F(InstallWindowTest, ChoosingUnitsResetsTheCardAndThePrintValuesAndIsStored) {
  Start();
  InstallPanel& panel = Show(PanelKind::kInstall);
  // Inches is the starting choice.
  ASSERT_TRUE(panel.InchesButton().isChecked());
  // Each radio change rewrites the card geometry text and the print unit flag, and stores units as
  // 2 for millimetres and 1 for inches.
  panel.MillimetresButton().setChecked(true);
  EXPECT_EQ(form_->Info().FindObject(object_id::kCardGeometry)->text, "12,10,321,208");
  EXPECT_TRUE(form_->Printing().millimetres);
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, ProductSettingsKey()).ReadInteger("units"), 2);
  panel.InchesButton().setChecked(true);
  EXPECT_EQ(form_->Info().FindObject(object_id::kCardGeometry)->text, "12,10,336,192");
  EXPECT_FALSE(form_->Printing().millimetres);
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, ProductSettingsKey()).ReadInteger("units"), 1);
  // Shown again, the window starts on the stored choice.
  panel.MillimetresButton().setChecked(true);
  // The last stored choice is millimetres, so another kind of install window must open on that
  // button.
  EXPECT_TRUE(Show(PanelKind::kInstallAtStart).MillimetresButton().isChecked());
}

}  // namespace
}  // namespace quelda
