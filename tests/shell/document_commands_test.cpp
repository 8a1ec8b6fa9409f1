/*
 * Drives the main window's file commands through the MainWindowTest fixture, where dialogs_ hands
 * out queued files and answers in order and records every file request and message shown. Cards,
 * banners and templates reach the window through File > Open, the reopen list and command lines
 * handed over by a second start, and each test then checks the document's content, current file,
 * modified state, window title and menus. Failed opens and saves must leave the card, its file and
 * its state as they were and show one error. TemplateCommandsTest adds template files built in the
 * test folder to check applying, opening and saving designs.
 */
#include <QAction>
#include <fstream>
#include <functional>
#include <vector>

#include "document/object_ids.h"
#include "qt_support/main_window_fixture.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {
namespace {

class DocumentCommandsTest : public MainWindowTest {
 protected:
  // After the fixture's own set-up, each test starts the window with no command line; tests that
  // need options call Start again.
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  // An edit as the canvas makes it.
  void Edit(const std::string& line = "Edited") {
    // Together with SetDocumentState(true, true), this marks the document changed, which enables
    // Save and raises the save question on the next open or new.
    form_->Info().SetObject(1, line);
    form_->Documents().SetDocumentState(true, true);
  }
  // The newest shown message; callers read it only after a message was recorded.
  const MessageRequest& LastMessage() const { return dialogs_.messages.back(); }

