// The style bar and picture bar on a real document, with a host that stands in for the canvas.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "controllers/document_controller.h"
#include "document/object_ids.h"
#include "document/picture.h"
#include "editor/canvas/card_canvas.h"
#include "editor/style/picture_rescaling.h"
#include "editor/style/style_bar_widget.h"
#include "panels/colour_combo.h"
#include "qt_support/main_window_fixture.h"

namespace quelda {
namespace {

// Tests the style bar against a real document from the main-window fixture, with TestHost taking
// the canvas's place and recording each call the bar makes to it. Each test builds card objects
// through Info() and selects one with Select, which stores the id in the host and has the bar show
// that object. It then drives the bar by keys, clicks or its chosen-item methods and checks the
// document, its undo history and the bar's widgets. A picture is inserted as a padded shown bitmap
// plus a full-size copy at id + kFullSizeCopyOffset, whose left field the tests read as the
// percentage (100 at 100 %, 200 after doubling). The bar is built on first use and destroyed
// before the fixture's own teardown.
constexpr std::int32_t kLine = 1;
// A second line id, used for lines whose look differs from the first.
constexpr std::int32_t kFreeLine = 192;

// Records instead of acting: SelectedId returns whatever a test stored in selected, so a test can
// put a selection back (as in the copy test) without the bar showing it again.
class TestHost final : public StyleBarHost {
 public:
  std::int32_t SelectedId() const override { return selected; }
  // Clears the selection as well as counting, so the copy test must restore selected before it
  // clicks Copy.
  void DeselectCardObject() override {
    selected = 0;
    ++deselections;
  }
  void OpenPictureCopy(const Bitmap& picture, const std::string& fileName) override {
    copiedPicture = picture;
    copiedName = fileName;
  }
  // Kept in order, so the hover test can compare the whole sequence of codes.
  void ShowHintText(int code) override { hints.push_back(code); }
  void EnableCurrentStyleCommand(bool enabled) override { styleCommandEnabled = enabled; }

  std::int32_t selected = 0;
  int deselections = 0;
  std::optional<Bitmap> copiedPicture;
  std::string copiedName;
  std::vector<int> hints;
  bool styleCommandEnabled = false;
};

// Registered only around one keystroke in the font-size test, so changes made while setting up are
// not in the list.
class ChangeRecorder final : public DocumentListener {
 public:
  void DocumentChanged(const DocumentChange& change) override { changes.push_back(change); }
  std::vector<DocumentChange> changes;
};

// A picture with a different colour in every pixel, so that any shift or blur shows.
Bitmap Gradient(int width, int height) {
  // Channels are x*5, y*7 and (x+y)*3 cut to 8 bits; pixel (3, 2), for example, is (15, 14, 15).
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(
          x, y,
          MakeColorRef(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7),
                       static_cast<std::uint8_t>((x + y) * 3)));
  return bitmap;
}

class StyleBarTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  void TearDown() override {
    // The bar was given the form's services and host_, so it is destroyed before the fixture tears
    // the form down.
    bar_.reset();
    MainWindowTest::TearDown();
  }

  CardDocument& Info() { return form_->Info(); }
  EditorPreferences& Preferences() { return form_->EditorSettings(); }
  DocumentController& Document() { return form_->Document(); }

  StyleBarWidget& Bar() {
    if (!bar_) {
      // No parent widget; the 420 x 39 size lets the hover test point at x = 400 and still be
      // inside the bar.
      bar_ = std::make_unique<StyleBarWidget>(form_->Services(), form_->Services(), host_, nullptr);
      bar_->resize(420, 39);
      bar_->show();
    }
    return *bar_;
  }

  CardObject& Line(std::int32_t id, const std::string& text) {
    CardObject* line = Info().SetObject(id, text);
    // Gives the line a font of its own; a line whose font is reset shows an empty, disabled name
    // list.
    line->font = DefaultLineFont();
    return *line;
  }

  // Sets the host's selection first, then shows the found object; tests pass 0 to show the bar
  // with nothing selected.
  void Select(std::int32_t id) {
    host_.selected = id;
    Bar().ShowStyleOf(Info().FindObject(id));
  }

