// The card canvas driven as a person drives it: mouse presses, moves and releases on the card
// view, tool buttons and keys, and the plain handlers where the pointer adds nothing.
#include "editor/canvas/card_canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "document/card_renderer.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "document/tag_placement.h"
#include "editor/canvas/canvas_hint_panel.h"
#include "editor/canvas/canvas_tool_bar.h"
#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/card_view.h"
#include "editor/information/notepad.h"
#include "editor/picture/inserted_picture.h"
#include "panels/ui_colours.h"
#include "qt_support/main_window_fixture.h"

namespace quelda {
namespace {

// The phone line's tag id is always derived through TagOf, so the tests follow the catalogue's
// pairing.
constexpr std::int32_t kPhoneLine = 39;
// The logo takes the first picture id, so the erase test finds its full-size copy by adding
// kFullSizeCopyOffset to it.
constexpr std::int32_t kLogo = object_id::kFirstPicture;

// A single-colour picture, so any pixel read inside it on the shown card identifies it.
Picture SolidPicture(int width, int height, ColorRef colour) {
  return MakePicture(Bitmap(width, height, colour), false);
}

// Each test starts from a shown 1000 by 700 main window and a fixed card. The card holds a name
// line at (60,40), a phone line at (120,120) whose tag shows at (60,120), and a logo at (100,30)
// overlapping the name.
class CanvasTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    form_->resize(1000, 700);
    form_->show();
    canvas_ = FindCanvas(form_->Services());
    ASSERT_NE(canvas_, nullptr);
    CardDocument& info = form_->Info();
    // A name line, a phone line with its tag shown, and a logo overlapping the name.
    Place(object_id::kNameLine, "Jo Smith", 60, 40);
    Place(kPhoneLine, "555 0100", 120, 120);
    info.SetTagShown(kPhoneLine, true);
    Place(TagOf(kPhoneLine), "Phone", 60, 120);
    info.SetObject(kLogo, "logo.bmp", &picture_);
    info.MoveObject(kLogo, 100, 30);
    // Clearing undo after the setup makes a test's own edit the only step, which the tests check
    // through CanUndo and UndoSteps.
    form_->Document().ClearUndo();
    // Repainting so the canvas shows the card built above before any test reads pixels or drags.
    canvas_->RepaintCard();
  }

  void Place(std::int32_t id, const std::string& text, int left, int top) {
    CardObject* object = form_->Info().SetObject(id, text);
    // Set so every placed object is drawn and can be pressed, whatever state SetObject left it in.
    object->hidden = false;
    form_->Info().MoveObject(id, left, top);
  }

  const CardObject& Object(std::int32_t id) { return *form_->Info().FindObject(id); }
  CanvasEditor& Editor() { return canvas_->Editor(); }
  std::vector<std::uint8_t> CardBytes() { return form_->Info().WriteDocument(false); }

