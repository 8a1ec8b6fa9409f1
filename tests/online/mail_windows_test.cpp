// The e-mail set-up windows in the main window: Step 3 and the e-mail program page after a first
// deploy, the modify-settings window running the set-ups on a sandboxed registry store, the notes
// window with its clipboard and printing, the signature template editor and the "-settings" run.
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "controllers/panel_kind.h"
#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/program_files.h"
#include "mailsetup/signature_settings.h"
#include "online/deploy_step_frame.h"
#include "online/email_program_page.h"
#include "online/mail_services.h"
#include "online/modify_note_panel.h"
#include "online/modify_settings_panel.h"
#include "online/signature_template_panel.h"
#include "online/step_one_frame.h"
#include "online/step_three_frame.h"
#include "panels/ui_colours.h"
#include "platform/clipboard.h"
#include "platform/paths.h"
#include "qt_support/main_window_fixture.h"
#include "qt_support/pdf_pages.h"
#include "shell/online_wiring.h"
#include "text/lang.h"

namespace quelda {
namespace {

constexpr const char* kRoot = "https://cards.example/";
const std::string kExpressKey = "Identities\\{ID}\\Software\\Microsoft\\Outlook Express\\5.0";

// Fixture for the e-mail windows: each test rebuilds the main window through StartWithClipboard,
// so that the window's dialogs, shell, registry store and clipboard are the fixture's recording
// fakes and its popup host is the one the helpers inspect.
class MailWindowsTest : public MainWindowTest {
 protected:
  // Signed in as JOE against `root`, on page two with the card deployed through Next: Step 3
  // below Step 2 and the e-mail program page on the right.
  void DeployedWalk(const char* root = kRoot) {
    ::setenv("QUELDA_SERVER_ROOT", root, 1);
    // The server root must be in the environment while the window is built, because it is removed
    // again at once; unsetting it keeps the value from reaching any window that a later test
    // builds.
    StartWithClipboard();
    ::unsetenv("QUELDA_SERVER_ROOT");
    form_->Session().SetName("JOE");
    // Deploying through the navigation panel and then marking the card deployed with
    // continueToStepThree set leads page two to Step 3 and the e-mail program page, which
    // FirstDeploy... checks.
    form_->Navigation()->DeployClick();
    form_->Deploy().continueToStepThree = true;
    MarkCardDeployed(form_->Services(), form_->Services());
  }
  // Rebuilds the window from scratch. The popup host is dropped before the window because it was
  // built on the window's services. Arguments reach the window's command line, as in the
  // "-settings" run.
  void StartWithClipboard(std::vector<std::string> arguments = {}) {
    popup_.reset();
    form_.reset();
    MainWindowEnvironment environment;
    environment.dialogs = &dialogs_;
    environment.shell = &shell_;
    environment.registry = &registry_;
    environment.clipboard = &clipboard_;
    environment.arguments = std::move(arguments);
    // Ending the program only counts here, so a test can check that a run ends exactly once
    // without the test process stopping.
    environment.terminate = [this] { ++terminations_; };
    form_ = std::make_unique<MainWindow>(std::move(environment));
    MainWindowServices& services = form_->Services();
    // The same services object serves all four of the host's roles; the host can only be built
    // after the window exists and must be attached before any panel is shown.
    popup_ = std::make_unique<PopupHost>(PopupHostServices{services, services, services, services});
    form_->AttachPopupHost(*popup_);
  }
  // Looked up on every call rather than kept, because the page can be built again (ShowStepPage)
  // and is absent before a deploy, when this yields nullptr.
  EmailProgramPage* Page() { return FindEmailProgramPage(form_->Services()); }
  StepThreeFrame* StepThree() { return FindStepThree(form_->Services()); }
  template <typename Panel>
  Panel* Shown() {
    // nullptr both when no panel is open and when the open panel is of another type, so an
    // ASSERT_NE on the result checks which window is shown.
    return dynamic_cast<Panel*>(popup_->CurrentPanel());
  }
  // The panel that the host's action timer opens next.
  void RunActionTimer() {
    ASSERT_TRUE(popup_->ActionTimerRunning());
    // Fires the timer at once instead of waiting for it; the assertion first makes sure that
    // something was actually scheduled.
    popup_->ActionTimerFired();
  }
  // Outlook Express's identity and version, so that its set-up finds its keys.
  void SeedOutlookExpress() {
    // The identity's ID, "{ID}", is the same placeholder written into kExpressKey, so the set-up
    // resolves the identity to the key that holds the store root c:\Store.
    registry_.CreateKey(Hive::kCurrentUser, "Identities").WriteString("Default User ID", "{ID}");
    registry_.CreateKey(Hive::kCurrentUser, kExpressKey).WriteString("Store Root", "c:\\Store");
    // The reset comes after the keys are written so that it reads them; the name is set again
    // afterwards so that the pages built later carry JOE.
    form_->Commands().ResetAccountState();
    form_->Session().SetName("JOE");
  }
  std::string LastMessage() const {
    // An empty string when nothing was shown, so the find and rfind checks on it fail plainly
    // instead of reading past an empty list.
    return dialogs_.messages.empty() ? std::string() : dialogs_.messages.back().text;
  }