  // An inserted picture as the insert-picture panel leaves it at 100 %: the shown picture
  // clipped to the card and padded, and its full-size copy.
  std::int32_t InsertPicture(const Bitmap& source) {
    const std::int32_t id = Info().NextPictureId();
    // The shown bitmap ends one pixel larger than the scaled picture, clipped to the card less
    // two: 40 x 30 at 200 % gives 81 x 61, and 250 x 200 on a 336 x 192 card gives 251 x 191.
    const Picture shown =
        MakePicture(PaddedForCard(source, Info().CardWidth() - 2, Info().CardHeight() - 2), false);
    CardObject* picture = Info().SetObject(id, "logo.png", &shown);
    // Both the object and its drawn bitmap share one size, so later width checks read the shown
    // size.
    picture->left = picture->top = 1;
    picture->width = shown.bitmap.Width();
    picture->height = shown.bitmap.Height();
    picture->placed = true;
    const Picture full = MakePicture(source, false);
    CardObject* copy = Info().SetObject(id + object_id::kFullSizeCopyOffset, "logo.png", &full);
    // Left 100 matches the 100 % the box shows; top changes with the resampling method, as
    // MethodChosen(5) sets it to 5.
    copy->left = 100;
    copy->top = 0;
    copy->width = source.Width();
    copy->height = source.Height();
    return id;
  }

  const Bitmap& ShownBitmap(std::int32_t id) { return Info().FindObject(id)->picture->bitmap; }
  const CardObject& FullSizeCopy(std::int32_t id) {
    return *Info().FindObject(id + object_id::kFullSizeCopyOffset);
  }
  std::string BoxText() { return Bar().PercentBox().text().toStdString(); }
  void TypePercent(const char* text) {
    // Selecting all first makes the typed text replace the box; no Return is sent, so the
    // percentage stays pending.
    Bar().PercentBox().selectAll();
    QTest::keyClicks(&Bar().PercentBox(), QString::fromLatin1(text));
  }

  TestHost host_;
  std::unique_ptr<StyleBarWidget> bar_;
};

TEST_F(StyleBarTest, ChangingTheSizeOfTheSelectedLineWritesItsFontAsOneUndoStep) {
  const Font fontBefore = *Line(kLine, "Jo Smith").font;
  // A byte snapshot of the document, compared afterwards to prove that showing a selection wrote
  // nothing.
  const std::vector<std::uint8_t> before = Info().WriteDocument(false);
  const std::size_t steps = Document().History().UndoSteps();
  Select(kLine);
  // Showing the selection writes nothing.
  EXPECT_EQ(Bar().FontSizes().currentText(), QStringLiteral("8"));
  EXPECT_TRUE(host_.styleCommandEnabled);
  EXPECT_EQ(Document().History().UndoSteps(), steps);
  EXPECT_EQ(Info().WriteDocument(false), before);
  EXPECT_FALSE(Document().Modified());

  ChangeRecorder recorder;
  Document().AddListener(&recorder);
  // Down moves the size list to its next item; only this change is recorded, and it must be a
  // single object change for kLine.
  QTest::keyClick(&Bar().FontSizes(), Qt::Key_Down);  // 8 -> 9, a person's choice
  Document().RemoveListener(&recorder);

  const Font& font = *Info().FindObject(kLine)->font;
  EXPECT_EQ(font.Size(), 9);
  // The size is stored as a negative height; 9 gives -12.
  EXPECT_EQ(font.height, -12);
  EXPECT_EQ(font.face, "Arial");
  EXPECT_TRUE(Document().Modified());
  EXPECT_EQ(Document().History().UndoSteps(), steps + 1);
  ASSERT_FALSE(recorder.changes.empty());
  EXPECT_EQ(recorder.changes.front().kind, DocumentChangeKind::kObjectChanged);
  EXPECT_EQ(recorder.changes.front().id, kLine);

  // Undo restores the whole font, and the size list must show 8 again without the test
  // reselecting.
  ASSERT_TRUE(Document().Undo());
  EXPECT_EQ(*Info().FindObject(kLine)->font, fontBefore);
  EXPECT_EQ(Document().History().UndoSteps(), steps);
  // The bar follows the restored document.
  EXPECT_EQ(Bar().FontSizes().currentText(), QStringLiteral("8"));
}

