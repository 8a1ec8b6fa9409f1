/*
 * Tests start-up of the main window. Pure helpers are tested alone: the command line, the settings
 * argument, handed-over execute strings and placement for a screen size. Fixture tests then check
 * how a started window acts on these through its start-up, hand-over and title logic. Timers are
 * driven by calling their work methods directly, and several tests call Start again to begin over.
 * One test runs a real DDE server and a client thread to pass an execute string between two
 * starts.
 */
#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "document/object_ids.h"
#include "panels/hosted_panel.h"
#include "platform/dde.h"
#include "qt_support/main_window_fixture.h"
#include "shell/command_line.h"
#include "shell/hand_over.h"
#include "shell/window_placement.h"
#include "text/lang.h"

namespace quelda {
namespace {

// Switches match whatever their case, as -OPEN shows; a repeated switch keeps its last value.
TEST(CommandLine, SwitchesTakeTheNextArgumentAndLaterOnesWin) {
  const CommandLine both = ParseCommandLine({"-OPEN", "/a/Card.ac", "-template", "/b/t.at"});
  EXPECT_EQ(both.openFile, "/a/Card.ac");
  EXPECT_EQ(both.templateFile, "/b/t.at");

  // -open as the last argument has no value after it, so openFile stays empty.
  EXPECT_EQ(ParseCommandLine({"-template", "x", "-open"}).openFile, "");
  EXPECT_EQ(ParseCommandLine({"-open", "a", "-open", "b"}).openFile, "b");
  // The value is itself compared as a switch in its turn.
  const CommandLine chained = ParseCommandLine({"-open", "-uninstall"});
  // So "-uninstall" becomes openFile and also sets the uninstall flag.
  EXPECT_EQ(chained.openFile, "-uninstall");
  EXPECT_TRUE(chained.uninstall);
}

// A leading 39 or 40 acts, even with letters after the digits as in 39x; 41 and a lone 4 do not.
// Where an account is expected, it is the rest with spaces removed and upper-cased. The first row
// acts yet expects no kind and no account.
TEST(CommandLine, SettingsArgumentActsOnlyFor39And40) {
  struct Case {
    const char* argument;
    bool acts;
    int kind;
    const char* account;
  } cases[] = {
      {"39 ab", true, 0, ""},
      {"40 john doe", true, 40, "JOHNDOE"},
      {"39x jo smith", true, 39, "JOSMITH"},
      {"41 john doe", false, 0, ""},
      {"4", false, 0, ""},
  };
  for (const Case& c : cases) {
    const SettingsRequest request = ParseSettingsArgument(c.argument);
    EXPECT_EQ(request.acts, c.acts) << c.argument;
    EXPECT_EQ(KindNumber(request.panelKind), c.kind) << c.argument;
    EXPECT_EQ(request.accountName, c.account) << c.argument;
  }
}

TEST(CommandLine, ExecuteMacroNamesTheQuotedFile) {
  // The file is the text between the double quotes of the first line; later lines are ignored.
  EXPECT_EQ(FileFromExecuteMacro({"[open(\"/t/x y.at\")]", "second"}), "/t/x y.at");
  // A line without quotes is returned whole, and no lines give no value.
  EXPECT_EQ(FileFromExecuteMacro({"no quotes"}), "no quotes");
  EXPECT_FALSE(FileFromExecuteMacro({}).has_value());

  // Only a template verb sets asTemplate, as "Template" with a capital shows; open and unknown
  // verbs still hand over the same file.
  const struct {
    const char* macro;
    bool asTemplate;
  } cases[] = {{"[open(\"/t/x.ac\")]", false},
               {"[Template(\"/t/x.ac\")]", true},
               {"[other(\"/t/x.ac\")]", false}};
  for (const auto& c : cases) {
    const std::optional<HandOver> handOver = HandOverFromExecuteMacro({c.macro});
    ASSERT_TRUE(handOver.has_value()) << c.macro;
    EXPECT_EQ(handOver->asTemplate, c.asTemplate) << c.macro;
    EXPECT_EQ(handOver->file, "/t/x.ac") << c.macro;
  }
}

TEST(CommandLine, HandOverCommandNamesTheSwitchAndAnAbsolutePath) {
  // A relative open path is resolved against the given folder: ../b/Card.ac from /home/jo/a
  // becomes /home/jo/b/Card.ac.
  EXPECT_EQ(HandOverCommand(ParseCommandLine({"-open", "../b/Card.ac"}), "/home/jo/a"),
            "[open(\"/home/jo/b/Card.ac\")]");
  EXPECT_EQ(HandOverCommand(ParseCommandLine({"-template", "/t/x.at"}), "/home/jo"),
            "[template(\"/t/x.at\")]");
  // An uninstall or settings request hands over nothing, even alongside -open.
  EXPECT_EQ(HandOverCommand(ParseCommandLine({"-open", "a.ac", "-uninstall"}), "/"), "");
  EXPECT_EQ(HandOverCommand(ParseCommandLine({"-settings", "40 jo smith"}), "/"), "");
}

TEST(WindowPlacement, CentresA816By600WindowOrFillsASmallScreen) {
  // The 816-pixel window is wider than the 800-pixel screen, so it is centred at (800 - 816) / 2 =
  // -8 and keeps its 600 height at top 0.
  const WindowPlacement wide = PlaceMainWindow(800, 600);
  EXPECT_EQ(wide.width, 816);
  EXPECT_EQ(wide.left, -8);
  EXPECT_EQ(wide.height, 600);
  EXPECT_EQ(wide.top, 0);
  // A 640 by 480 screen is filled exactly from left 0.
  const WindowPlacement small = PlaceMainWindow(640, 480);
  EXPECT_EQ(small.width, 640);
  EXPECT_EQ(small.left, 0);
  EXPECT_EQ(small.height, 480);
}

TEST_F(MainWindowTest, WindowIsPlacedOnTheGivenScreen) {
  // The screen size given to Start reaches the real window, which lands at the same -8 left and
  // 816 width.
  Start({}, "Zindral", QSize(800, 600));
  EXPECT_EQ(form_->x(), -8);
  EXPECT_EQ(form_->width(), 816);
}

TEST_F(MainWindowTest, OpenAndTemplateTogetherOpenOnlyTheCard) {
  const std::string card = MakeCard("Card.ac", "Card line");
  const std::string templateFile = MakeCard("Design.at", "Template line");
  // Both switches are given, but only the card opens: it becomes the current file and the first
  // reopen slot, and no template is left pending.
  Start({"-open", card, "-template", templateFile});
  // Acting on the command line waits for this timer; the test runs its work directly.
  ASSERT_TRUE(form_->Startup().CommandLineTimerRunning());
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Card line");
  EXPECT_EQ(form_->Document().CurrentFile(), card);
  EXPECT_EQ(form_->Document().Reopen().Slot(1), card);
  EXPECT_TRUE(form_->Startup().PendingTemplateFile().empty());
  // The title names the card's kind and file; Save stays disabled while Save As is enabled.
  EXPECT_EQ(Title(), "Zindral - File Card");
  EXPECT_FALSE(form_->Menus().save->isEnabled());
  EXPECT_TRUE(form_->Menus().saveAs->isEnabled());
}

TEST_F(MainWindowTest, OpenAsLastArgumentSetsNothing) {
  Start({"-open"});
  EXPECT_TRUE(form_->Startup().PendingOpenFile().empty());
  EXPECT_FALSE(form_->Startup().CommandLineTimerRunning());
}

TEST_F(MainWindowTest, SettingsArgumentSetsTheAccountAndAsksForTheSettingsPanel) {
  // 39 acts but sets no account and shows no panel.
  Start({"-settings", "39 ab"});
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Session().Name(), "");
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);