  // Keeps what the window last put on the clipboard as separate html and text parts.
  RecordingClipboard clipboard_;
};

TEST_F(MailWindowsTest, FirstDeployLeadsToStepThreeAndTheEmailProgramPage) {
  DeployedWalk();
  ASSERT_NE(StepThree(), nullptr);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(form_->CurrentPageTwo()->ShownStep(), PageTwo::Step::kEmailProgram);
  // No program suggested on a computer without Outlook Express: nothing to modify yet.
  EXPECT_EQ(Page()->CheckedProgram(), 0);
  // With no program checked Modify is dimmed, and clicking it anyway opens no panel.
  EXPECT_TRUE(Page()->ModifyButton().IsDimmed());
  Page()->ModifyClick();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);
  // Step 3 without a chosen program shows the page to choose one.
  StepThree()->ButtonClick();
  EXPECT_EQ(form_->EditorSettings().navigation.page, kModificationPage);
}

TEST_F(MailWindowsTest, EachProgramOpensItsWindowFromThePage) {
  DeployedWalk();
  // One row per radio choice: the choice number, the panel that Modify opens for it, and whether
  // the template editor button shows; only choices 1 and 2 have one.
  const struct {
    int choice;
    PanelKind kind;
    bool editTemplate;
  } cases[] = {
      {1, PanelKind::kOutlookExpressSettings, true}, {2, PanelKind::kOutlookSettings, true},
      {3, PanelKind::kEarthLinkSettings, false},     {4, PanelKind::kOtherProgramNotes, false},
      {5, PanelKind::kHotmailSettings, false},       {6, PanelKind::kYahooSettings, false}};
  for (const auto& c : cases) {
    EmailProgramPage& page = *Page();
    page.ProgramButton(c.choice).click();
    // The clicked button's number is stored as the signature settings' program as it stands, e.g.
    // choice 5 gives program 5.
    EXPECT_EQ(static_cast<int>(form_->Signature().Program), c.choice);
    EXPECT_EQ(page.EditTemplateButton().isVisibleTo(&page), c.editTemplate) << c.choice;
    EXPECT_FALSE(page.ModifyButton().IsDimmed());
    // Every choice but 4 shows a description.
    EXPECT_EQ(page.Description().isEmpty(), c.choice == 4) << c.choice;
    page.ModifyClick();
    EXPECT_EQ(popup_->ShownKind(), c.kind) << c.choice;
    // A window opened from this page records the account menu as where the set-up came from.
    EXPECT_EQ(form_->Signature().Origin, SetupOrigin::kAccountMenu);
    // Closing finishes only when the close timer fires, so the timer is fired by hand before the
    // next row opens its own window.
    popup_->ClosePanel(false, PanelKind::kNone);
    popup_->CloseTimerFired();
  }
  // The page opens with the chosen program checked when it is built again.
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kEmailProgram);
  EXPECT_TRUE(Page()->ProgramButton(6).isChecked());
  EXPECT_FALSE(Page()->Description().isEmpty());
}

// Thunderbird installed and Outlook's settings in the registry store: the page lists Thunderbird
// first, and every Windows program says that it works only in the program's own C tree.
TEST_F(MailWindowsTest, ThePageListsWhatIsInstalledFirstAndMarksTheWindowsPrograms) {
  // A profiles.ini under the test home makes Thunderbird count as installed; the Office 10.0 key
  // makes Outlook's settings present.
  const std::filesystem::path profiles = root_ / "home" / ".thunderbird" / "profiles.ini";
  std::filesystem::create_directories(profiles.parent_path());
  { std::ofstream(profiles) << "[Profile0]\nPath=p\nDefault=1\n"; }
  registry_.CreateKey(Hive::kCurrentUser, "Software\\Microsoft\\Office\\10.0");
  DeployedWalk();
  ASSERT_NE(Page(), nullptr);
  // Evolution is whatever this computer has.
  const bool evolution = LinuxMailProgramFound(MailProgram::kEvolution);
  // Built up for both outcomes: without Evolution the expected order is 7, 2, 4, 5, 6, 8, 1, 3;
  // with it, 8 moves up to second place: 7, 8, 2, 4, 5, 6, 1, 3.
  std::vector<int> expected = {7};
  if (evolution) expected.push_back(8);
  expected.insert(expected.end(), {2, 4, 5, 6});
  if (!evolution) expected.push_back(8);
  expected.insert(expected.end(), {1, 3});
  ASSERT_EQ(Page()->ListedChoices(), expected);
  // Activating the layout places the buttons, so their y positions can be compared to the listed
  // order.
  Page()->layout()->activate();
  for (std::size_t i = 1; i < expected.size(); ++i)
    EXPECT_LT(Page()->ProgramButton(expected[i - 1]).y(), Page()->ProgramButton(expected[i]).y());

  // The mark is a space followed by text 3545, appended to a button's caption; only choices 1 to 3
  // carry it.
  const QString mark = QStringLiteral(" ") + TextOf(form_->Texts(), 3545);
  for (int choice = 1; choice <= EmailProgramPage::kPrograms; ++choice)
    EXPECT_EQ(Page()->ProgramButton(choice).text().endsWith(mark), choice <= 3) << choice;
  // Choice 2's description ends with text 3546, and choice 7's does not contain it at all.
  Page()->CheckProgram(2);
  EXPECT_TRUE(Page()->Description().endsWith(TextOf(form_->Texts(), 3546)));
  Page()->CheckProgram(7);
  EXPECT_FALSE(Page()->Description().contains(TextOf(form_->Texts(), 3546)));
}