TEST_F(StyleBarTest, NameAndStyleListsRestyleTheLineAndKeepAFontThatIsNotInstalled) {
  CardObject& line = Line(kLine, "Jo Smith");
  line.font->face = "Quelda Nonexistent Face";
  line.font->underline = true;
  Select(kLine);
  EXPECT_EQ(Bar().FontNames().currentText(), QStringLiteral("Quelda Nonexistent Face"));

  // Style and size are applied separately, each keeping the unknown face and the underline, which
  // the style list does not carry.
  Bar().StyleChosen(3);     // Bold Italic
  Bar().FontSizeChosen(5);  // 14
  const Font& font = *Info().FindObject(kLine)->font;
  EXPECT_EQ(font.face, "Quelda Nonexistent Face");
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.italic);
  EXPECT_TRUE(font.underline);  // underline keeps its state
  EXPECT_EQ(font.Size(), 14);

  // Choosing item 0 writes whatever face the list holds there, whichever fonts are installed.
  const int installedItem = 0;
  const std::string installed = Bar().FontNames().itemText(installedItem).toStdString();
  Bar().FontNameChosen(installedItem);
  EXPECT_EQ(Info().FindObject(kLine)->font->face, installed);

  // A line without a font of its own shows nothing and offers no current style.
  Info().SetObject(kFreeLine, "Free")->font.reset();
  Select(kFreeLine);
  EXPECT_EQ(Bar().FontNames().currentIndex(), -1);
  EXPECT_FALSE(Bar().FontNames().isEnabled());
  EXPECT_FALSE(host_.styleCommandEnabled);
}

TEST_F(StyleBarTest, AColourThatIsNeitherStandardNorCustomIsTheRememberedLastItem) {
  Preferences().customColours = {"colorA=123456", "colorB=FFFFFFFF"};
  Line(kLine, "Jo Smith").font->colour = 0x2468AC;
  Select(kLine);
  QComboBox& colours = Bar().Colours();
  // Nineteen items; the remembered colour is the last one, so a colour found neither among the
  // standard nor the custom items takes index 18.
  ASSERT_EQ(colours.count(), 16 + 1 + 1 + 1);
  EXPECT_EQ(colours.currentIndex(), 18);
  EXPECT_EQ(colours.itemText(18), QStringLiteral("Custom"));
  EXPECT_EQ(Bar().ColourEntries().Entries()[18].colour, 0x2468AC);

  // A custom colour is found among the custom items; a standard one among the first 16.
  Line(kFreeLine, "Free").font->colour = 0x123456;
  Select(kFreeLine);
  EXPECT_EQ(colours.currentIndex(), 17);
  Bar().ColourChosen(9);
  EXPECT_EQ(Info().FindObject(kFreeLine)->font->colour, 0x0000FF);
  EXPECT_EQ(colours.itemText(9), QStringLiteral("Red"));
}

TEST_F(StyleBarTest, CustomizeChoosesAColourThroughTheDialogWithoutRestylingTheLine) {
  Preferences().customColours = {"colorA=123456"};
  Line(kLine, "Jo Smith").font->colour = 0x0000FF;
  Select(kLine);
  const std::size_t steps = Document().History().UndoSteps();

  // A cancelled dialog puts the list back on the line's own colour, item 9.
  dialogs_.QueueColour(std::nullopt);
  Bar().ColourChosen(ColourList::kCustomizeItem);
  EXPECT_EQ(Bar().Colours().currentIndex(), 9);  // back to Red

  dialogs_.QueueColour(0x0A0B0C);
  Bar().ColourChosen(ColourList::kCustomizeItem);
  ASSERT_EQ(dialogs_.colourRequests.size(), 2u);
  // The second dialog opens on the line's colour and the preferences' custom colours.
  EXPECT_EQ(dialogs_.colourRequests[1].initial, 0x0000FF);
  EXPECT_EQ(dialogs_.colourRequests[1].customColours, Preferences().customColours);
  // An accepted colour only becomes the remembered last item; the line and the undo history stay
  // as they were.
  EXPECT_EQ(Bar().Colours().currentIndex(), Bar().Colours().count() - 1);
  EXPECT_EQ(Bar().ColourEntries().Remembered(), 0x0A0B0C);
  EXPECT_EQ(Info().FindObject(kLine)->font->colour, 0x0000FF);
  EXPECT_EQ(Document().History().UndoSteps(), steps);

  // Choosing the remembered item applies it.
  Bar().ColourChosen(Bar().Colours().currentIndex());
  EXPECT_EQ(Info().FindObject(kLine)->font->colour, 0x0A0B0C);
}