  // The ways a file reaches the window to be opened as a card: File > Open, the reopen list and a
  // second start handing it over.
  struct OpenPath {
    // Printed with each failure so the paths can be told apart.
    const char* name;
    std::function<void()> open;
  };
  std::vector<OpenPath> CardOpenPaths(const std::string& file) {
    return {
        {"open",
         [this, file] {
           dialogs_.QueueFile(file);
           form_->Commands().Open();
         }},
        {"reopen",
         [this, file] {
           form_->Documents().AddToReopenList(file);
           // The entry added last takes slot 1, as the reopen test below shows.
           form_->Documents().ReopenFile(1);
         }},
        {"handed-over card",
         [this, file] {
           // A hand-over is acted on only after its delay elapses and the start-up code reads the
           // command line it left.
           form_->HandOver().Receive({"[open(\"" + file + "\")]"});
           form_->HandOver().DelayElapsed();
           form_->Startup().ActOnCommandLine();
         }},
    };
  }
};

TEST_F(DocumentCommandsTest, OpenAskedTheRightDialogAndATrailingBlankAdExtensionMakesABanner) {
  // The upper-case extension with a trailing blank must still be taken as a banner file.
  const std::string banner = MakeCard("Sale.AD ");
  dialogs_.QueueFile(banner);
  form_->Commands().Open();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  const FileDialogRequest& request = dialogs_.fileRequests[0];
  EXPECT_EQ(request.filter,
            "All files (*.*)|*.*|Card files (*.ac)|*.ac|Banner-Ad files (*.ad)|*.ad|Template "
            "files (*.at)|*.at");
  // Before anything is open, the dialog offers card files, filter 2, with extension ac.
  EXPECT_EQ(request.filterIndex, 2);
  EXPECT_EQ(request.defaultExtension, "ac");
  EXPECT_EQ(form_->Document().Kind(), kBannerDocument);
  EXPECT_EQ(Title(), "Business Card Banner - File Sale");
  // Opening a file moves the document folder to that file's folder, with a trailing slash.
  EXPECT_EQ(form_->EditorSettings().documentFolder, root_.string() + "/");

  // The next open dialog starts in that folder with the banner defaults.
  form_->Commands().Open();
  // After a banner, the next dialog defaults to banner files, filter 3.
  EXPECT_EQ(dialogs_.fileRequests[1].defaultExtension, "ad");
  EXPECT_EQ(dialogs_.fileRequests[1].filterIndex, 3);
  EXPECT_EQ(dialogs_.fileRequests[1].initialFolder, root_.string() + "/");
}

TEST_F(DocumentCommandsTest, TemplateOpenedAsADocumentIsACardNamedAfterTheFile) {
  dialogs_.QueueFile(MakeCard("Design.at", "From template"));
  form_->Commands().Open();
  EXPECT_EQ(form_->Document().Kind(), kCardDocument);
  // A template opened with Open becomes an ordinary card whose title takes the file name without
  // its extension.
  EXPECT_EQ(Title(), "Zindral - File Design");
  EXPECT_EQ(form_->Info().FindObject(1)->text, "From template");
}

// "No" only answers the question: with no file chosen the edited card stays, under its name.
TEST_F(DocumentCommandsTest, NoThenCancellingTheOpenDialogKeepsTheEditedCard) {
  dialogs_.QueueFile(MakeCard("Old.ac"));
  form_->Commands().Open();
  Edit();
  const std::string edited = form_->Info().FindObject(1)->text;
  // No answers the save question, then the nullopt file cancels the open dialog.
  dialogs_.QueueMessageAnswer(DialogAnswer::kNo);
  dialogs_.QueueFile(std::nullopt);
  form_->Commands().Open();
  EXPECT_EQ(Title(), "Zindral - File Old");
  EXPECT_EQ(form_->Info().FindObject(1)->text, edited);
  EXPECT_TRUE(form_->Document().Modified());
  // The queued answer was consumed, so the question was really asked.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(DocumentCommandsTest, PromptTextAndButtons) {
  Edit();
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  // Cancel on the question makes ConfirmDiscard return false and leaves the edit in place.
  EXPECT_FALSE(form_->Documents().ConfirmDiscard());
  EXPECT_EQ(LastMessage().kind, MessageKind::kWarning);
  EXPECT_EQ(LastMessage().buttons, MessageButtons::kYesNoCancel);
  EXPECT_EQ(LastMessage().text,
            "Do you want to save changes?\n\r\n\rYou can save the design of your card in your "
            "computer.\n\rYou will be able to open the file later to make further changes.");
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(DocumentCommandsTest, YesOnANeverSavedDocumentOpensSaveAsAndItsCancelCancelsTheCommand) {
  Edit("Keep me");
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  dialogs_.QueueFile(std::nullopt);
  // Yes on a card that has no file yet needs a name, so the Save As dialog comes; cancelling it
  // stops NewBlank too.
  form_->Commands().NewBlank();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  const FileDialogRequest& saveAs = dialogs_.fileRequests[0];
  EXPECT_EQ(saveAs.mode, FileDialogRequest::Mode::kSave);
  EXPECT_EQ(saveAs.title, "Save As...");
  EXPECT_EQ(saveAs.filter, "All files (*.*)|*.*|Card files (*.ac)|*.ac");
  EXPECT_EQ(saveAs.filterIndex, 2);
  EXPECT_TRUE(saveAs.options.overwritePrompt);
  EXPECT_TRUE(saveAs.options.pathMustExist);
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Keep me");
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(DocumentCommandsTest, YesSavesThenStartsTheNewDocument) {
  Edit("Saved line");
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  // Given without an extension, the file is written as Mine.ac and then enters the reopen list at
  // slot 1.
  dialogs_.QueueFile((root_ / "Mine").string());
  form_->Commands().NewBlank();
  const std::string saved = (root_ / "Mine.ac").string();
  CardDocument reread;
  ASSERT_TRUE(reread.OpenDocumentFile(saved, false));
  EXPECT_EQ(reread.FindObject(1)->text, "Saved line");
  // Only after the save does the new blank card replace the edited one.
  EXPECT_EQ(form_->Info().FindObject(1)->text, "");
  EXPECT_EQ(Title(), "Zindral");
  EXPECT_EQ(form_->Document().Reopen().Slot(1), saved);
}

TEST_F(DocumentCommandsTest, SaveOnADeletedFileOpensSaveAs) {
  const std::string card = MakeCard("Gone.ac");
  dialogs_.QueueFile(card);
  form_->Commands().Open();
  Edit();
  // The current file vanishes after opening, so Save cannot write in place and asks for a name,
  // which is the second file request.
  std::filesystem::remove(card);
  form_->Documents().Save();
  ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
  EXPECT_EQ(dialogs_.fileRequests[1].mode, FileDialogRequest::Mode::kSave);
}

TEST_F(DocumentCommandsTest, AFailedSaveIsReportedAndTheDocumentStaysModified) {
  Edit("Unsaved");
  // The folder does not exist, so the write fails.
  const std::string unwritable = (root_ / "no-such-folder" / "x.ac").string();
  dialogs_.QueueFile(unwritable);
  EXPECT_FALSE(form_->Documents().SaveAs());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(LastMessage().kind, MessageKind::kError);
  EXPECT_EQ(LastMessage().buttons, MessageButtons::kCancel);
  // rfind at position 0 checks that the message starts with the save-failed text.
  EXPECT_EQ(LastMessage().text.rfind(form_->Texts().LookupText(kTextSaveFailed), 0), 0u);
  EXPECT_TRUE(form_->Document().Modified());
  EXPECT_TRUE(form_->Document().CurrentFile().empty());

  // Through the prompt: Yes with a failing save discards nothing and the command stops.
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  dialogs_.QueueFile(unwritable);
  // Close asks, Yes tries Save As into the same missing folder, and when that fails Close stops
  // and keeps the card.
  form_->Documents().Close();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Unsaved");
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(DocumentCommandsTest, AnUnreadableFileShowsTheOpenErrorWithOnlyCancel) {
  const std::string broken = (root_ / "broken.ac").string();
  std::ofstream(broken) << "not a card";
  dialogs_.QueueFile(broken);
  form_->Commands().Open();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(LastMessage().text, "Unable to open the file. Either a wrong type or a damaged file.");
  EXPECT_EQ(LastMessage().buttons, MessageButtons::kCancel);
  // The window title stays that of the blank card, so nothing of the broken file was taken.
  EXPECT_EQ(Title(), "Zindral");
}

// Every way of opening a file reads it into a fresh document first: a file that cannot be read
// leaves the open card, its name and its state as they were, and is reported.
// Answering the save question never empties the card: after "No" (or a "Yes" that saved) a file
// that fails to open leaves the changed card on screen under its own name, and saving it again
// writes the person's card, not an empty one, over their file.
TEST_F(DocumentCommandsTest, AFailedOpenAfterTheSaveQuestionKeepsTheChangedCardAndItsFile) {
  const std::string broken = (root_ / "broken.ac").string();
  std::ofstream(broken) << "not a card";
  const std::vector<OpenPath> paths = CardOpenPaths(broken);
  for (const DialogAnswer answer : {DialogAnswer::kNo, DialogAnswer::kYes}) {
    for (const auto& c : paths) {
      const std::string name =
          std::string(c.name) + (answer == DialogAnswer::kNo ? " / No" : " / Yes");
      // Every round rewrites Mine.ac and opens it, so each path starts from the same unmodified
      // card.
      const std::string card = MakeCard("Mine.ac", "Mine");
      dialogs_.QueueFile(card);
      form_->Commands().Open();
      ASSERT_EQ(form_->Document().CurrentFile(), card) << name;
      form_->Document().SetObject(1, "Mine, changed");
      form_->Services().SetDocumentState(true, true);
      ASSERT_TRUE(form_->Document().Modified()) << name;

      dialogs_.messages.clear();
      dialogs_.QueueMessageAnswer(answer);
      c.open();
      ASSERT_NE(form_->Info().FindObject(1), nullptr) << name;
      EXPECT_EQ(form_->Info().FindObject(1)->text, "Mine, changed") << name;
      EXPECT_EQ(form_->Document().CurrentFile(), card) << name;
      // After No the card stays modified; after Yes the save cleared the flag before the open
      // failed.
      EXPECT_EQ(form_->Document().Modified(), answer == DialogAnswer::kNo) << name;

      // Save writes to the still-current Mine.ac, and reading it back must give the changed text,
      // not an empty card.
      ASSERT_TRUE(form_->Documents().Save()) << name;
      CardDocument saved;
      ASSERT_TRUE(saved.OpenDocumentFile(card, false)) << name;
      ASSERT_NE(saved.FindObject(1), nullptr) << name;
      EXPECT_EQ(saved.FindObject(1)->text, "Mine, changed") << name;
    }
  }
}

TEST_F(DocumentCommandsTest, AFailedOpenOnAnyPathKeepsTheCurrentCard) {
  // The broken file ends in .at, so it also serves the handed-over template path added below.
  const std::string broken = (root_ / "broken.at").string();
  std::ofstream(broken) << "not a card";
  const std::string card = MakeCard("Mine.ac", "Mine");
  std::vector<OpenPath> cases = CardOpenPaths(broken);
  cases.push_back({"handed-over template", [&] {
                     form_->HandOver().Receive({"[template(\"" + broken + "\")]"});
                     form_->HandOver().DelayElapsed();
                     form_->Startup().ActOnCommandLine();
                   }});
  for (const auto& c : cases) {
    dialogs_.QueueFile(card);
    // The card is reopened unmodified each round, so no save question is asked and the one
    // expected message is the error.
    form_->Commands().Open();
    ASSERT_EQ(form_->Document().CurrentFile(), card) << c.name;
    dialogs_.messages.clear();
    c.open();
    ASSERT_NE(form_->Info().FindObject(1), nullptr) << c.name;
    EXPECT_EQ(form_->Info().FindObject(1)->text, "Mine") << c.name;
    EXPECT_EQ(form_->Document().CurrentFile(), card) << c.name;
    EXPECT_FALSE(form_->Document().Modified()) << c.name;
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.name;
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError) << c.name;
  }
}

TEST_F(DocumentCommandsTest, AFailedOpenAtStartUpIsReportedAndLeavesANewCard) {
  const std::string broken = (root_ / "broken.at").string();
  std::ofstream(broken) << "not a card";
  for (const char* option : {"-open", "-template"}) {
    // Restarts the window with the option on its command line, then acts on it as a start would.
    Start({option, broken});
    dialogs_.messages.clear();
    form_->Startup().ActOnCommandLine();
    ASSERT_NE(form_->Info().FindObject(1), nullptr) << option;
    // What remains is a new card: no file, not modified, and one message reporting the failure.
    EXPECT_EQ(form_->Document().CurrentFile(), "") << option;
    EXPECT_FALSE(form_->Document().Modified()) << option;
    EXPECT_EQ(dialogs_.messages.size(), 1u) << option;
  }
}

TEST_F(DocumentCommandsTest, ReopenOpensExistingEntriesAndKeepsMissingOnes) {
  const std::string first = MakeCard("First.ac", "First");
  const std::string second = MakeCard("Second.ad", "Second");
  form_->Documents().AddToReopenList(first);
  form_->Documents().AddToReopenList(second);
  // Added last, the missing file holds slot 1 and pushes the banner to slot 2.
  form_->Documents().AddToReopenList((root_ / "Missing.ac").string());
  form_->Documents().ReopenFile(1);
  // Reopening a missing file opens nothing and keeps its entry in the list.
  EXPECT_EQ(form_->Document().CurrentFile(), "");
  EXPECT_EQ(form_->Document().Reopen().Slot(1), (root_ / "Missing.ac").string());
  form_->Documents().ReopenFile(2);
  EXPECT_EQ(form_->Document().Kind(), kBannerDocument);
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Second");
  // Reopen neither reorders the list nor moves the document folder.
  EXPECT_EQ(form_->Document().Reopen().Slot(2), second);
  EXPECT_EQ(form_->EditorSettings().documentFolder, "\\My Documents\\");
}

TEST_F(DocumentCommandsTest, MenusFollowTheDocumentState) {
  const MainMenus& m = form_->Menus();
  // A fresh window has nothing to save or export and no background to clear.
  EXPECT_FALSE(m.save->isEnabled());
  EXPECT_FALSE(m.saveAs->isEnabled());
  EXPECT_FALSE(m.exportCard->isEnabled());
  EXPECT_FALSE(m.backgroundClear->isEnabled());
  Edit();
  EXPECT_TRUE(m.save->isEnabled());
  EXPECT_TRUE(m.close->isEnabled());
  EXPECT_TRUE(m.exportCard->isEnabled());
  // Unmodified again, Save turns off while Export stays on.
  form_->Documents().SetDocumentState(false, false);
  EXPECT_FALSE(m.save->isEnabled());
  EXPECT_TRUE(m.exportCard->isEnabled());

  Picture picture;
  picture.bitmap = Bitmap(4, 4, 0xFFFFFF);
  // Object 899 with a picture is what the Clear Background item waits for; after OK it is removed,
  // and the resize and new-background items turn off.
  form_->Info().SetObject(899, "/x/back.bmp", &picture);
  form_->Documents().SetDocumentState(true, true);
  EXPECT_TRUE(m.backgroundClear->isEnabled());
  dialogs_.QueueMessageAnswer(DialogAnswer::kOk);
  form_->Documents().ClearBackground();
  EXPECT_EQ(form_->Info().FindObject(899), nullptr);
  EXPECT_FALSE(m.backgroundResize->isEnabled());
  EXPECT_FALSE(m.newBackground->isEnabled());
}

// Clearing the background is an edit like any other: the card is modified, and Undo brings the
// background (and its full-size copy) back. Cancelled, nothing changes.
TEST_F(DocumentCommandsTest, ClearingTheBackgroundIsOneUndoableStep) {
  const MainMenus& m = form_->Menus();
  Picture picture;
  picture.bitmap = Bitmap(4, 4, 0xFFFFFF);
  form_->Info().SetObject(899, "/x/back.bmp", &picture);
  form_->Info().SetObject(906, "/x/full.bmp", &picture);
  // The undo history and modified flag are reset so that the set-up itself is not what Undo or
  // Save would show.
  form_->Document().ClearUndo();
  form_->Documents().SetDocumentState(false, false);

  // Cancel on the confirmation leaves the picture, the modified flag and the empty undo history
  // alone.
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  form_->Documents().ClearBackground();
  EXPECT_NE(form_->Info().FindObject(899), nullptr);
  EXPECT_FALSE(form_->Document().Modified());
  EXPECT_FALSE(m.undo->isEnabled());

  dialogs_.QueueMessageAnswer(DialogAnswer::kOk);
  form_->Documents().ClearBackground();
  EXPECT_EQ(form_->Info().FindObject(899), nullptr);
  // Objects 899 and 906 both go in the one step, and Undo brings both back.
  EXPECT_EQ(form_->Info().FindObject(906), nullptr);
  EXPECT_TRUE(form_->Document().Modified());
  EXPECT_TRUE(m.save->isEnabled());
  EXPECT_EQ(form_->Document().History().UndoName(), "Clear Background");
  EXPECT_EQ(m.undo->text(), QStringLiteral("Undo Clear Background"));

  ASSERT_TRUE(form_->Document().Undo());
  EXPECT_NE(form_->Info().FindObject(899), nullptr);
  EXPECT_NE(form_->Info().FindObject(906), nullptr);
}

TEST_F(DocumentCommandsTest, ResizeBackgroundTakesTheFullSizeCopyAndOpensItInInsertPicture) {
  form_->Documents().ResizeBackground();
  // Without object 906 there is nothing to resize, and no panel is shown.
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);
  Picture picture;
  picture.bitmap = Bitmap(7, 5, 0x00FF00);
  form_->Info().SetObject(906, "/x/full.bmp", &picture);
  form_->Documents().ResizeBackground();
  // The full-size picture becomes the picture source (its width 7), and its path goes into reopen
  // slot 0 before the resize panel opens.
  EXPECT_EQ(form_->PictureSource().Width(), 7);
  EXPECT_EQ(form_->Document().Reopen().Slot(0), "/x/full.bmp");
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kResizeBackground);
}

TEST_F(DocumentCommandsTest, NewBannerShowsTheHelpNoteOnlyTheFirstTime) {
  EXPECT_TRUE(form_->Preferences().bannerHelpPending);
  form_->Commands().NewBanner();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kBannerHelp);
  // Showing the note clears bannerHelpPending, so the second NewBanner shows nothing.
  EXPECT_FALSE(form_->Preferences().bannerHelpPending);
  popup_->ShowPanel(PanelKind::kNone);
  form_->Commands().NewBanner();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// A template as the service hands them out: a design with somebody else's layout, a background
// colour of its own and a size mode.
class TemplateCommandsTest : public DocumentCommandsTest {
 protected:
  // The design's own colour, so tests can tell whether the template's colours reached the card.
  static constexpr std::uint32_t kDesignColour = 0x123456;

