/*
 * Tests the undo history and the document controller that edits a card document and tells
 * listeners what changed. UndoStack keeps whole-document snapshots within a byte budget, dropping
 * the oldest first, and moves each step's name between its undo and redo sides. The controller
 * records the card before each command as one named step, announces typed changes when an edit
 * ends, counts content revisions, and opens, applies templates or saves only when the whole file
 * reads or writes. The fixture registers a recording listener and resets the controller before
 * each test, so every test starts from an empty history.
 */
#include "controllers/document_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controllers/undo_stack.h"
#include "document/card_document.h"
#include "document/deploy_options.h"
#include "document/object_ids.h"

namespace quelda {
namespace {

// Builds a snapshot of size bytes, each set to fill, so a test can tell steps apart by their first
// byte.
UndoStack::Snapshot Bytes(std::size_t size, std::uint8_t fill) {
  return UndoStack::Snapshot(size, fill);
}

TEST(UndoStack, StaysWithinItsBudgetDroppingTheOldestStepsFirst) {
  UndoStack stack(100);
  // With a budget of 100 and steps of 30 bytes, only three fit (90 bytes), since a fourth would
  // make 120, so each later push drops the oldest.
  for (int step = 1; step <= 10; ++step) stack.Push(Bytes(30, static_cast<std::uint8_t>(step)));
  EXPECT_LE(stack.Bytes(), 100u);
  EXPECT_EQ(stack.UndoSteps(), 3u);
  // The newest steps are kept: undo walks back 10, 9, 8 and then stops.
  for (int expected : {10, 9, 8}) {
    // Undo is handed the current state and returns the newest kept snapshot; the handed-in state
    // becomes a redo step, which is why three undos leave three redo steps.
    const std::optional<UndoStack::Snapshot> previous = stack.Undo(Bytes(30, 0));
    ASSERT_TRUE(previous.has_value());
    EXPECT_EQ(previous->front(), expected);
    EXPECT_LE(stack.Bytes(), 100u);
  }
  // After the three kept steps nothing is left, so a fourth undo returns no snapshot.
  EXPECT_FALSE(stack.Undo(Bytes(30, 0)).has_value());
  EXPECT_EQ(stack.RedoSteps(), 3u);

  // A new step ends the redo steps; a step larger than the budget is not kept at all.
  stack.Push(Bytes(30, 42));
  EXPECT_EQ(stack.RedoSteps(), 0u);
  // At 101 bytes the step is larger than the whole budget of 100, so it is refused and the one
  // 30-byte step pushed before it still stands.
  stack.Push(Bytes(101, 43));
  EXPECT_EQ(stack.UndoSteps(), 1u);
  EXPECT_EQ(stack.Bytes(), 30u);
  // Clear leaves nothing to undo and no bytes held.
  stack.Clear();
  EXPECT_FALSE(stack.CanUndo());
  EXPECT_EQ(stack.Bytes(), 0u);
}

TEST(UndoStack, StepNamesTravelBetweenUndoAndRedo) {
  UndoStack stack(100);
  // Each push names its step; an undo moves the top name to the redo side and a redo moves it
  // back.
  stack.Push(Bytes(30, 1), "Move");
  stack.Push(Bytes(30, 2), "Font");
  EXPECT_EQ(stack.UndoName(), "Font");
  ASSERT_TRUE(stack.Undo(Bytes(30, 3)));
  EXPECT_EQ(stack.UndoName(), "Move");
  EXPECT_EQ(stack.RedoName(), "Font");
  // After the second undo both names sit on the redo side with Move on top, and the undo side has
  // no name left.
  ASSERT_TRUE(stack.Undo(Bytes(30, 2)));
  EXPECT_EQ(stack.UndoName(), "");
  EXPECT_EQ(stack.RedoName(), "Move");
  ASSERT_TRUE(stack.Redo(Bytes(30, 1)));
  EXPECT_EQ(stack.UndoName(), "Move");
  EXPECT_EQ(stack.RedoName(), "Font");
  // A step too large to keep is reported, so that nobody names the step before it instead.
  EXPECT_FALSE(stack.Push(Bytes(101, 4), "Insert Picture"));
  EXPECT_EQ(stack.UndoName(), "Move");
}

// Keeps every announced change in order, so tests can count them and read their kind and id.
class RecordingListener final : public DocumentListener {
 public:
  void DocumentChanged(const DocumentChange& change) override { changes.push_back(change); }
  std::vector<DocumentChange> changes;
};

class DocumentControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registering before Reset and clearing afterwards means anything Reset announces is not
    // counted by any test.
    controller_.AddListener(&listener_);
    controller_.Reset();
    listener_.changes.clear();
  }
  DocumentChangeKind LastKind() const { return listener_.changes.back().kind; }