TEST_F(StyleBarTest, AsTheCurrentStyleGivesNewLinesTheShownLook) {
  CardObject& line = Line(kLine, "Jo Smith");
  line.font->face = "Courier New";
  line.font->SetSize(14);
  line.font->colour = 0x008000;
  line.font->bold = true;
  Select(kLine);
  // Copies the shown line's look into the default-style object, which SetObject then gives to each
  // new line.
  Bar().SetDefaultStyleFromCurrent();

  const CardObject* style = Info().FindObject(object_id::kDefaultStyle);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->text, "default");
  ASSERT_TRUE(style->brush.has_value());
  EXPECT_EQ(style->brush->style, BrushStyle::kClear);
  EXPECT_TRUE(Document().Modified());

  const Font& font = *Info().SetObject(kFreeLine, "New line")->font;
  EXPECT_EQ(font.face, "Courier New");
  EXPECT_EQ(font.Size(), 14);
  EXPECT_EQ(font.colour, 0x008000);
  EXPECT_TRUE(font.bold);
  EXPECT_FALSE(font.italic);

  // Nothing shown, nothing taken.
  Select(0);
  const std::vector<std::uint8_t> before = Info().WriteDocument(false);
  Bar().SetDefaultStyleFromCurrent();
  EXPECT_EQ(Info().WriteDocument(false), before);
}

TEST_F(StyleBarTest, DoublingThenHalvingReturnsExactlyToTheOriginalPicture) {
  const Bitmap source = Gradient(40, 30);
  const std::int32_t id = InsertPicture(source);
  const Bitmap original = ShownBitmap(id);
  Select(id);
  // A picture selection swaps the font lists for the picture bar.
  EXPECT_TRUE(Bar().FontNames().isHidden());
  EXPECT_FALSE(Bar().PercentBox().isHidden());
  EXPECT_EQ(BoxText(), "100%");

  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  EXPECT_EQ(BoxText(), "200%");
  // 40 x 30 doubled is 80 x 60, plus the one-pixel padding.
  EXPECT_EQ(Info().FindObject(id)->width, 81);
  EXPECT_EQ(Info().FindObject(id)->height, 61);
  EXPECT_EQ(FullSizeCopy(id).left, 200);
  // The full-size copy keeps the source bitmap; only its left field moves to 200.
  EXPECT_EQ(FullSizeCopy(id).picture->bitmap, source);
  EXPECT_TRUE(Document().Modified());

  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);
  EXPECT_EQ(BoxText(), "100%");
  // Halving the doubled picture must give back the very first bitmap, which holds only when each
  // size is drawn from the source.
  EXPECT_EQ(ShownBitmap(id), original);
  EXPECT_EQ(FullSizeCopy(id).left, 100);

  // Halving twice and doubling twice comes back too: every size is made from the source.
  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);
  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);
  EXPECT_EQ(BoxText(), "25%");
  // 40 at 25 % is 10, plus one.
  EXPECT_EQ(Info().FindObject(id)->width, 11);
  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  EXPECT_EQ(ShownBitmap(id), original);

  // Each step was one undo step, and the bar follows an undo.
  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  ASSERT_TRUE(Document().Undo());
  EXPECT_EQ(ShownBitmap(id), original);
  EXPECT_EQ(BoxText(), "100%");
}