// Thunderbird has no window of its own: Modify settings sets up the profile in use at once and
// says how it went.
TEST_F(MailWindowsTest, ThunderbirdIsSetUpFromThePageAtOnce) {
  DeployedWalk();
  EmailProgramPage& page = *Page();
  // Clicking Thunderbird's button by its program number shows a description but opens no window of
  // its own.
  page.ProgramButton(static_cast<int>(MailProgram::kThunderbird)).click();
  EXPECT_FALSE(page.Description().isEmpty());
  const TextTable& texts = form_->Texts();

  // With no profiles.ini yet, Modify reports the missing profile through a message and leaves the
  // settings unmarked.
  page.ModifyClick();  // no Thunderbird profile yet
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);
  EXPECT_NE(LastMessage().find(texts.LookupText(kNoThunderbirdProfileText)), std::string::npos);
  EXPECT_FALSE(form_->Deploy().emailSettingsModified);

  const std::filesystem::path folder = HomeFolder() / ".thunderbird";
  std::filesystem::create_directories(folder / "p.default");
  // A relative, default profile in p.default, whose prefs.js names one account identity, id1, with
  // an address.
  std::ofstream(folder / "profiles.ini") << "[Profile0]\nName=default\nIsRelative=1\n"
                                            "Path=p.default\nDefault=1\n";
  std::ofstream(folder / "p.default" / "prefs.js")
      << "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
         "user_pref(\"mail.identity.id1.useremail\", \"joe@example.org\");\n";
  // The second try finds the profile, writes the signature preferences into prefs.js, reports
  // success and marks the settings modified.
  page.ModifyClick();
  EXPECT_EQ(LastMessage(), texts.LookupText(kThunderbirdDoneText));
  EXPECT_TRUE(form_->Deploy().emailSettingsModified);
  std::ifstream prefs(folder / "p.default" / "prefs.js");
  // Reads the whole prefs.js into a string to search it.
  const std::string written((std::istreambuf_iterator<char>(prefs)), {});
  // The signature preference is written for the identity found in the prefs, id1.
  EXPECT_NE(written.find("mail.identity.id1.htmlSigText"), std::string::npos);
  EXPECT_NE(written.find("cards.example"), std::string::npos) << "the card's server in the page";
}

// Without Outlook Express's settings only the page is written, and the manual instructions
// follow instead of the success notes.
TEST_F(MailWindowsTest, ExpressWithoutItsSettingsWritesThePageAndShowsTheManualNotes) {
  DeployedWalk();
  Page()->ProgramButton(1).click();
  Page()->ModifyClick();
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  window->ModifyClick();
  // value_or("") turns a page that was never written into an empty string, so the find below fails
  // instead of throwing.
  const std::string page = ReadProgramFile(form_->Signature().ExpressSignaturePath).value_or("");
  EXPECT_NE(page.find("https://cards.example/?bizcard=JOE"), std::string::npos);
  EXPECT_FALSE(form_->Deploy().emailSettingsModified);
  // The Modify caption stays text 311 here; after a complete set-up it is 312.
  EXPECT_EQ(Page()->ModifyButton().Caption(), TextOf(form_->Texts(), 311));
  // The notes come from the action timer, not at once; without the program's settings they are the
  // manual notes of the "other program" kind.
  RunActionTimer();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kOtherProgramNotes);
  ASSERT_NE(Shown<ModifyNotePanel>(), nullptr);
}

TEST_F(MailWindowsTest, ExpressSetUpMarksSettingsModifiedAndOpensItsNotes) {
  DeployedWalk();
  SeedOutlookExpress();
  Page()->ProgramButton(1).click();
  Page()->ModifyClick();
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  window->NameEdit().setText(QStringLiteral("Joe <Smith>"));
  // setText does not emit textEdited, which Qt only sends for edits made by hand, so the test
  // emits it to stand in for typing.
  window->NameEdit().textEdited(window->NameEdit().text());
  // Choosing the icon clears ShowCard and unchecks the card box, and the preview button's caption
  // changes to text 1599.
  window->ShowIconBox().click();
  EXPECT_FALSE(form_->Signature().ShowCard);
  EXPECT_FALSE(window->ShowCardBox().isChecked());
  EXPECT_EQ(window->PreviewButton().Caption(), TextOf(form_->Texts(), 1599));
  // Preview opens the icon address for the account through the shell, rather than the card
  // address.
  window->PreviewClick();
  EXPECT_EQ(shell_.requests.back(), "open https://cards.example/?icon=JOE");
  window->ModifyClick();

  // The page is written under the store root seeded from the registry store, c:\Store.
  const std::string page = ReadProgramFile("c:\\Store\\template.html").value_or("");
  EXPECT_NE(page.find("?icon=JOE"), std::string::npos);
  // The typed name appears in the page with its angle brackets escaped, followed by &#13.
  EXPECT_NE(page.find("Joe &lt;Smith&gt;&#13"), std::string::npos);
  // The set-up also switches Outlook Express to sending HTML mail, under the identity's Mail key.
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, kExpressKey + "\\Mail")
                .ReadInteger("Message Send HTML"),
            1);
  EXPECT_TRUE(form_->Deploy().emailSettingsModified);
  EXPECT_EQ(Page()->ModifyButton().Caption(), TextOf(form_->Texts(), 312));
  EXPECT_EQ(StepThree()->Button().Caption(), TextOf(form_->Texts(), 312));
  // The name and the icon choice are kept for the next run.
  EXPECT_EQ(form_->Settings().ReadSignatureName(), "Joe <Smith>");
  // The icon choice is saved along with the name, which is why ShowCard reads false again after
  // signing out.
  EXPECT_FALSE(form_->Settings().ReadShowCard());
  RunActionTimer();
  auto* notes = Shown<ModifyNotePanel>();
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->Pane().toPlainText().contains(QStringLiteral("Outlook Express")));
  // Outlook Express's notes have no Print button, unlike the web-mail notes.
  EXPECT_FALSE(notes->PrintButton().isVisibleTo(notes));
  // A modified page rests until another program is chosen.
  Page()->ModifyClick();
  // Once the settings are modified, Modify goes straight to the Express notes instead of opening
  // the settings window.
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kExpressNotes);
  // Signing out forgets it all.
  form_->Commands().SignOut();
  // Signing out clears the modified mark and the display name, while ShowCard comes back from the
  // stored choice.
  EXPECT_FALSE(form_->Deploy().emailSettingsModified);
  EXPECT_TRUE(form_->Signature().DisplayName.empty());
  EXPECT_FALSE(form_->Signature().ShowCard);  // from the stored choice
}