  // Builds a design with the default layout, the marked colour, a card geometry, a size mode and
  // object 7 placed at top 77, and saves it with the same flag that template reads pass to
  // OpenDocumentFile.
  std::string MakeTemplate(const std::string& name, const char* sizeMode = "1603") {
    CardDocument design;
    design.BuildDefaultLayout();
    design.SetBackgroundColour(kDesignColour);
    design.SetObject(object_id::kCardGeometry, "20,30,400,250");
    design.SetObject(object_id::kSizeMode, sizeMode);
    design.SetObject(7, "Designer's company")->top = 77;
    const std::string path = (root_ / name).string();
    EXPECT_TRUE(design.SaveDocumentFile(path, true));
    return path;
  }

  // The two ways a template reaches the card: a hand-over (shell or second start) and the
  // template open dialog.
  std::vector<OpenPath> TemplatePaths(const std::string& file) {
    return {
        {"handed-over template",
         [this, file] {
           form_->HandOver().Receive({"[template(\"" + file + "\")]"});
           form_->HandOver().DelayElapsed();
           form_->Startup().ActOnCommandLine();
         }},
        {"template open dialog",
         [this, file] {
           dialogs_.QueueFile(file);
           form_->Commands().OpenTemplate();
         }},
    };
  }

  void OpenCardWithCompany() {
    // Clears the modified flag left by the previous round, so this Open asks no save question.
    form_->Documents().SetDocumentState(false, false);
    dialogs_.QueueFile(MakeCard("Mine.ac", "Mine"));
    form_->Commands().Open();
    // Object 7 gets the person's text, which a template must keep while moving it to the
    // template's own position.
    form_->Info().SetInfo(7, "Smith & Sons");
    Edit("Mine, changed");
    dialogs_.messages.clear();
  }
};

TEST_F(TemplateCommandsTest, UnsavedChangesAreAskedAboutAndCancelKeepsTheCard) {
  const std::string design = MakeTemplate("Design.at");
  for (const auto& c : TemplatePaths(design)) {
    OpenCardWithCompany();
    const std::uint32_t colour = form_->Info().GetBackgroundColour();
    dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
    c.open();
    // Cancel answers the one yes/no/cancel question, and nothing of the design reaches the card.
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.name;
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNoCancel) << c.name;
    EXPECT_EQ(form_->Info().GetBackgroundColour(), colour) << c.name;
    EXPECT_EQ(form_->Info().FindObject(1)->text, "Mine, changed") << c.name;
    EXPECT_TRUE(dialogs_.AllAnswersUsed()) << c.name;
  }
}