  // 41 does not start a settings run.
  Start({"-settings", "41 john doe"});
  form_->Startup().ActOnCommandLine();
  EXPECT_FALSE(form_->Startup().SettingsRun());

  // 40 sets the upper-cased account, shows the settings panel and names the account in the title.
  Start({"-settings", "40 john doe"});
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Session().Name(), "JOHNDOE");
  EXPECT_TRUE(form_->Startup().SettingsRun());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kOutlookSettings);
  EXPECT_EQ(Title(), "Zindral - Account JOHNDOE");
}

TEST_F(MainWindowTest, ExecuteMacroOpensTheTemplateAboutASecondLater) {
  Start();
  CardDocument design;
  design.BuildDefaultLayout();
  design.SetBackgroundColour(0x123456);
  const std::string templateFile = (root_ / "Design.at").string();
  ASSERT_TRUE(design.SaveDocumentFile(templateFile, true));
  // A handed-over template first waits on the hand-over delay, then on the command-line timer.
  // Only when that timer's work runs does its background colour reach the document.
  form_->HandOver().Receive({"[template(\"" + templateFile + "\")]"});
  EXPECT_TRUE(form_->HandOver().DelayRunning());
  form_->HandOver().DelayElapsed();
  EXPECT_TRUE(form_->Startup().CommandLineTimerRunning());
  EXPECT_NE(form_->Info().GetBackgroundColour(), 0x123456);
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().GetBackgroundColour(), 0x123456);
  // A template is not a document file: the title names no file.
  EXPECT_EQ(Title(), "Zindral");
}