TEST_F(MailWindowsTest, ASignatureOnThisComputerIsWrittenOnlyWhenThePersonAgrees) {
  DeployedWalk("http://127.0.0.1:8617/");
  Page()->ProgramButton(1).click();
  Page()->ModifyClick();
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  // No answer is queued, and the fake dialogs answer No; the page is not written and the window
  // stays open.
  window->ModifyClick();  // no answer: No
  EXPECT_NE(LastMessage().find("http://127.0.0.1:8617/"), std::string::npos);
  EXPECT_FALSE(ProgramFileExists(form_->Signature().ExpressSignaturePath));
  EXPECT_EQ(Shown<ModifySettingsPanel>(), window);
  // After a queued Yes, the same click writes the page.
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  window->ModifyClick();
  EXPECT_TRUE(ProgramFileExists(form_->Signature().ExpressSignaturePath));
}

TEST_F(MailWindowsTest, TheFixedChangesCannotBeCleared) {
  DeployedWalk();
  form_->ShowPanel(PanelKind::kOutlookExpressSettings);
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  // Each fixed change is always made: clicking its box leaves it checked and shows text 1011
  // instead.
  for (int i = 0; i < ModifySettingsPanel::kFixedBoxes; ++i) {
    window->FixedBox(i).click();
    EXPECT_TRUE(window->FixedBox(i).isChecked());
    EXPECT_EQ(LastMessage(), form_->Texts().LookupText(1011));
  }
  // Exactly one message per box, so a click shows no second message.
  EXPECT_EQ(dialogs_.messages.size(), static_cast<std::size_t>(ModifySettingsPanel::kFixedBoxes));
}

TEST_F(MailWindowsTest, TheBannerSetUpAlwaysShowsTheCard) {
  DeployedWalk();
  // ShowCard is turned off first, to show that the banner set-up checks the card box without
  // changing that stored choice.
  form_->Signature().ShowCard = false;
  form_->Menus().bannerEmailItems[0]->trigger();
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->ShowCardBox().isChecked());
  // The icon box is disabled, so the banner set-up cannot switch to the icon.
  EXPECT_FALSE(window->ShowIconBox().isEnabled());
  EXPECT_FALSE(form_->Signature().ShowCard);
}

TEST_F(MailWindowsTest, OutlookTakesAnEditedDescriptionAsTheSignatureName) {
  DeployedWalk();
  // What is typed as the description, and the file name that Outlook's signature path ends up
  // with.
  const struct {
    const char* typed;
    const char* name;
  } cases[] = {{"My.Card", "Card_1.html"},
               {"  ", "Card_1.html"},
               {"a:b", "Card_1.html"},
               {"x/y", "Card_1.html"},
               {" Work card ", "Work card.html"}};
  // Names with a dot, a colon or a slash, or made only of spaces, keep the old name Card_1.html; "
  // Work card " is trimmed and becomes "Work card.html".
  for (const auto& c : cases) {
    // The path is reset on every row because a row that renames changes it for the next.
    form_->Signature().OutlookSignaturePath = "c:\\Sig\\Card_1.html";
    form_->ShowPanel(PanelKind::kOutlookSettings);
    ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
    ASSERT_NE(window, nullptr);
    // The description starts as the signature file's name without its extension.
    EXPECT_EQ(window->DescriptionEdit().text(), QStringLiteral("Card_1"));
    window->DescriptionEdit().setText(QString::fromUtf8(c.typed));
    // setText sends no textEdited signal, so it is emitted by hand as if typed.
    window->DescriptionEdit().textEdited(window->DescriptionEdit().text());
    window->ModifyClick();
    EXPECT_EQ(form_->Signature().OutlookSignaturePath, std::string("c:\\Sig\\") + c.name)
        << c.typed;
  }
}

// The page that cannot be written anywhere is reported with its path; no notes follow.
TEST_F(MailWindowsTest, AnOutlookPageThatCannotBeWrittenIsReported) {
  DeployedWalk();
  // q: cannot be written, so the set-up falls back to the same folder on drive c:.
  form_->Signature().OutlookSignaturePath = "q:\\Nowhere\\Card_1.html";
  form_->ShowPanel(PanelKind::kOutlookSettings);
  ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  // Drive c: takes the page when the drive named cannot: make that fail too.
  const std::filesystem::path fallback = ProgramHostPath("c:\\Nowhere");
  std::filesystem::create_directories(fallback.parent_path());
  { std::ofstream(fallback) << "a file where the folder should be"; }
  // No file is queued, so the one save dialog comes back cancelled.
  window->ModifyClick();  // the save dialog is cancelled
  EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
  // rfind(..., 0) == 0 checks that the message starts with text 2550 and a space, which the path
  // then follows.
  EXPECT_EQ(LastMessage().rfind(form_->Texts().LookupText(2550) + " ", 0), 0u) << LastMessage();
  // A failed set-up schedules no notes and leaves the settings unmarked.
  EXPECT_FALSE(popup_->ActionTimerRunning());
  EXPECT_FALSE(form_->Deploy().emailSettingsModified);
}