TEST_F(TemplateCommandsTest, AppliedTemplateKeepsTheInformationAndMarksTheCardModified) {
  const std::string design = MakeTemplate("Design.at");
  for (DialogAnswer answer : {DialogAnswer::kNo, DialogAnswer::kYes}) {
    for (const auto& c : TemplatePaths(design)) {
      const std::string name =
          std::string(c.name) + (answer == DialogAnswer::kYes ? " yes" : " no");
      OpenCardWithCompany();
      dialogs_.QueueMessageAnswer(answer);
      c.open();
      EXPECT_TRUE(dialogs_.AllAnswersUsed()) << name;
      EXPECT_EQ(form_->Info().GetBackgroundColour(), kDesignColour) << name;
      ASSERT_NE(form_->Info().FindObject(7), nullptr) << name;
      // The text of object 7 is the card's, while its top of 77 and the card geometry come from
      // the template.
      EXPECT_EQ(form_->Info().FindObject(7)->text, "Smith & Sons") << name;
      EXPECT_EQ(form_->Info().FindObject(7)->top, 77) << name;
      EXPECT_EQ(form_->Info().FindObject(object_id::kCardGeometry)->text, "20,30,400,250") << name;
      // The card file stays the current file; the card now differs from it.
      EXPECT_EQ(form_->Document().CurrentFile(), (root_ / "Mine.ac").string()) << name;
      EXPECT_TRUE(form_->Document().Modified()) << name;
      EXPECT_TRUE(form_->Menus().save->isEnabled()) << name;
      EXPECT_EQ(form_->Document().Kind(), kCardDocument) << name;
      // "Yes" saved the edited card before its design was replaced.
      CardDocument saved;
      ASSERT_TRUE(saved.OpenDocumentFile((root_ / "Mine.ac").string(), false)) << name;
      // The saved file holds the edited text only after Yes; after No it still holds the text
      // MakeCard wrote.
      EXPECT_EQ(saved.FindObject(1)->text, answer == DialogAnswer::kYes ? "Mine, changed" : "Mine")
          << name;
    }
  }
}