  // Mouse events at card pixels, as the card view receives them.
  void Mouse(QEvent::Type type, CardPoint at, Qt::MouseButtons buttons) {
    CardView& view = canvas_->View();
    // Card coordinates become view coordinates by adding the card's origin in the view. The extra
    // 0.5 aims at the pixel centre: card (62,42) with origin (10,20) becomes (72.5,62.5).
    const QPointF position(at.x + view.CardOrigin().x() + 0.5, at.y + view.CardOrigin().y() + 0.5);
    // The causing button is always the left one, while buttons carries what is still held, which
    // the release passes as NoButton.
    QMouseEvent event(type, position, view.mapToGlobal(position), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void Press(CardPoint at) { Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
  void MoveTo(CardPoint at) { Mouse(QEvent::MouseMove, at, Qt::LeftButton); }
  void Release(CardPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
  // The drag passes through the midpoint before the target, so the canvas sees two moves. From
  // (62,42) to (90,70) the midpoint is (76,56).
  void Drag(CardPoint from, CardPoint to) {
    Press(from);
    MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveTo(to);
    Release(to);
  }
  void ClickTool(int code) { QTest::mouseClick(canvas_->ToolBar().Button(code), Qt::LeftButton); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&canvas_->View(), static_cast<Qt::Key>(key), modifiers);
  }

  // The canvas redraws only what changes; whatever it did, the card it shows must be the card
  // that the document renders.
  void ExpectCardMatchesDocument() {
    const Bitmap rendered = RenderCardImage(form_->Info());
    EXPECT_TRUE(Editor().Surface().Card() == rendered)
        << "the shown card differs from the document";
  }

  // A 40 by 30 red picture placed at (100,30) covers x 100 to 139 and y 30 to 59, which is why the
  // paint test reads (120,45) as the logo.
  Picture picture_ = SolidPicture(40, 30, MakeColorRef(200, 30, 30));
  CardCanvas* canvas_ = nullptr;
};

TEST_F(CanvasTest, DroppedObjectsSnapToTheGrid) {
  // With spacing 10, drops at 14 and 15 end at 10 and 16 ends at 20, while a drop at 4 is kept as
  // 4.
  form_->EditorSettings().snapSpacing = 10;
  struct Case {
    int dropLeft, expectedLeft;
  } cases[] = {{14, 10}, {15, 10}, {16, 20}, {4, 4}};
  for (const Case& c : cases) {
    const CardObject& name = Object(object_id::kNameLine);
    // The grip is two pixels inside the line, so the target x works out to dropLeft+2 and puts the
    // line's left at dropLeft before snapping. The top is always asked for 50.
    const CardPoint grip{name.left + 2, name.top + 2};
    Drag(grip, {grip.x + c.dropLeft - name.left, grip.y + 50 - name.top});
    EXPECT_EQ(Object(object_id::kNameLine).left, c.expectedLeft) << "dropped at " << c.dropLeft;
    EXPECT_EQ(Object(object_id::kNameLine).top, 50);
  }
  form_->EditorSettings().snapSpacing = 1;
  const CardObject& name = Object(object_id::kNameLine);
  Drag({name.left + 2, name.top + 2}, {name.left + 2 + 14 - name.left, name.top + 2});
  EXPECT_EQ(Object(object_id::kNameLine).left, 14) << "spacing 1 does not snap";
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, DraggingPastTheLeftEdgeStopsAtOneWhileMovingAndZeroOnRelease) {
  const CardPoint grip{62, 42};
  Press(grip);
  // While moving, the outline is held at left 1. Only the release writes the document, where the
  // left becomes 0 and the status strip starts with text 2291 followed by "=0 ".
  MoveTo({-150, 42});
  ASSERT_TRUE(Editor().MovingObject());
  EXPECT_EQ(Editor().MovingObject()->area.left, 1);
  EXPECT_EQ(Object(object_id::kNameLine).left, 60) << "the document changes on release only";
  Release({-150, 42});
  EXPECT_EQ(Object(object_id::kNameLine).left, 0);
  EXPECT_EQ(Object(object_id::kNameLine).top, 40);
  const QString status = form_->WindowStrips().status->text();
  EXPECT_TRUE(status.startsWith(TextOf(form_->Texts(), 2291) + QStringLiteral("=0 ")))
      << status.toStdString();
  EXPECT_FALSE(Editor().MovingObject());
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, AShownTagMovesWithItsLineAndTheCardFollowsEveryStep) {
  const CardObject& tag = Object(TagOf(kPhoneLine));
  const int tagLeft = tag.left, tagTop = tag.top;
  // The press lands on the phone line, not on its tag, yet the tag moves too because the line's
  // tag is shown.
  Press({122, 122});
  // Five steps of +7 and -9 add up to +35 and -45, the offsets checked on the tag below. The line
  // ends at 120+35=155.
  for (int step = 1; step <= 5; ++step) MoveTo({122 + 7 * step, 122 - 9 * step});
  ASSERT_TRUE(Editor().MovingTag());
  EXPECT_EQ(Editor().MovingTag()->area.left, tagLeft + 35);
  Release({157, 77});
  EXPECT_EQ(Object(kPhoneLine).left, 155);
  EXPECT_EQ(Object(TagOf(kPhoneLine)).left, tagLeft + 35);
  EXPECT_EQ(Object(TagOf(kPhoneLine)).top, tagTop - 45);
  // After the release the surface reports nothing excluded, as when no drag is under way.
  EXPECT_TRUE(Editor().Surface().Excluded().empty());
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, EscapeCancelsADragAndAToolMode) {
  Press({62, 42});
  MoveTo({200, 150});
  // Escape ends the drag at once, so the later release changes nothing and no undo step is
  // recorded.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Editor().MovingObject());
  Release({200, 150});
  EXPECT_EQ(Object(object_id::kNameLine).left, 60);
  EXPECT_FALSE(form_->Document().History().CanUndo()) << "a cancelled drag is no edit";
  ExpectCardMatchesDocument();

  // Selecting id 0 clears the selection, so the send-to-back button becomes a pending mode instead
  // of acting on an object; Escape returns to move.
  canvas_->SelectCardObject(0);
  ClickTool(canvas_tool::kSendToBack);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kSendToBack);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kMove);
}

TEST_F(CanvasTest, EscapeDuringACardDragKeepsTheCardAndALostGrabEndsAnObjectDrag) {
  const std::string geometry = form_->Info().FindObject(object_id::kCardGeometry)->text;
  // With the position tool, a press on the card starts a card-outline drag rather than an object
  // drag.
  ClickTool(canvas_tool::kPosition);
  Press({5, 5});
  MoveTo({60, 40});
  ASSERT_TRUE(Editor().CardOutline());
  Key(Qt::Key_Escape);
  Release({60, 40});
  EXPECT_EQ(form_->Info().FindObject(object_id::kCardGeometry)->text, geometry);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kMove);