TEST(NoteTextTest, NotesAreJoinedFromTheirTexts) {
  TextTable texts;
  texts.LoadBuiltInTexts();
  // The parts are the signature, the server root and the card's name.
  const NoteParts parts{"<SIG>", "https://cards.example/", "Jo Smith"};
  const std::string modified = BuildNoteText(PanelKind::kOutlookNotes, texts, parts);
  // Outlook's notes begin with text 1091, the program name and text 1092, and never contain the
  // signature itself.
  EXPECT_EQ(modified.rfind(texts.LookupText(1091) + " Outlook " + texts.LookupText(1092), 0), 0u);
  EXPECT_NE(modified.find(" Outlook, " + texts.LookupText(1094) + "\n\n"), std::string::npos);
  EXPECT_TRUE(modified.ends_with(texts.LookupText(1098)));
  EXPECT_EQ(modified.find("<SIG>"), std::string::npos);
  const std::string other = BuildNoteText(PanelKind::kOtherProgramNotes, texts, parts);
  // The other-program notes give the card link, built from the root and the name as "?card=Jo
  // Smith" with a trailing space before the line break, then text 1088 and the signature after a
  // blank line.
  EXPECT_NE(other.find(texts.LookupText(1087) + " https://cards.example/?card=Jo Smith \n" +
                       texts.LookupText(1088) + "\n\n<SIG>"),
            std::string::npos);
  const std::string hotmail = BuildNoteText(PanelKind::kHotmailSettings, texts, parts);
  // Hotmail's notes put the signature between blank lines, followed by texts 1429 and 1430.
  EXPECT_NE(hotmail.find("\n\n<SIG>\n\n" + texts.LookupText(1429) + " " + texts.LookupText(1430)),
            std::string::npos);
  EXPECT_EQ(NoteProgramName(PanelKind::kYahooSettings, texts), "Yahoo");
  // The other-program notes have no program name, and a settings kind that is not a notes kind
  // gives no text at all.
  EXPECT_EQ(NoteProgramName(PanelKind::kOtherProgramNotes, texts), "");
  EXPECT_EQ(BuildNoteText(PanelKind::kOutlookSettings, texts, parts), "");
}

TEST_F(MailWindowsTest, WebMailNotesPutTheSignatureOnTheClipboardAndPrint) {
  DeployedWalk();
  form_->ShowPanel(PanelKind::kYahooSettings);
  auto* notes = Shown<ModifyNotePanel>();
  ASSERT_NE(notes, nullptr);
  // Opening the Yahoo notes puts the signature with the card link on the clipboard at once.
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("https://cards.example/?bizcard=JOE")));
  // The clipboard copy carries '\r' characters that the pane's plain text does not, so they are
  // removed before comparing.
  EXPECT_TRUE(notes->Pane().toPlainText().contains(QString(clipboard_.text).remove(u'\r')));
  ASSERT_TRUE(notes->PrintButton().isVisibleTo(notes));
  const std::string pdf = (root_ / "note.pdf").string();
  // The queued printer choice sends the first print to a PDF file under the test root.
  dialogs_.QueuePrinter(PrinterChoice{pdf, 1, 150});
  notes->PrintClick();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // The first 20 characters of text 2422 are kept in order to find them in the printed PDF later.
  const QString noteText = TextOf(form_->Texts(), 2422).left(20);
  // A cancelled print dialog prints nothing and says nothing.
  notes->PrintClick();
  // The second print asked for a printer, found none queued, and so counts as cancelled.
  EXPECT_EQ(dialogs_.printerRequests, 2);
  EXPECT_TRUE(dialogs_.messages.empty());
  notes->CloseClick();
  // The close only takes effect on the close timer, after which no panel is left.
  popup_->CloseTimerFired();
  EXPECT_EQ(popup_->CurrentPanel(), nullptr);

  // What the first print wrote, read back by poppler.
  if (!test::PopplerAvailable()) GTEST_SKIP() << test::kPopplerMissing;
  // The PDF checks come last and are skipped without poppler, so every check above still runs
  // either way.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  // Waits up to 60000 ms for pdfinfo to finish.
  ASSERT_TRUE(info.waitForFinished(60000));
  // The PDF's title is the program's name from the notes, Yahoo.
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression(QStringLiteral("Title: +Yahoo\\n"))));
  EXPECT_TRUE(test::PdfText(QString::fromStdString(pdf)).contains(noteText));
}

TEST_F(MailWindowsTest, CopySignatureForWebMailPutsTheLiveCardOnTheClipboard) {
  DeployedWalk();
  // Copy signature needs no chosen program; it works from the deployed card alone.
  Page()->CopyForWebMailClick();
  EXPECT_TRUE(
      clipboard_.html.contains(QStringLiteral("SRC=\"https://cards.example/?bizcard=JOE\"")));
  // The text part links the info address, while the HTML part shows the card image.
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("https://cards.example/?info=JOE")));
  // The signature alone, without the page around it that would push a pasted signature down.
  EXPECT_FALSE(clipboard_.html.contains(QStringLiteral("<HTML>")));
  // After copying, the description is replaced by text 3304.
  EXPECT_EQ(Page()->Description(), TextOf(form_->Texts(), 3304));
}