TEST_F(MainWindowTest, ExecuteMacroWaitsForTheCommandLinesFileAndAMissingFileIsReported) {
  const std::string card = MakeCard("Card.ac", "From the command line");
  Start({"-open", card});
  CardDocument design;
  design.BuildDefaultLayout();
  design.SetBackgroundColour(0x123456);
  const std::string templateFile = (root_ / "Design.at").string();
  ASSERT_TRUE(design.SaveDocumentFile(templateFile, true));
  // While the command line's file is still pending, the request is queued instead of starting the
  // delay.
  form_->HandOver().Receive({"[template(\"" + templateFile + "\")]"});
  EXPECT_FALSE(form_->HandOver().DelayRunning());
  EXPECT_EQ(form_->HandOver().Waiting(), 1u);
  // Acting on the command line opens the card first and then starts the delay for the queued
  // template.
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "From the command line");
  // The handed-over template comes next, on the card the command line opened.
  ASSERT_TRUE(form_->HandOver().DelayRunning());
  form_->HandOver().DelayElapsed();
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().GetBackgroundColour(), 0x123456);
  EXPECT_TRUE(dialogs_.messages.empty());
  // A file that does not exist is reported at once with one message and never starts the delay.
  form_->HandOver().Receive({"[template(\"/no/such/file.at\")]"});
  EXPECT_FALSE(form_->HandOver().DelayRunning());
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST(Dde, ASecondStartHandsItsExecuteStringToTheRunningProgram) {
  // The process id keeps the server name apart from other test processes running at the same time.
  const std::string name = "quelda-test-" + std::to_string(::getpid());
  std::vector<std::string> received;
  DdeServer server(name, [&](const std::vector<std::string>& lines) { received = lines; });
  ASSERT_TRUE(server.Listen());
  bool sent = false;
  std::thread client([&] { sent = SendDdeExecute(name, "[open(\"/x/y.at\")]"); });
  // The client blocks in its own thread while this loop pumps this thread's events so the server
  // can handle the request. It runs up to 2000 rounds of a 5 ms event pass and a 1 ms sleep, and
  // stops as soon as lines arrive.
  for (int i = 0; i < 2000 && received.empty(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.join();
  EXPECT_TRUE(sent);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(FileFromExecuteMacro(received), "/x/y.at");
  // A name no server listens on makes the send return false.
  EXPECT_FALSE(SendDdeExecute(name + "-nobody", "[open(\"/x\")]"));
}

TEST_F(MainWindowTest, TitleFollowsEditionDocumentKindFileAndAccount) {
  // Any title other than the default gives edition 1, titled by entry 0 of the text table; the
  // default gives edition 2.
  Start({}, "Some other title");
  EXPECT_EQ(form_->Edition(), 1);
  EXPECT_EQ(Title(), form_->Texts().LookupText(0));
  Start();
  EXPECT_EQ(form_->Edition(), 2);
  EXPECT_EQ(Title(), "Zindral");
  // A banner document names its kind. The file's stem and the account are then joined to it with "
  // - ".
  form_->Documents().NewDocument(kBannerDocument);
  EXPECT_EQ(Title(), "Business Card Banner");
  form_->Documents().SetCurrentFile("/x/My Banner.ad");
  form_->Session().SetName("jo smith");
  form_->UpdateTitle();
  EXPECT_EQ(Title(), "Business Card Banner - File My Banner - Account jo smith");
}

TEST_F(MainWindowTest, StartUpReadsSettingsAndOffersInstallationOnlyToInstalledOldVersions) {
  // Stored units of 2 set millimetres in the menu and the printing settings, and give the card
  // width 321.
  RegistryKey product =
      registry_.CreateKey(Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral");
  product.WriteInteger("units", 2);
  product.WriteString("reopen1", "/x/a.ac");
  // A registered uninstall entry with version 12 counts as installed and schedules the install
  // offer at start.
  RegistryKey uninstall = registry_.CreateKey(
      Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral");
  uninstall.WriteString("SoftwareID", "2384597");
  uninstall.WriteInteger("VersionID", 12);
  Start();
  EXPECT_TRUE(form_->Startup().Installed());
  EXPECT_EQ(form_->Startup().StartupAction(), PanelKind::kInstallAtStart);
  EXPECT_TRUE(form_->Startup().InstallOfferTimerRunning());
  EXPECT_EQ(form_->Info().CardWidth(), 321);
  EXPECT_TRUE(form_->Menus().millimetres->isChecked());
  EXPECT_TRUE(form_->Printing().millimetres);
  EXPECT_TRUE(form_->Menus().reopenItems[0]->isVisible());

  // Raising the version on the same key to 537 means no offer is scheduled.
  uninstall.WriteInteger("VersionID", 537);
  Start();
  EXPECT_FALSE(form_->Startup().InstallOfferTimerRunning());
}

TEST_F(MainWindowTest, ClosingKeepsTheWindowOpenOnCancelAndEndsWhenNotInstalled) {
  Start();
  form_->Documents().SetDocumentState(true, true);
  // With a modified document, Cancel at the save prompt refuses the close and ends nothing.
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  EXPECT_FALSE(form_->close());
  EXPECT_EQ(terminations_, 0);
  // Past the prompt, a program that is not installed offers installation instead of ending.
  dialogs_.QueueMessageAnswer(DialogAnswer::kNo);
  EXPECT_FALSE(form_->close());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kInstallOffer);
  EXPECT_EQ(terminations_, 0);
}

TEST_F(MainWindowTest, ClosingAProgramThatIsNotInstalledShowsTheInstallOffer) {
  Start();
  // A plain HostedPanel registered for the offer kind is enough for the close to show it visibly.
  popup_->Panels().Register({.kind = PanelKind::kInstallOffer,
                             .build = [](QWidget* parent) { return new HostedPanel(parent); }});
  EXPECT_FALSE(form_->close());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kInstallOffer);
  EXPECT_TRUE(popup_->isVisible());
  EXPECT_EQ(terminations_, 0);
}

TEST_F(MainWindowTest, WindowSettingsAreWrittenWhenTheWindowGoes) {
  Start();
  form_->Documents().AddToReopenList("/x/b.ac");
  form_->Documents().NewDocument(kBannerDocument);
  // Destroying the window writes its settings: the reopen list holds only the added file, and the
  // banner help and hints flags are stored as 1.
  form_.reset();
  RegistryKey product =
      registry_.OpenKey(Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral");
  EXPECT_EQ(product.ReadString("reopen1"), "/x/b.ac");
  EXPECT_EQ(product.ReadString("reopen2"), "");
  EXPECT_EQ(product.ReadInteger("bannerhelp"), 1);
  EXPECT_EQ(product.ReadInteger("hints"), 1);
}

TEST_F(MainWindowTest, CustomColoursAreWrittenWhenTheDocumentHolderGoes) {
  Start();
  EXPECT_TRUE(form_->EditorSettings().customColours.empty());
  // Colours set on the editor settings outlast the window: a new start reads both entries back in
  // order.
  form_->EditorSettings().customColours = {"colorA=FF", "colorC=123456"};
  form_.reset();
  Start();
  EXPECT_EQ(form_->EditorSettings().customColours,
            (std::vector<std::string>{"colorA=FF", "colorC=123456"}));
}

}  // namespace
}  // namespace quelda