  // Another window taking the pointer ends the drag where the pointer was last seen.
  Press({62, 42});
  MoveTo({92, 52});
  // UngrabMouse is the event the view gets when another window takes the pointer. The drag ends at
  // the last move, (92,52), so the name's left becomes 60+30=90.
  QEvent ungrab(QEvent::UngrabMouse);
  QApplication::sendEvent(&canvas_->View(), &ungrab);
  EXPECT_FALSE(Editor().MovingObject());
  EXPECT_EQ(Object(object_id::kNameLine).left, 90);
  ExpectCardMatchesDocument();
}

// The card's place stays inside the pane, two pixels in from each edge.
TEST(CardFrameDragTest, PositionStaysInsideThePane) {
  // The card spans 12,10 to 348,202, which is 336 by 192, in a 500 by 400 pane, with the press at
  // (100,100).
  const CardFrameDrag drag(CardFrameDrag::Kind::kPosition, {12, 10, 348, 202}, {100, 100}, 500,
                           400);
  EXPECT_EQ(drag.Outline({-900, -900}), (Rect{2, 2, 338, 194}));
  EXPECT_EQ(drag.Outline({900, 900}), (Rect{162, 206, 498, 398}));
  // A move of +10,-5 keeps the outline inside the two-pixel margin, so it shifts by exactly that:
  // 12+10=22 and 10-5=5.
  EXPECT_EQ(drag.Outline({110, 95}), (Rect{22, 5, 358, 197}));
}