TEST_F(MailWindowsTest, ASignatureOnThisComputerIsCopiedOnlyWhenThePersonAgrees) {
  DeployedWalk("http://127.0.0.1:8617/");
  // Nothing is queued, so the question about this computer is answered No and the clipboard stays
  // empty in both parts.
  Page()->CopyForWebMailClick();  // no answer: No
  EXPECT_NE(LastMessage().find("http://127.0.0.1:8617/"), std::string::npos);
  EXPECT_TRUE(clipboard_.html.isEmpty());
  EXPECT_TRUE(clipboard_.text.isEmpty());
  // With Yes, the signature pointing at the local root is copied.
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  Page()->CopyForWebMailClick();
  EXPECT_TRUE(clipboard_.html.contains(QStringLiteral("http://127.0.0.1:8617/?bizcard=JOE")));
}

// The Hotmail and Yahoo notes put the signature on the clipboard as Copy signature does: after
// the same question when it points at this computer.
TEST_F(MailWindowsTest, WebMailNotesCopyASignatureOnThisComputerOnlyWhenThePersonAgrees) {
  DeployedWalk("http://127.0.0.1:8617/");
  for (const PanelKind kind : {PanelKind::kHotmailSettings, PanelKind::kYahooSettings}) {
    // Messages are cleared for each kind so that the count below covers only this kind's question.
    dialogs_.messages.clear();
    // The notes open even on No, but nothing is copied.
    form_->ShowPanel(kind);  // no answer: No
    ASSERT_NE(Shown<ModifyNotePanel>(), nullptr);
    // Exactly one question for each opening.
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(LastMessage().find("http://127.0.0.1:8617/"), std::string::npos);
    EXPECT_TRUE(clipboard_.text.isEmpty()) << KindNumber(kind);
    // Opening the same notes again with Yes copies the signature.
    dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
    form_->ShowPanel(kind);
    EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("http://127.0.0.1:8617/?bizcard=JOE")));
    // Cleared so that the next kind's No check starts from an empty clipboard.
    clipboard_.text.clear();
  }
}