TEST_F(TemplateCommandsTest, ADamagedTemplateLeavesTheCardUntouchedAndSaysSo) {
  const std::string good = MakeTemplate("Good.at");
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string damaged = (root_ / "Damaged.at").string();
  // The template without its last six bytes cannot be read.
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() - 6);
  for (const auto& c : TemplatePaths(damaged)) {
    OpenCardWithCompany();
    // Saved first, so the file on disk matches the card and the byte comparison below shows that
    // nothing changed.
    form_->Documents().Save();
    CardDocument before;
    ASSERT_TRUE(before.OpenDocumentFile((root_ / "Mine.ac").string(), false)) << c.name;
    c.open();
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.name;
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError) << c.name;
    EXPECT_EQ(dialogs_.messages[0].text.rfind(form_->Texts().LookupText(kTextOpenFailed), 0), 0u)
        << c.name;
    EXPECT_EQ(form_->Info().WriteDocument(false), before.WriteDocument(false)) << c.name;
    EXPECT_FALSE(form_->Document().Modified()) << c.name;
  }
}

TEST_F(TemplateCommandsTest, AVariableSizeTemplateTakesWhereTheCanvasShowsTheCard) {
  // Placement is left, top, right, bottom: 314 - 14 = 300 wide and 192 - 12 = 180 high becomes the
  // geometry 14,12,300,180 under size mode 1601.
  form_->Services().SetCardPlacement({14, 12, 314, 192});
  dialogs_.QueueFile(MakeTemplate("Variable.at", "1601"));
  form_->Commands().OpenTemplate();
  EXPECT_EQ(form_->Info().FindObject(object_id::kCardGeometry)->text, "14,12,300,180");
}