  // info_ must be declared before controller_, which is built from it, because members are
  // constructed in declaration order.
  CardDocument info_;
  DocumentController controller_{info_};
  RecordingListener listener_;
};

TEST_F(DocumentControllerTest, EditsAnnounceTypedChanges) {
  const struct {
    const char* edit;
    std::function<void(DocumentController&)> run;
    DocumentChangeKind kind;
  } cases[] = {
      {"new object", [](auto& c) { c.SetObject(5000, "x"); }, DocumentChangeKind::kObjectAdded},
      {"same object", [](auto& c) { c.SetObject(5000, "y"); }, DocumentChangeKind::kObjectChanged},
      {"to front", [](auto& c) { c.BringToFront(5000); }, DocumentChangeKind::kObjectsReordered},
      {"removed", [](auto& c) { c.RemoveObject(5000); }, DocumentChangeKind::kObjectRemoved},
      {"card size", [](auto& c) { c.SetCardGeometry("12,10,300,200"); },
       DocumentChangeKind::kCardSize},
      {"background", [](auto& c) { c.SetBackgroundColour(0x123456); },
       DocumentChangeKind::kBackground},
      {"information", [](auto& c) { c.SetInfo(2, "Jo"); }, DocumentChangeKind::kInformationItem},
      {"file state", [](auto& c) { c.SetModified(true); }, DocumentChangeKind::kFileState},
  };
  // The cases run in order on one controller and share object 5000, so same object relies on new
  // object having added it, and removed relies on it still being there.
  for (const auto& c : cases) {
    listener_.changes.clear();
    c.run(controller_);
    ASSERT_EQ(listener_.changes.size(), 1u) << c.edit;
    EXPECT_EQ(LastKind(), c.kind) << c.edit;
  }
  // Once the listener is removed it hears nothing, not even an object being added.
  controller_.RemoveListener(&listener_);
  listener_.changes.clear();
  controller_.SetObject(1, "unheard");
  EXPECT_TRUE(listener_.changes.empty());
}