TEST(SignatureShowsCardTest, AcceptsTheCardLinksOfTheAccountAtTheRoot) {
  const struct {
    const char* page;
    bool shows;
  } cases[] = {{"<img src=\"https://cards.example/?bizcard=JOE\">", true},
               {"<IMG SRC=\"HTTPS://CARDS.EXAMPLE/?ICON=joe\">", true},
               {"<a href=\"https://cards.example/?card=JOE\">", true},
               {"<a href=\"https://cards.example/?info=JOE\">", false},
               {"<img src=\"https://other.example/?bizcard=JOE\">", false},
               {"<img src=\"https://cards.example/?bizcard=ANN\">", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(SignatureShowsCard(c.page, "https://cards.example/", "joe"), c.shows) << c.page;
}

TEST_F(MailWindowsTest, TheTemplateEditorSavesTheEditedTextToTheSignatureFile) {
  DeployedWalk();
  // Choosing Outlook gives the page its template editor button; the path is set so the saved file
  // can be read back.
  Page()->ProgramButton(2).click();
  form_->Signature().OutlookSignaturePath = "c:\\Sig\\Card_1.html";
  Page()->EditTemplateClick();
  // The button stays dimmed while the editor is open and comes back once it saves.
  EXPECT_TRUE(Page()->EditTemplateButton().IsDimmed());
  auto* editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  // The popup's title is the signature file's name.
  EXPECT_EQ(popup_->windowTitle(), QStringLiteral("Card_1.html"));
  // A fresh page contains the card, so opening the editor asks nothing.
  EXPECT_TRUE(dialogs_.messages.empty());  // a fresh page shows the card
  // Save as is hidden for Outlook's template; it does show for Outlook Express.
  EXPECT_FALSE(editor->SaveAsButton().isVisibleTo(editor));
  // Appends a line with a non-ASCII letter, to see how it is stored.
  const QString edited = editor->Pane().toPlainText() + QStringLiteral("<P>Jo é</P>");
  editor->Pane().setPlainText(edited);
  editor->SaveClick();
  EXPECT_FALSE(Page()->EditTemplateButton().IsDimmed());
  const std::string file = ReadProgramFile("c:\\Sig\\Card_1.html").value_or("");
  // The file holds é as the single byte E9, not as its UTF-8 form.
  EXPECT_NE(file.find("<P>Jo \xE9</P>"), std::string::npos);
  // A .tirm companion is written beside the page, with the same name.
  EXPECT_TRUE(ProgramFileExists("c:\\Sig\\Card_1.tirm"));
  // The action timer reopens the editor, which then shows the saved text unchanged.
  RunActionTimer();
  editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Pane().toPlainText(), edited);

  // A text without the card asks; Yes starts again from the signature page.
  form_->Signature().OutlookSignatureText = "<P>no card</P>";
  // The stored text has no card, so opening the editor asks texts 1030 and 1031 joined by "\n\r";
  // the queued Yes replaces the text with a fresh page carrying the card.
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  form_->ShowPanel(PanelKind::kSignatureOutlook);
  editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(LastMessage(),
            form_->Texts().LookupText(1030) + "\n\r" + form_->Texts().LookupText(1031));
  EXPECT_TRUE(editor->Pane().toPlainText().contains(QStringLiteral("?bizcard=JOE")));
}

// Modify settings renders a fresh page; a signature the person wrote in the editor is replaced
// only when they say so, and the editor then holds what the mail program got.
TEST_F(MailWindowsTest, ASetUpAsksBeforeItReplacesAnEditedSignature) {
  DeployedWalk();
  Page()->ProgramButton(2).click();
  form_->Signature().OutlookSignaturePath = "c:\\Sig\\Card_1.html";
  Page()->EditTemplateClick();
  auto* editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  const QString edited = editor->Pane().toPlainText() + QStringLiteral("<P>mine</P>");
  editor->Pane().setPlainText(edited);
  editor->SaveClick();
  // The question that a set-up asks before it replaces a signature edited by hand.
  const std::string question = form_->Texts().LookupText(3540);
  // True while the signature file still holds the line added in the editor.
  auto fileHasMine = [] {
    return ReadProgramFile("c:\\Sig\\Card_1.html").value_or("").find("<P>mine</P>") !=
           std::string::npos;
  };
  // Queues the answer when there is one, opens Outlook's settings and clicks Modify; with nothing
  // queued this question is taken as Cancel.
  auto modify = [this](std::optional<DialogAnswer> answer) {
    if (answer) dialogs_.QueueMessageAnswer(*answer);
    form_->ShowPanel(PanelKind::kOutlookSettings);
    ModifySettingsPanel* window = Shown<ModifySettingsPanel>();
    ASSERT_NE(window, nullptr);
    window->ModifyClick();
  };

  // Cancel: nothing is set up.
  modify(std::nullopt);
  // The message starts with the question; after Cancel the file is unchanged and the settings
  // window stays open.
  EXPECT_EQ(LastMessage().rfind(question, 0), 0u) << LastMessage();
  EXPECT_TRUE(fileHasMine());
  EXPECT_NE(Shown<ModifySettingsPanel>(), nullptr);  // still open
  // No: the mail program keeps the edited signature, and the next set-up asks again.
  modify(DialogAnswer::kNo);
  // No keeps the edited file, and the stored signature text, shown as the editor shows it, is
  // still the edited text.
  EXPECT_TRUE(fileHasMine());
  EXPECT_EQ(ShownText(form_->Signature().OutlookSignatureText), edited);
  // Cleared so that the Yes run's question is the last message and the last check below sees only
  // new messages.
  dialogs_.messages.clear();
  // Yes: a fresh page, which the editor then shows; nothing is asked after that.
  modify(DialogAnswer::kYes);
  // Yes asks the same question and then writes a fresh page with the card and without the added
  // line.
  EXPECT_EQ(LastMessage().rfind(question, 0), 0u) << LastMessage();
  EXPECT_FALSE(fileHasMine());
  EXPECT_TRUE(form_->Signature().OutlookSignatureText.find("?bizcard=JOE") != std::string::npos);
  EXPECT_EQ(form_->Signature().OutlookSignatureText.find("<P>mine</P>"), std::string::npos);
  dialogs_.messages.clear();
  // The stored text is now the fresh page, so one more set-up asks nothing.
  modify(std::nullopt);
  EXPECT_TRUE(dialogs_.messages.empty()) << LastMessage();
}

TEST_F(MailWindowsTest, ExpressTemplateSaveAsMovesTheSignatureFile) {
  DeployedWalk();
  SeedOutlookExpress();
  form_->ShowPanel(PanelKind::kOutlookExpressSettings);
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  // The set-up writes the Express signature and its registry entry before the editor is opened on
  // it.
  Shown<ModifySettingsPanel>()->ModifyClick();
  form_->ShowPanel(PanelKind::kSignatureExpress);
  auto* editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  // The file chosen in the save dialog, in the test home's Documents folder.
  const std::string chosen = (root_ / "home" / "Documents" / "mine.html").string();
  dialogs_.QueueFile(chosen);
  editor->SaveAsClick();
  // Save as moves the signature to the chosen file and stores its new path.
  EXPECT_EQ(form_->Signature().ExpressSignaturePath, chosen);
  EXPECT_TRUE(std::filesystem::exists(chosen));
  // The program's own signature entry follows the file.
  bool named = false;
  // Every signature subkey is checked and one naming the new file is enough.
  const std::string signatures = kExpressKey + "\\signatures";
  for (const std::string& key : registry_.OpenKey(Hive::kCurrentUser, signatures).SubkeyNames())
    named |=
        registry_.OpenKey(Hive::kCurrentUser, signatures + "\\" + key).ReadString("file") == chosen;
  EXPECT_TRUE(named);
}

// Dialogs answer host paths in UTF-8 and the signature settings keep Windows-1252 program paths:
// a folder named "josé" is converted once on the way in and once on the way out, so the file,
// the settings and the registry all name the folder the person chose.
TEST_F(MailWindowsTest, AccentedPathsFromDialogsAreConvertedOnce) {
  DeployedWalk();
  SeedOutlookExpress();
  form_->ShowPanel(PanelKind::kOutlookExpressSettings);
  Shown<ModifySettingsPanel>()->ModifyClick();
  // The program path keeps é as the single byte E9, as the signature settings store it.
  form_->Signature().ExpressSignaturePath = "c:\\Jos\xE9\\template.html";
  form_->ShowPanel(PanelKind::kSignatureExpress);
  auto* editor = Shown<SignatureTemplatePanel>();
  ASSERT_NE(editor, nullptr);
  // The same folder name in UTF-8, as the host file system and the dialogs use it.
  const std::filesystem::path folder = root_ / "home" / "jos\xC3\xA9";
  std::filesystem::create_directories(folder);
  const std::string chosen = (folder / "mine.html").string();
  // The dialog answers with the UTF-8 host path of a file in that folder.
  dialogs_.QueueFile(chosen);
  editor->SaveAsClick();
  ASSERT_FALSE(dialogs_.fileRequests.empty());
  const FileDialogRequest& asked = dialogs_.fileRequests.back();
  // The dialog starts in the host form of the program folder, whose name ends in UTF-8, with the
  // old file name offered.
  EXPECT_EQ(asked.initialFolder, ProgramHostPath("c:\\Jos\xE9").string());
  EXPECT_TRUE(asked.initialFolder.ends_with("/Jos\xC3\xA9")) << asked.initialFolder;
  EXPECT_EQ(asked.fileName, "template.html");
  // The stored path is the chosen host path with the folder name back in the single-byte form.
  const std::string stored = (root_ / "home").string() + "/jos\xE9/mine.html";
  EXPECT_EQ(form_->Signature().ExpressSignaturePath, stored);
  EXPECT_TRUE(std::filesystem::exists(chosen));
  // No folder exists under the name that a second conversion would give, so the name was converted
  // only once.
  EXPECT_FALSE(std::filesystem::exists(root_ / "home" / "jos\xC3\x83\xC2\xA9"));
  // The registry entry names the stored, single-byte form of the path.
  bool named = false;
  const std::string signatures = kExpressKey + "\\signatures";
  for (const std::string& key : registry_.OpenKey(Hive::kCurrentUser, signatures).SubkeyNames())
    named |=
        registry_.OpenKey(Hive::kCurrentUser, signatures + "\\" + key).ReadString("file") == stored;
  EXPECT_TRUE(named);

  // Outlook's last save dialog: the page, its companions and the signature's name in Outlook.
  registry_.CreateKey(Hive::kCurrentUser, "Software\\Microsoft\\Office\\10.0");
  // Drive q: fails and the c: fallback is blocked by a file again, so Outlook's set-up must ask
  // where to save the page.
  form_->Signature().OutlookSignaturePath = "q:\\Nowhere\\Card_1.html";
  const std::filesystem::path fallback = ProgramHostPath("c:\\Nowhere");
  std::filesystem::create_directories(fallback.parent_path());
  { std::ofstream(fallback) << "a file where the folder should be"; }
  // Outlook's window opens for the settings key just created.
  form_->ShowPanel(PanelKind::kOutlookSettings);
  // A page name that also carries é, answered in UTF-8.
  const std::string page = (folder / "Jos\xC3\xA9 card.html").string();
  dialogs_.QueueFile(page);
  Shown<ModifySettingsPanel>()->ModifyClick();
  // The stored Outlook path is converted like the Express one, both in the folder and in the file
  // name.
  EXPECT_EQ(form_->Signature().OutlookSignaturePath,
            (root_ / "home").string() + "/jos\xE9/Jos\xE9 card.html");
  EXPECT_TRUE(std::filesystem::exists(page));
  // The .tirm companion follows the page into the chosen folder.
  EXPECT_TRUE(std::filesystem::exists(folder / "Jos\xC3\xA9 card.tirm"));
  // Outlook's signature name is the page name without its extension, in the single-byte form.
  EXPECT_EQ(
      registry_
          .OpenKey(Hive::kCurrentUser, "Software\\Microsoft\\Office\\10.0\\Common\\MailSettings")
          .ReadString("NewSignature"),
      "Jos\xE9 card");
}

// "-settings 40 name": the Outlook window for that account; closing it ends the program.
TEST_F(MailWindowsTest, ASettingsRunShowsTheWindowAndEndsWithIt) {
  // The name "john doe" becomes the session name JOHNDOE, in upper case and without the space.
  StartWithClipboard({"-settings", "40 john doe"});
  // The command line takes effect only when ActOnCommandLine runs, not while the window is built.
  form_->Startup().ActOnCommandLine();
  auto* window = Shown<ModifySettingsPanel>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Kind(), PanelKind::kOutlookSettings);
  EXPECT_EQ(form_->Session().Name(), "JOHNDOE");
  // Cancel, followed by the close timer, ends the program exactly once through the counted
  // terminate.
  window->CancelClick();
  popup_->CloseTimerFired();
  EXPECT_EQ(terminations_, 1);
}