TEST_F(CanvasTest, TheCornerDragStopsAtFifty) {
  ClickTool(canvas_tool::kSize);
  ASSERT_EQ(Editor().Mode(), canvas_tool::kSize);
  const CardDocument& info = form_->Info();
  // The press is on the card's last pixel in each direction, width-1 and height-1, where the size
  // tool grips the corner.
  const CardPoint corner{info.CardWidth() - 1, info.CardHeight() - 1};
  Press(corner);
  MoveTo({-400, -400});
  ASSERT_TRUE(Editor().CardOutline());
  // Dragging far up and left clamps the outline's right and bottom to 50, and the release gives
  // the card the same right and bottom.
  EXPECT_EQ(Editor().CardOutline()->right, 50);
  EXPECT_EQ(Editor().CardOutline()->bottom, 50);
  Release({-400, -400});
  EXPECT_EQ(info.CardLeft() + info.CardWidth(), 50);
  EXPECT_EQ(info.CardTop() + info.CardHeight(), 50);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kMove);
  // The surface is rebuilt at the new width. The main window's card placement reports left and top
  // unchanged, with right and bottom at 50.
  EXPECT_EQ(Editor().Surface().Width(), info.CardWidth());
  // A template that follows the canvas's card size takes it from the main window.
  EXPECT_EQ(form_->Services().CardPlacement(), (Rect{info.CardLeft(), info.CardTop(), 50, 50}));
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, BringToFrontWithNothingSelectedIsAModeForTheNextClick) {
  canvas_->SelectCardObject(0);
  ClickTool(canvas_tool::kBringToFront);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kBringToFront);
  const CardObject& name = Object(object_id::kNameLine);
  Press({name.left + 2, name.top + 2});
  // The press records the name line as pressed. A release over the same object applies the pending
  // mode, which puts the line at the end of the object list, the front, and returns to move.
  EXPECT_EQ(Editor().PressedId(), object_id::kNameLine);
  Release({name.left + 2, name.top + 2});
  EXPECT_EQ(form_->Info().Objects().back().id, object_id::kNameLine);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kMove);
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, InsertPictureAsksForAFileAndReturnsToMove) {
  // A queued empty answer makes the file dialog return no file, so nothing is inserted and no undo
  // step appears.
  dialogs_.QueueFile(std::nullopt);
  ClickTool(canvas_tool::kInsertPicture);
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].mode, FileDialogRequest::Mode::kOpen);
  EXPECT_EQ(Editor().Mode(), canvas_tool::kMove);
  EXPECT_FALSE(form_->Document().History().CanUndo());
}

TEST_F(CanvasTest, AReleaseAwayFromThePressedObjectKeepsTheMode) {
  canvas_->SelectCardObject(0);
  ClickTool(canvas_tool::kSendToBack);
  Press({62, 42});
  // Releasing at (300,180), away from the pressed name line, leaves the pending mode in place and
  // makes no edit.
  Release({300, 180});
  EXPECT_EQ(Editor().Mode(), canvas_tool::kSendToBack);
  EXPECT_FALSE(form_->Document().History().CanUndo());
}

TEST_F(CanvasTest, HidingALineWithAShownTagHidesBoth) {
  canvas_->SelectCardObject(kPhoneLine);
  ClickTool(canvas_tool::kLockOrErase);
  EXPECT_TRUE(Object(kPhoneLine).hidden);
  EXPECT_TRUE(Object(TagOf(kPhoneLine)).hidden);
  // Hiding also switches the information navigation to the phone line's page.
  EXPECT_EQ(form_->EditorSettings().navigation.page, PageOf(kPhoneLine));
  ExpectCardMatchesDocument();
}

TEST_F(CanvasTest, ShowingATagThatNeverExistedPlacesItLeftOfTheLine) {
  // The tag object is removed outright, so the show-tag tool has to create it rather than unhide
  // it.
  form_->Info().RemoveObject(TagOf(kPhoneLine));
  form_->Info().SetTagShown(kPhoneLine, false);
  canvas_->RepaintCard();
  canvas_->SelectCardObject(kPhoneLine);
  ClickTool(canvas_tool::kTagShowOrHide);
  const CardObject* tag = form_->Info().FindObject(TagOf(kPhoneLine));
  ASSERT_NE(tag, nullptr);
  const CardObject& line = Object(kPhoneLine);
  EXPECT_TRUE(line.tagShown);
  EXPECT_FALSE(tag->text.empty());
  EXPECT_EQ(tag->top, line.top);
  // The gap between tag and line equals the line's height: the tag's left plus its width plus the
  // line's height lands exactly on the line's left.
  EXPECT_EQ(tag->left + tag->width + line.height, line.left);
  ExpectCardMatchesDocument();
}