// Every command records the card before it and announces what it changed: one undo step takes
// the card back to the very bytes it had.
TEST_F(DocumentControllerTest, EveryCommandIsOneUndoStepAndAnnouncesItsChange) {
  using Kind = DocumentChangeKind;
  // Options that differ from the defaults, so setting them changes the card's written bytes, which
  // each case checks.
  DeployOptions noVCard;
  noVCard.allowVCard = false;
  DeployOptions keywords;
  keywords.keywords = "cards";
  const struct {
    const char* command;
    std::function<void(DocumentController&)> run;
    DocumentChange announced;
    // The step's name in the Undo and Redo captions.
    const char* stepName;
  } cases[] = {
      {"move", [](auto& c) { c.MoveObject(1, 40, 30); }, {Kind::kObjectChanged, 1}, "Move"},
      {"font", [](auto& c) { c.SetObjectFont(1, Font{}); }, {Kind::kObjectChanged, 1}, "Font"},
      {"hide", [](auto& c) { c.SetHidden(1, true); }, {Kind::kObjectChanged, 1}, "Lock text"},
      {"information", [](auto& c) { c.SetInfo(4, "Jo"); }, {Kind::kInformationItem, 4}, "Typing"},
      {"card size",
       [](auto& c) { c.SetCardGeometry("12,10,300,180"); },
       {Kind::kCardSize, object_id::kCardGeometry},
       "Card Size"},
      {"click options",
       [&](auto& c) { c.SetClickOptions(noVCard); },
       {Kind::kObjectAdded, object_id::kClickOptions},
       "Deploy Options"},
      {"search options",
       [&](auto& c) { c.SetSearchOptions(keywords, DocumentController::UndoStep::kNew); },
       {Kind::kObjectAdded, object_id::kSearchOptions},
       "Deploy Options"},
      {"highlight",
       [](auto& c) { c.SetHighlightColour(0x00FF00); },
       {Kind::kObjectAdded, object_id::kHighlightColour},
       "Highlight Color"},
      {"unnamed edit",
       [](auto& c) {
         // An edit begun without arguments is a new step named Insert, as its expected caption
         // shows.
         DocumentController::Edit edit = c.BeginEdit();
         edit.Card().SetObject(2, "Tag");
         edit.Changed(Kind::kObjectAdded, 2);
       },
       {Kind::kObjectAdded, 2},
       "Insert"},
      {"named edit",
       [](auto& c) {
         DocumentController::Edit edit =
             c.BeginEdit(DocumentController::UndoStep::kNew, "Tag Show / Hide");
         edit.Card().SetObject(2, "Tag");
         edit.Changed(Kind::kObjectAdded, 2);
       },
       {Kind::kObjectAdded, 2},
       "Tag Show / Hide"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh card holding object 1 and an empty history, so the command
    // under test is the only step.
    controller_.Reset();
    controller_.SetObject(1, "Jo Smith");
    controller_.ClearUndo();
    // The card's bytes and deploy options before the command; one undo must restore both exactly.
    const std::vector<std::uint8_t> before = info_.WriteDocument(false);
    const DeployOptions optionsBefore = info_.GetDeployOptions();
    listener_.changes.clear();
    c.run(controller_);
    ASSERT_EQ(listener_.changes.size(), 1u) << c.command;
    EXPECT_EQ(listener_.changes[0].kind, c.announced.kind) << c.command;
    EXPECT_EQ(listener_.changes[0].id, c.announced.id) << c.command;
    EXPECT_NE(info_.WriteDocument(false), before) << c.command;
    EXPECT_EQ(controller_.History().UndoSteps(), 1u) << c.command;
    EXPECT_EQ(controller_.History().UndoName(), c.stepName) << c.command;
    ASSERT_TRUE(controller_.Undo()) << c.command;
    EXPECT_EQ(info_.WriteDocument(false), before) << c.command;
    EXPECT_EQ(info_.GetDeployOptions(), optionsBefore) << c.command;
    // The undone step keeps its name as the step to redo, and back again.
    EXPECT_EQ(controller_.History().RedoName(), c.stepName) << c.command;
    // Redo moves the name back to the undo side, and the final undo returns the card to its
    // earlier bytes.
    ASSERT_TRUE(controller_.Redo()) << c.command;
    EXPECT_EQ(controller_.History().UndoName(), c.stepName) << c.command;
    ASSERT_TRUE(controller_.Undo()) << c.command;
  }
}

TEST_F(DocumentControllerTest, AnEditAnnouncesItsChangesInOrderOnlyWhenItEnds) {
  controller_.SetObject(1, "Jo Smith");
  listener_.changes.clear();
  {
    // Changes collected in an edit reach listeners only when the edit goes out of scope, and in
    // the order Changed was called: object 2, then object 1.
    DocumentController::Edit edit = controller_.BeginEdit();
    edit.Card().SetObject(2, "Phone");
    edit.Changed(DocumentChangeKind::kObjectAdded, 2);
    edit.Card().MoveObject(1, 5, 5);
    edit.Changed(DocumentChangeKind::kObjectChanged, 1);
    EXPECT_TRUE(listener_.changes.empty());
  }
  ASSERT_EQ(listener_.changes.size(), 2u);
  EXPECT_EQ(listener_.changes[0].id, 2);
  EXPECT_EQ(listener_.changes[1].id, 1);
}

TEST_F(DocumentControllerTest, TypingOnJoinsTheStepAndSelectingMakesNone) {
  using Step = DocumentController::UndoStep;
  DeployOptions options;
  for (const char* typed : {"c", "ca", "car"}) {
    options.keywords = typed;
    // typed[1] is zero only for the one-letter string, so c starts a new step and ca and car join
    // it, and the three keystrokes undo as one.
    controller_.SetSearchOptions(options, typed[1] ? Step::kJoinPrevious : Step::kNew);
  }
  EXPECT_EQ(controller_.History().UndoSteps(), 1u);
  {
    // A kNone edit only marks the object selected and adds no step, so the count stays at one.
    DocumentController::Edit select = controller_.BeginEdit(Step::kNone);
    select.Card().FindObject(object_id::kSearchOptions)->selected = true;
  }
  EXPECT_EQ(controller_.History().UndoSteps(), 1u);
  // One undo removes the whole typed run: no search options object and default deploy options.
  ASSERT_TRUE(controller_.Undo());
  EXPECT_EQ(info_.FindObject(object_id::kSearchOptions), nullptr);
  EXPECT_EQ(info_.GetDeployOptions(), DeployOptions{});
  // With nothing to join, typing on still makes a step of its own.
  controller_.ClearUndo();
  // kJoinPrevious on an empty history starts a step instead of joining.
  controller_.SetSearchOptions(options, Step::kJoinPrevious);
  EXPECT_TRUE(controller_.History().CanUndo());
}

// The revision moves with every change of the card's content, a joined one as well (typing on in
// the same box), and with undo, redo and another document; not with the selection marks or the
// file state.
TEST_F(DocumentControllerTest, TheRevisionCountsContentChangesOnly) {
  using Step = DocumentController::UndoStep;
  controller_.SetObject(1, "first");
  const struct {
    const char* change;
    std::function<void(DocumentController&)> run;
    bool moves;
  } cases[] = {
      {"set object", [](auto& c) { c.SetObject(1, "second"); }, true},
      {"typing on",
       [](auto& c) {
         DocumentController::Edit edit = c.BeginEdit(Step::kJoinPrevious);
         edit.Card().FindObject(1)->text = "seconds";
         edit.Changed(DocumentChangeKind::kObjectChanged, 1);
       },
       true},
      {"selecting",
       [](auto& c) {
         DocumentController::Edit select = c.BeginEdit(Step::kNone);
         select.Card().FindObject(1)->selected = true;
         select.Changed(DocumentChangeKind::kObjectChanged, 1);
       },
       false},
      {"modified flag", [](auto& c) { c.SetModified(true); }, false},
      {"undo", [](auto& c) { c.Undo(); }, true},
      {"redo", [](auto& c) { c.Redo(); }, true},
      {"new document", [](auto& c) { c.Reset(); }, true},
  };
  // The cases share one controller and run in order, so undo and redo each find a step to work on.
  for (const auto& c : cases) {
    const std::uint64_t before = controller_.Revision();
    c.run(controller_);
    // Only whether the revision changed is checked, not by how much.
    EXPECT_EQ(controller_.Revision() != before, c.moves) << c.change;
  }
}

TEST_F(DocumentControllerTest, UndoAndRedoStepThroughWholeDocuments) {
  controller_.SetObject(1, "first");
  controller_.SetObject(1, "second");
  controller_.SetBackgroundColour(0x00FF00);
  // The last thing an undo announces is a file-state change, and the background step is gone.
  ASSERT_TRUE(controller_.Undo());
  EXPECT_EQ(LastKind(), DocumentChangeKind::kFileState);
  EXPECT_NE(info_.GetBackgroundColour(), 0x00FF00);
  ASSERT_TRUE(controller_.Undo());
  EXPECT_EQ(info_.FindObject(1)->text, "first");
  ASSERT_TRUE(controller_.Redo());
  EXPECT_EQ(info_.FindObject(1)->text, "second");
  // After the redo the card still counts as modified.
  EXPECT_TRUE(controller_.Modified());
  controller_.SetObject(1, "third");
  // A new command after an undo ends the redo side, as in UndoStack.
  EXPECT_FALSE(controller_.Redo());
  controller_.Reset();
  EXPECT_FALSE(controller_.History().CanUndo());
}

TEST(DocumentController, TheUndoHistoryKeepsToItsByteBudget) {
  CardDocument info;
  // Each step is sized as the empty card's written length plus 64 bytes, and the budget holds four
  // of these.
  const std::size_t snapshot = info.WriteDocument(false).size() + 64;
  DocumentController controller(info, 4 * snapshot);
  for (int i = 0; i < 50; ++i)
    controller.SetObject(1, std::string(32, static_cast<char>('a' + i % 26)));
  EXPECT_LE(controller.History().Bytes(), 4 * snapshot);
  // Old steps were dropped to fit the budget, so fewer than 50 remain, yet at least two are kept.
  EXPECT_GE(controller.History().UndoSteps(), 2u);
  EXPECT_LT(controller.History().UndoSteps(), 50u);
}

TEST_F(DocumentControllerTest, OpenReplacesTheDocumentOnlyWhenTheWholeFileReads) {
  // The process id keeps this folder apart from other test runs.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quelda-controller-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  controller_.SetObject(1, "Mine");
  controller_.SetCurrentFile("/x/Mine.ac");
  std::vector<std::uint8_t> bytes = info_.WriteDocument(false);
  // A document cut this way must be refused as a whole, not opened in part.
  bytes.resize(bytes.size() - 4);  // without its end marker
  const std::string cut = (folder / "cut.ad").string();
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // In both modes a failed open, whether the file is unreadable or missing, must leave the card
  // and its file name untouched.
  for (OpenMode mode : {OpenMode::kDocument, OpenMode::kTemplate}) {
    EXPECT_EQ(controller_.Open(cut, mode), OpenResult::kUnreadable);
    EXPECT_EQ(controller_.Open((folder / "none.ac").string(), mode), OpenResult::kMissing);
    EXPECT_EQ(info_.FindObject(1)->text, "Mine");
    EXPECT_EQ(controller_.CurrentFile(), "/x/Mine.ac");
  }

  CardDocument banner;
  // A banner with the default layout is saved to a file, so opening it must also switch the
  // document kind.
  banner.BuildDefaultLayout();
  banner.SetObject(1, "Sale");
  const std::string good = (folder / "Sale.ad").string();
  ASSERT_TRUE(banner.SaveDocumentFile(good, false));
  listener_.changes.clear();
  // A successful open replaces the card, takes the new file name, empties the history and first
  // announces the whole document as replaced.
  EXPECT_EQ(controller_.Open(good, OpenMode::kDocument), OpenResult::kOpened);
  EXPECT_EQ(info_.FindObject(1)->text, "Sale");
  EXPECT_EQ(controller_.Kind(), kBannerDocument);
  EXPECT_EQ(controller_.CurrentFile(), good);
  EXPECT_FALSE(controller_.History().CanUndo());
  EXPECT_EQ(listener_.changes.front().kind, DocumentChangeKind::kDocumentReplaced);
  std::filesystem::remove_all(folder);
}

TEST_F(DocumentControllerTest, ATemplateIsAppliedWholeOrNotAtAll) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quelda-template-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The card gets its own name items and ends clean, not modified and with no history, so any
  // change below comes from the template.
  controller_.SetInfo(4, "Smith");
  controller_.SetInfo(2, "Jo");
  controller_.SetObject(1, "Jo Smith");
  controller_.SetCurrentFile("/x/Mine.ac");
  controller_.SetModified(false);
  controller_.ClearUndo();

  CardDocument designer;
  // The template carries another surname, a size mode, object 1 moved to left 150, and a picture
  // object 10000.
  designer.SetInfo(4, "Designer");
  designer.SetObject(object_id::kSizeMode, "1601");
  designer.SetObject(1, "Dana Designer")->left = 150;
  designer.SetObject(10000, "logo.bmp");
  const std::vector<std::uint8_t> bytes = designer.WriteDocument(true);
  // Writes only the first size bytes of the template, so a smaller size gives a damaged copy.
  const auto write = [&](const char* name, std::size_t size) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    return path;
  };

  // A damaged template changes nothing at all: not the card, not its file state.
  const std::vector<std::uint8_t> before = info_.WriteDocument(false);
  listener_.changes.clear();
  // Four bytes short, cut the same way as the document above.
  EXPECT_EQ(controller_.ApplyTemplate(write("cut.at", bytes.size() - 4), {}),
            OpenResult::kUnreadable);
  EXPECT_EQ(controller_.ApplyTemplate((folder / "none.at").string(), {}), OpenResult::kMissing);
  EXPECT_EQ(info_.WriteDocument(false), before);
  EXPECT_FALSE(controller_.Modified());
  EXPECT_FALSE(controller_.History().CanUndo());
  EXPECT_TRUE(listener_.changes.empty());

  // A whole one brings its design, filled with the card's own name; the card stays the open
  // file, now modified, and one undo brings the old design back.
  const std::string good = write("Design.at", bytes.size());
  // The canvas rectangle given here becomes the card geometry 14,12,300,180; the card keeps its
  // own object 1 text and information item 4 but takes the template's position and picture.
  EXPECT_EQ(controller_.ApplyTemplate(good, {14, 12, 300, 180}), OpenResult::kOpened);
  EXPECT_EQ(info_.FindObject(1)->text, "Jo Smith");
  EXPECT_EQ(info_.FindObject(1)->left, 150);
  EXPECT_TRUE(info_.FindObject(10000));
  EXPECT_EQ(info_.FindObject(object_id::kCardGeometry)->text, "14,12,300,180");
  EXPECT_EQ(info_.GetInfo(4), "Smith");
  EXPECT_TRUE(controller_.Modified());
  // The open file stays the card's own, not the template's.
  EXPECT_EQ(controller_.CurrentFile(), "/x/Mine.ac");
  EXPECT_EQ(listener_.changes.front().kind, DocumentChangeKind::kDocumentReplaced);
  ASSERT_TRUE(controller_.Undo());
  EXPECT_EQ(info_.WriteDocument(false), before);

  // Opening in template mode is the same application, without a canvas to take a size from.
  EXPECT_EQ(controller_.Open(good, OpenMode::kTemplate), OpenResult::kOpened);
  EXPECT_EQ(info_.FindObject(1)->text, "Jo Smith");
  EXPECT_EQ(info_.FindObject(object_id::kCardGeometry)->text, "12,10,336,192");
  std::filesystem::remove_all(folder);
}

TEST_F(DocumentControllerTest, SavingClearsTheModifiedFlagOnlyWhenTheFileIsWritten) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quelda-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  controller_.SetInfo(2, "Jo");
  controller_.SetModified(true);
  // Both a missing folder and a file that cannot be written make Save fail, and the card stays
  // modified.
  EXPECT_FALSE(controller_.Save((folder / "no-such-folder" / "card.ac").string()));
  EXPECT_FALSE(controller_.Save("/proc/version"));
  EXPECT_TRUE(controller_.Modified());
  // Only a save that writes the file clears the modified flag.
  EXPECT_TRUE(controller_.Save((folder / "card.ac").string()));
  EXPECT_FALSE(controller_.Modified());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quelda