TEST_F(StyleBarTest, TypedPercentagesApplyCancelAndRefuse) {
  const std::int32_t id = InsertPicture(Gradient(40, 30));
  Select(id);

  TypePercent("250%");
  // While a typed value waits, the method list hides and the arrows turn into apply and cancel.
  EXPECT_TRUE(Bar().Methods().isHidden());
  EXPECT_EQ(Bar().PictureBar().UpMark(), ArrowMark::kApply);
  EXPECT_EQ(Bar().PictureBar().DownMark(), ArrowMark::kCancel);
  QTest::keyClick(&Bar().PercentBox(), Qt::Key_Return);
  EXPECT_EQ(BoxText(), "250%");
  // 40 x 30 at 250 % is 100 x 75, plus one each way.
  EXPECT_EQ(Info().FindObject(id)->width, 101);
  EXPECT_EQ(Info().FindObject(id)->height, 76);
  EXPECT_FALSE(Bar().Methods().isHidden());

  const std::vector<std::uint8_t> before = Info().WriteDocument(false);
  TypePercent("0");
  // Zero is refused: neither Return nor the up arrow changes the document, and the box keeps the
  // text as typed.
  EXPECT_EQ(Bar().PictureBar().UpMark(), ArrowMark::kInvalid);
  QTest::keyClick(&Bar().PercentBox(), Qt::Key_Return);
  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  EXPECT_EQ(Info().WriteDocument(false), before);
  EXPECT_EQ(BoxText(), "0");

  TypePercent("60");
  // Escape drops the typed 60 and shows the last applied 250 % again.
  QTest::keyClick(&Bar().PercentBox(), Qt::Key_Escape);
  EXPECT_EQ(BoxText(), "250%");
  EXPECT_EQ(Bar().PictureBar().UpMark(), ArrowMark::kArrow);
  EXPECT_EQ(Info().WriteDocument(false), before);

  // The down button cancels too; a method of its own resamples at the current percentage.
  TypePercent("75");
  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);
  EXPECT_EQ(BoxText(), "250%");
  // Choosing a method resamples at the 250 % already applied, so the width stays 101.
  Bar().MethodChosen(5);
  EXPECT_EQ(FullSizeCopy(id).top, 5);
  EXPECT_EQ(Info().FindObject(id)->width, 101);
}

TEST_F(StyleBarTest, APictureLargerThanTheCardIsClippedToTheCardLessTwoPixels) {
  const std::int32_t id = InsertPicture(Gradient(500, 400));
  ASSERT_EQ(Info().CardWidth(), 336);
  ASSERT_EQ(Info().CardHeight(), 192);
  Select(id);
  // Halving 500 x 400 gives 250 x 200; the height is clipped to 190 and padded to 191, while the
  // copy keeps the full 500.
  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);  // 250 x 200
  EXPECT_EQ(Info().FindObject(id)->width, 251);
  EXPECT_EQ(Info().FindObject(id)->height, 191);
  EXPECT_EQ(ShownBitmap(id).Height(), 191);
  EXPECT_EQ(FullSizeCopy(id).width, 500);
}

TEST_F(StyleBarTest, APictureWithoutAFullSizeCopyGetsOneOnItsFirstRescale) {
  const Bitmap source = Gradient(20, 10);
  // The picture is inserted with its transparent flag set and no full-size copy.
  const Picture shown = MakePicture(PaddedForCard(source, 334, 190), true);
  const std::int32_t id = object_id::kFirstPicture;
  Info().SetObject(id, "old.bmp", &shown);
  Select(id);
  // The first doubling builds the copy from the shown bitmap without its padding, taking the
  // picture's name; the transparent flag stays set.
  QTest::mouseClick(&Bar().UpArrow(), Qt::LeftButton);
  const CardObject& copy = FullSizeCopy(id);
  EXPECT_EQ(copy.picture->bitmap, source);
  EXPECT_EQ(copy.text, "old.bmp");
  EXPECT_EQ(copy.left, 200);
  EXPECT_TRUE(Info().FindObject(id)->picture->transparent);
  EXPECT_EQ(Info().FindObject(id)->text, "old.bmp");
}

// The arrows double past the 100000 a person may type; selecting the picture again shows the
// percentage it has, and halving goes on from there.
TEST_F(StyleBarTest, AStoredPercentageAboveWhatCanBeTypedIsKeptWhenSelectedAgain) {
  const std::int32_t id = InsertPicture(Gradient(2, 2));
  // Set straight in the document, above anything the box accepts when typed.
  Info().FindObject(id + object_id::kFullSizeCopyOffset)->left = 160000;
  Select(id);
  EXPECT_EQ(BoxText(), "160000%");
  QTest::mouseClick(&Bar().DownArrow(), Qt::LeftButton);
  EXPECT_EQ(BoxText(), "80000%");
  EXPECT_EQ(FullSizeCopy(id).left, 80000);
  // 2 pixels at 80000 % is 1600, clipped to the card width less two and padded by one.
  EXPECT_EQ(ShownBitmap(id).Width(), std::min(1600, Info().CardWidth() - 2) + 1);
}