TEST_F(MailWindowsTest, TheAccountStateResetFindsTheProgramTheAddressBookPrefers) {
  StartWithClipboard();
  // The address book key preferring Outlook makes the reset choose Outlook even though no program
  // was set before.
  registry_.CreateKey(Hive::kCurrentUser, "Software\\Microsoft\\Wab\\Wab4")
      .WriteInteger("UseOutlook", 1);
  EXPECT_EQ(form_->Signature().Program, MailProgram::kNone);
  form_->Commands().ResetAccountState();
  EXPECT_EQ(form_->Signature().Program, MailProgram::kOutlook);
  // The reset also gives Outlook a default signature path ending in Card_1.html.
  EXPECT_TRUE(form_->Signature().OutlookSignaturePath.ends_with("Card_1.html"));
}

TEST_F(MailWindowsTest, TheAccountStateResetRemembersThePasswordAgain) {
  StartWithClipboard();
  ASSERT_NE(form_->Online(), nullptr);
  // Remembering the password is first turned off, so the reset has something to turn back on.
  form_->Online()->SetRememberPassword(false);  // the last sign-in chose not to remember
  form_->Commands().ResetAccountState();
  EXPECT_TRUE(form_->Online()->RememberPassword());
}

}  // namespace
}  // namespace quelda