// A line near the card's left edge makes way for its new tag, as on the information pages: the
// tag stays on the card and keeps its distance from the line.
TEST_F(CanvasTest, ATagShownForALineNearTheLeftEdgeStaysOnTheCard) {
  // At line lefts 2 and 20 the tag is still expected at kTagMinimumLeft with the same gap, so the
  // line makes way where needed; undo brings its left back.
  for (const int lineLeft : {2, 20}) {
    form_->Info().RemoveObject(TagOf(kPhoneLine));
    form_->Info().SetTagShown(kPhoneLine, false);
    form_->Info().MoveObject(kPhoneLine, lineLeft, 120);
    canvas_->RepaintCard();
    canvas_->SelectCardObject(kPhoneLine);
    ClickTool(canvas_tool::kTagShowOrHide);
    const CardObject* tag = form_->Info().FindObject(TagOf(kPhoneLine));
    ASSERT_NE(tag, nullptr);
    const CardObject& line = Object(kPhoneLine);
    EXPECT_EQ(tag->left, kTagMinimumLeft) << "line at " << lineLeft;
    EXPECT_EQ(tag->left + tag->width + line.height, line.left) << "line at " << lineLeft;
    EXPECT_EQ(tag->top, line.top);
    ExpectCardMatchesDocument();
    // One step takes back the tag and the line's move together.
    ASSERT_TRUE(Editor().Undo());
    EXPECT_EQ(Object(kPhoneLine).left, lineLeft);
    EXPECT_EQ(form_->Info().FindObject(TagOf(kPhoneLine)), nullptr);
  }
}

// A line the card's right or bottom edge cuts off is marked on the edge while editing; the mark is
// no part of the card itself, so the exported, served and printed card never shows it.
TEST_F(CanvasTest, ALineCutByTheCardsEdgeIsMarkedOnTheCanvasOnly) {
  EXPECT_TRUE(Editor().CutMarks().empty());
  const CardObject& name = Object(object_id::kNameLine);
  const int width = Editor().Surface().Width();
  const int height = Editor().Surface().Height();
  // A long text placed 40 pixels from the right edge and 6 from the bottom overruns both edges,
  // giving one mark per cut edge.
  Place(kPhoneLine, "555 0100 0101 0102 0103 0104 0105 0106", width - 40, height - 6);
  form_->Info().SetTagShown(kPhoneLine, false);
  // The tag is hidden too, so only the line can be cut by the edges and the count stays at two.
  form_->Info().FindObject(TagOf(kPhoneLine))->hidden = true;
  canvas_->RepaintCard();
  const std::vector<Rect> marks = Editor().CutMarks();
  ASSERT_EQ(marks.size(), 2u) << "one mark on the right edge and one on the bottom";
  EXPECT_EQ(marks[0].right, width);
  EXPECT_EQ(marks[0].top, height - 6);
  EXPECT_EQ(marks[1].bottom, height);
  EXPECT_EQ(marks[1].left, width - 40);

  // The view's grab shows red at (width-1, height-3), inside the right-edge mark, while the
  // renderer's bitmap at that pixel is not red.
  const QImage shown = canvas_->View().grab().toImage();
  const QPoint markPixel = canvas_->View().CardOrigin() + QPoint(width - 1, height - 3);
  EXPECT_EQ(shown.pixelColor(markPixel), QColor(Qt::red));
  const Bitmap rendered = RenderCardImage(form_->Info());
  EXPECT_NE(rendered.Pixel(width - 1, height - 3), MakeColorRef(255, 0, 0));
  ExpectCardMatchesDocument();
  // Back inside the card, the mark goes.
  form_->Document().MoveObject(kPhoneLine, name.left, name.top + 60);
  EXPECT_TRUE(Editor().CutMarks().empty());
}