TEST_F(StyleBarTest, WithAPictureSelectedTheStyleListsLeaveItAloneAndCopyHandsItOver) {
  const Bitmap source = Gradient(40, 30);
  const std::int32_t id = InsertPicture(source);
  Select(id);
  const std::vector<std::uint8_t> before = Info().WriteDocument(false);
  // A size chosen while a picture is selected deselects it once and writes nothing.
  Bar().FontSizeChosen(5);
  EXPECT_EQ(host_.deselections, 1);
  EXPECT_EQ(Info().WriteDocument(false), before);

  // Put back, since the deselection cleared it, so Copy finds the picture.
  host_.selected = id;
  QTest::mouseClick(&Bar().CopyButton(), Qt::LeftButton);
  ASSERT_TRUE(host_.copiedPicture.has_value());
  EXPECT_EQ(*host_.copiedPicture, source);  // as shown, without its padding
  EXPECT_EQ(host_.copiedName, "logo.png");

  Select(0);
  EXPECT_TRUE(Bar().PercentBox().isHidden());
  EXPECT_FALSE(Bar().FontNames().isHidden());
}

// The pointer over a widget, told to that widget alone.
void MoveOver(QWidget& widget, QPoint at = QPoint(5, 5)) {
  // Sent straight to the widget, so the real pointer position plays no part.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

TEST_F(StyleBarTest, HintsFollowThePointerOverThePictureBar) {
  const std::int32_t id = InsertPicture(Gradient(40, 30));
  Select(id);
  host_.hints.clear();
  MoveOver(Bar().UpArrow());
  // Hovering over a button raises it, and moving to another button or an empty part of the bar
  // lowers it again.
  EXPECT_EQ(Bar().UpArrow().CurrentLook(), PanelButton::Look::kRisen);
  MoveOver(Bar().CopyButton());
  EXPECT_EQ(Bar().UpArrow().CurrentLook(), PanelButton::Look::kNormal);
  MoveOver(Bar(), QPoint(400, 5));
  EXPECT_EQ(Bar().CopyButton().CurrentLook(), PanelButton::Look::kNormal);
  // While a typed percentage waits, the arrows no longer explain doubling and halving.
  TypePercent("50");
  MoveOver(Bar().DownArrow());
  // The codes shown so far, in order, ending with the one for the down arrow while a typed
  // percentage waits.
  EXPECT_EQ(host_.hints, (std::vector<int>{114, 3241, 130}));
  // Over the bar of a text line there is nothing to explain.
  Line(kLine, "Jo Smith");
  Select(kLine);
  MoveOver(Bar(), QPoint(400, 5));
  // Over a text line's bar nothing more is shown, so the count stays three.
  EXPECT_EQ(host_.hints.size(), 3u);
}

// The bar in its place: the canvas's second tool row, on the canvas's selection.
TEST_F(MainWindowTest, TheCanvasShowsItsSelectionInTheStyleBarAndRedrawsWhatTheBarChanges) {
  Start();
  form_->resize(1000, 700);
  form_->show();
  CardCanvas* canvas = FindCanvas(form_->Services());
  ASSERT_NE(canvas, nullptr);
  // The bar under test is the canvas's own, not one the fixture builds.
  auto* bar = dynamic_cast<StyleBarWidget*>(canvas->CurrentStyleBar());
  ASSERT_NE(bar, nullptr);
  CardObject* line = form_->Info().SetObject(kLine, "Jo Smith");
  line->hidden = false;
  // Moving and repainting measures the line, so its width is known before the size changes.
  form_->Info().MoveObject(kLine, 60, 40);
  canvas->RepaintCard();
  const std::int32_t widthBefore = form_->Info().FindObject(kLine)->width;
  ASSERT_GT(widthBefore, 0);

  canvas->SelectCardObject(kLine);
  // The bar is told of the selection directly, from the canvas's selected id.
  bar->ShowStyleOf(form_->Info().FindObject(canvas->SelectedId()));
  EXPECT_EQ(bar->FontSizes().currentText(),
            QString::number(form_->Info().FindObject(kLine)->font->Size()));
  bar->FontSizeChosen(SizeItemOf(24));
  // The canvas redrew the line from the announced change, which measures it anew.
  EXPECT_GT(form_->Info().FindObject(kLine)->width, 2 * widthBefore);
  EXPECT_EQ(form_->Info().FindObject(kLine)->font->Size(), 24);
}

}  // namespace
}  // namespace quelda