TEST_F(TemplateCommandsTest, TheTemplateOpenDialogStartsInTheTemplateFolderAndRemembersIt) {
  std::filesystem::create_directories(root_ / "designs");
  const std::string design = MakeTemplate("designs/Design.at");
  // Set without a trailing slash; after the dialog it is stored with one.
  form_->EditorSettings().templateFolder = (root_ / "designs").string();
  dialogs_.QueueFile(design);
  form_->Commands().OpenTemplate();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  const FileDialogRequest& request = dialogs_.fileRequests[0];
  EXPECT_EQ(request.filter, "All files (*.*)|*.*|Template files (*.at)|*.at");
  EXPECT_EQ(request.filterIndex, 2);
  EXPECT_EQ(request.initialFolder, (root_ / "designs").string());
  EXPECT_EQ(form_->EditorSettings().templateFolder, (root_ / "designs").string() + "/");
  EXPECT_EQ(form_->Info().GetBackgroundColour(), kDesignColour);
}

// Template > Save As writes the card's design as a template file, chosen in a dialog for template
// files that starts in the document folder; the card's own file and state stay as they were.
TEST_F(TemplateCommandsTest, SaveAsWritesTheDesignWithoutThePersonsText) {
  OpenCardWithCompany();
  dialogs_.fileRequests.clear();
  // The size mode is set on the card so the written template can be checked for it.
  form_->Document().SetObject(object_id::kSizeMode, "1602");
  const std::string cardFile = form_->Document().CurrentFile();
  std::filesystem::create_directories(root_ / "designs");
  form_->EditorSettings().documentFolder = (root_ / "designs").string();
  const std::string chosen = (root_ / "designs" / "Mine.at").string();
  dialogs_.QueueFile(chosen);
  ASSERT_TRUE(form_->Documents().SaveTemplateAs());
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  const FileDialogRequest& request = dialogs_.fileRequests[0];
  EXPECT_EQ(request.mode, FileDialogRequest::Mode::kSave);
  EXPECT_EQ(request.filter, "All files (*.*)|*.*|Template files (*.at)|*.at");
  EXPECT_EQ(request.filterIndex, 2);
  EXPECT_EQ(request.defaultExtension, "at");
  EXPECT_EQ(request.initialFolder, (root_ / "designs").string());
  EXPECT_TRUE(request.options.overwritePrompt);
  // The dialog started in the document folder, which then takes the template's folder; the card's
  // own file and modified flag stay.
  EXPECT_EQ(form_->EditorSettings().documentFolder, (root_ / "designs").string() + "/");
  EXPECT_EQ(form_->Document().CurrentTemplateFile(), chosen);
  EXPECT_EQ(form_->Document().CurrentFile(), cardFile);
  EXPECT_TRUE(form_->Document().Modified());

  std::ifstream in(chosen, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The template file holds neither the card's text nor its company, and object 1 reads back
  // empty.
  EXPECT_EQ(bytes.find("Mine, changed"), std::string::npos);
  EXPECT_EQ(bytes.find("Smith & Sons"), std::string::npos);
  CardDocument design;
  ASSERT_TRUE(design.OpenDocumentFile(chosen, true));
  EXPECT_EQ(design.FindObject(object_id::kSizeMode)->text, "1602");
  ASSERT_NE(design.FindObject(1), nullptr);
  EXPECT_EQ(design.FindObject(1)->text, "");
}

// Save writes into the current template file without asking; without one, or when it is gone,
// it asks as Save As does. A cancelled dialog writes nothing.
TEST_F(TemplateCommandsTest, SaveUsesTheCurrentTemplateFileWhileItExists) {
  Edit("Changed");
  dialogs_.QueueFile(std::nullopt);
  // With no current template file, SaveTemplate asks; the cancelled dialog makes it return false
  // and sets no file.
  EXPECT_FALSE(form_->Documents().SaveTemplate());
  EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(form_->Document().CurrentTemplateFile(), "");

  const std::string first = (root_ / "First.at").string();
  dialogs_.QueueFile(first);
  // The menu item goes the same way: it asks once more, writes the file, and makes it current.
  form_->MenuBar().Items().templateSave->trigger();
  EXPECT_EQ(dialogs_.fileRequests.size(), 2u);
  ASSERT_TRUE(std::filesystem::exists(first));

  form_->Info().SetBackgroundColour(kDesignColour);
  form_->MenuBar().Items().templateSave->trigger();
  // Now Save writes in place: there are still two requests, and the new colour is in the file.
  EXPECT_EQ(dialogs_.fileRequests.size(), 2u);
  CardDocument design;
  ASSERT_TRUE(design.OpenDocumentFile(first, true));
  EXPECT_EQ(design.GetBackgroundColour(), kDesignColour);

  // With the file gone, Save asks again and the new file becomes current, without any message.
  std::filesystem::remove(first);
  const std::string second = (root_ / "Second.at").string();
  dialogs_.QueueFile(second);
  form_->MenuBar().Items().templateSave->trigger();
  EXPECT_EQ(dialogs_.fileRequests.size(), 3u);
  EXPECT_EQ(form_->Document().CurrentTemplateFile(), second);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// A template file that cannot be written is reported and does not become the current one.
TEST_F(TemplateCommandsTest, AFailedTemplateSaveIsReported) {
  Edit("Changed");
  const std::string unwritable = (root_ / "missing-folder" / "Design.at").string();
  dialogs_.QueueFile(unwritable);
  EXPECT_FALSE(form_->Documents().SaveTemplateAs());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  // The message names the file, and the file that failed never becomes the current template.
  EXPECT_NE(dialogs_.messages[0].text.find("Design.at"), std::string::npos);
  EXPECT_EQ(form_->Document().CurrentTemplateFile(), "");
}

}  // namespace
}  // namespace quelda