TEST_F(CanvasTest, ErasingAPictureAsksAndTakesItsFullSizeCopyAlong) {
  // The full-size copy sits at the logo's id plus kFullSizeCopyOffset, and erasing the logo must
  // remove both.
  form_->Info().SetObject(kLogo + object_id::kFullSizeCopyOffset, "logo.bmp", &picture_);
  canvas_->SelectCardObject(kLogo);
  // The first answer, No, keeps the logo; the second, Yes, erases it together with its copy.
  dialogs_.QueueMessageAnswer(DialogAnswer::kNo);
  ClickTool(canvas_tool::kLockOrErase);
  EXPECT_NE(form_->Info().FindObject(kLogo), nullptr);
  dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
  ClickTool(canvas_tool::kLockOrErase);
  EXPECT_EQ(form_->Info().FindObject(kLogo), nullptr);
  EXPECT_EQ(form_->Info().FindObject(kLogo + object_id::kFullSizeCopyOffset), nullptr);
  ExpectCardMatchesDocument();
}

// Every canvas edit is one undo step: undone it gives back the card file's bytes from before,
// redone the bytes from after, by Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y on the canvas.
TEST_F(CanvasTest, EveryEditUndoesAndRedoesToTheSameCardBytes) {
  struct Edit {
    const char* name;
    std::function<void()> perform;
  };
  const std::vector<Edit> edits = {
      {"move",
       [&] {
         Drag({62, 42}, {90, 70});
       }},
      {"move with tag",
       [&] {
         Drag({122, 122}, {140, 100});
       }},
      {"card size",
       [&] {
         ClickTool(canvas_tool::kSize);
         Drag({335, 191}, {300, 170});
       }},
      {"card position",
       [&] {
         ClickTool(canvas_tool::kPosition);
         Drag({5, 5}, {25, 15});
       }},
      {"hide",
       [&] {
         canvas_->SelectCardObject(kPhoneLine);
         ClickTool(canvas_tool::kLockOrErase);
       }},
      {"tag",
       [&] {
         canvas_->SelectCardObject(kPhoneLine);
         ClickTool(canvas_tool::kTagShowOrHide);
       }},
      {"front",
       [&] {
         canvas_->SelectCardObject(object_id::kNameLine);
         ClickTool(canvas_tool::kBringToFront);
       }},
      {"back",
       [&] {
         canvas_->SelectCardObject(kLogo);
         ClickTool(canvas_tool::kSendToBack);
       }},
      {"transparent picture",
       [&] {
         canvas_->SelectCardObject(kLogo);
         ClickTool(canvas_tool::kSolidOrTransparent);
       }},
      {"solid text",
       [&] {
         canvas_->SelectCardObject(object_id::kNameLine);
         ClickTool(canvas_tool::kSolidOrTransparent);
       }},
      {"font",
       [&] {
         Font font = DefaultLineFont();
         font.SetSize(20);
         font.bold = true;
         dialogs_.QueueFont(font);
         canvas_->SelectCardObject(object_id::kNameLine);
         ClickTool(canvas_tool::kFont);
       }},
      {"background colour",
       [&] {
         dialogs_.QueueColour(MakeColorRef(250, 240, 200));
         ClickTool(canvas_tool::kBackgroundColour);
       }},
      {"inserted picture",
       [&] {
         const Bitmap photo(60, 40, MakeColorRef(20, 120, 60));
         // Inserted through the document rather than the tool bar; asBackground makes the second
         // insertion a background instead of a picture object.
         ApplyInsertedPicture(form_->Document(), {photo, photo, "photo.jpg"}, {});
       }},
      {"inserted background",
       [&] {
         const Bitmap tile(30, 30, MakeColorRef(230, 230, 250));
         ApplyInsertedPicture(form_->Document(), {tile, tile, "tile.gif"}, {.asBackground = true});
       }},
      {"erase picture",
       [&] {
         dialogs_.QueueMessageAnswer(DialogAnswer::kYes);
         canvas_->SelectCardObject(kLogo);
         ClickTool(canvas_tool::kLockOrErase);
       }},
  };
  // Clearing the selection before and after each edit takes both byte snapshots in the same
  // selection state. Each edit must then leave exactly one undo step and round-trip through
  // Ctrl+Z, Ctrl+Shift+Z, and Ctrl+Z followed by Ctrl+Y.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    Editor().SelectCardObject(0);
    const std::vector<std::uint8_t> before = CardBytes();
    edit.perform();
    canvas_->SelectCardObject(0);
    const std::vector<std::uint8_t> after = CardBytes();
    ASSERT_NE(before, after);
    ASSERT_EQ(form_->Document().History().UndoSteps(), 1u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CardBytes(), before);
    ExpectCardMatchesDocument();
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CardBytes(), after);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(CardBytes(), after);
    ExpectCardMatchesDocument();
    EXPECT_TRUE(form_->Document().Modified());
    // Clearing undo between edits keeps the next edit's step count at exactly one.
    form_->Document().ClearUndo();
  }
}

TEST_F(CanvasTest, TheUndoHistoryStaysWithinItsBudgetAfterTenThousandMoves) {
  const UndoStack& history = form_->Document().History();
  // Moves alternate +5 and -5, so the name line swings between 60 and 65 and every step is a real
  // change.
  for (int move = 0; move < 10000; ++move) {
    const CardObject& name = Object(object_id::kNameLine);
    const CardPoint grip{name.left + 1, name.top + 1};
    const int dx = move % 2 == 0 ? 5 : -5;
    // These call the editor directly rather than sending Qt events to the view.
    Editor().Press(grip);
    Editor().MoveTo({grip.x + dx, grip.y});
    Editor().Release({grip.x + dx, grip.y});
  }
  EXPECT_LE(history.Bytes(), history.BudgetBytes());
  EXPECT_GT(history.UndoSteps(), 100u);
  // More than 100 but fewer than 10000 steps remain, so the budget drops the oldest steps while
  // keeping many recent ones.
  EXPECT_LT(history.UndoSteps(), 10000u) << "the oldest steps make room";
  const int left = Object(object_id::kNameLine).left;
  EXPECT_TRUE(Editor().Undo());
  // Undoing the last move restores the other of the two positions: 65 goes back to 60 and 60 goes
  // back to 65.
  EXPECT_EQ(Object(object_id::kNameLine).left, left == 60 ? 65 : 60);
}

// What the screen shows (and the development menu's screen image captures): the card where it
// lies, and a dragged picture under the pointer, gone from where it was.
TEST_F(CanvasTest, TheViewPaintsTheCardAndTheDraggedObject) {
  CardView& view = canvas_->View();
  const QPoint origin = view.CardOrigin();
  auto shown = [&](int x, int y) {
    return FromQColor(view.grab().toImage().pixelColor(origin + QPoint(x, y)));
  };
  const ColorRef logo = MakeColorRef(200, 30, 30);
  // (120,45) lies inside the red logo spanning (100,30) to (139,59), and (0,100) is on the card's
  // black frame.
  EXPECT_EQ(shown(120, 45), logo);
  EXPECT_EQ(shown(0, 100), 0) << "the black frame";
  Press({120, 45});
  // Moving from (120,45) to (250,145) shifts by 130 and 100, so the logo pixel at (115,45) shows
  // at (245,145), while (135,55) shows the white card.
  MoveTo({250, 145});
  EXPECT_EQ(shown(245, 145), logo) << "the picture follows the pointer";
  EXPECT_EQ(shown(135, 55), 0xFFFFFF) << "and leaves the card's colour behind";
  Release({250, 145});
  EXPECT_EQ(shown(245, 145), logo);
}

TEST_F(CanvasTest, TheToolUnderThePointerRisesAndExplainsItselfUntilThePointerLeaves) {
  PanelButton* size = canvas_->ToolBar().Button(canvas_tool::kSize);
  // A move over the size button raises it and sets the hint code to that tool. A later move over
  // the card restores its normal look, while the move button stays sunk as the active mode.
  QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), size->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(size, &over);
  EXPECT_EQ(size->CurrentLook(), PanelButton::Look::kRisen);
  EXPECT_EQ(canvas_->HintCode(), canvas_tool::kSize);
  Mouse(QEvent::MouseMove, {300, 180}, Qt::NoButton);
  EXPECT_EQ(size->CurrentLook(), PanelButton::Look::kNormal);
  EXPECT_EQ(canvas_->ToolBar().Button(canvas_tool::kMove)->CurrentLook(), PanelButton::Look::kSunk)
      << "the active mode stays pressed";
}

TEST_F(CanvasTest, HintCodesShowTheirTexts) {
  // Hint 6 joins texts 1205 and 1229 with a space. Code 0 keeps the previous hint code, and 204
  // shows text 2904 alone.
  canvas_->ShowHintText(6);
  const TextTable& texts = form_->Texts();
  EXPECT_EQ(canvas_->HintPanel().Text(),
            TextOf(texts, 1205) + QLatin1Char(' ') + TextOf(texts, 1229));
  canvas_->ShowHintText(0);
  EXPECT_EQ(canvas_->HintCode(), 6);
  canvas_->ShowHintText(204);
  EXPECT_EQ(canvas_->HintPanel().Text(), TextOf(texts, 2904));
  // Other frames show their hints through the main window.
  form_->Services().ShowCanvasHint(3235);
  EXPECT_EQ(canvas_->HintCode(), 3235);
}

TEST_F(CanvasTest, TheHintPanelShowsBelowTheCardWhileHintsAreOn) {
  EXPECT_TRUE(canvas_->HintPanel().isVisible());
  form_->Services().SetHintsShown(false);
  canvas_->UpdateHintPanel();
  EXPECT_FALSE(canvas_->HintPanel().isVisible());
  form_->Services().SetHintsShown(true);
  canvas_->UpdateHintPanel();
  EXPECT_TRUE(canvas_->HintPanel().isVisible());
  EXPECT_TRUE(form_->Menus().showHints->isEnabled());
  // A card that reaches down past the panel's top hides it, and Show hints cannot bring it back.
  form_->Document().SetCardGeometry("12,10,336,900");
  EXPECT_FALSE(canvas_->HintPanel().isVisible());
  EXPECT_FALSE(form_->Menus().showHints->isEnabled());
  form_->Document().SetCardGeometry("12,10,336,192");
  EXPECT_TRUE(form_->Menus().showHints->isEnabled());
}

TEST_F(CanvasTest, MovingAFreeLineMakesItsRowTheNotepadsCurrentRow) {
  // Row index 3 in the notepad, which the current-row checks below expect.
  constexpr std::int32_t kFreeLine = 195;  // the notepad's fourth row
  Place(kFreeLine, "Open Sundays", 20, 160);
  canvas_->RepaintCard();
  form_->ShowInformationPage(PageOf(kFreeLine));
  auto* notepad = form_->findChild<Notepad*>();
  ASSERT_NE(notepad, nullptr);
  Drag({22, 162}, {42, 172});
  EXPECT_EQ(Object(kFreeLine).left, 40);
  // The notepad stays (a rebuild would lose what its Undo holds) and follows the line.
  ASSERT_EQ(form_->findChild<Notepad*>(), notepad);
  EXPECT_EQ(notepad->CurrentRow(), 3);
  EXPECT_EQ(form_->Services().BannerGridRow(), 3);
}

TEST_F(CanvasTest, DisposingTheCanvasRendersTheUploadImageFromTheDocument) {
  canvas_->SelectCardObject(kLogo);
  form_->Deploy().uploadImage.clear();
  // Disposing fills uploadImage again after it was cleared, and drops the selection so SelectedId
  // returns 0.
  canvas_->DisposeCanvas();
  EXPECT_FALSE(form_->Deploy().uploadImage.empty());
  EXPECT_EQ(canvas_->SelectedId(), 0);
}

}  // namespace
}  // namespace quelda
