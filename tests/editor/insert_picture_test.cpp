// Inserting pictures: the model edit, reading picture files of every imported type, the
// insert-picture panel, and exporting the card.
#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <fstream>

#include "codecs/picture_file.h"
#include "controllers/document_controller.h"
#include "document/card_export.h"
#include "document/card_renderer.h"
#include "document/object_ids.h"
#include "editor/picture/insert_picture_panel.h"
#include "editor/picture/inserted_picture.h"
#include "editor/picture/picture_import.h"
#include "platform/file_io.h"
#include "platform/picture_file_reader.h"
#include "qt_support/main_window_fixture.h"
#include "support/reworded_texts.h"
#include "text/lang.h"

namespace quelda {
namespace {

// Both colours are compared pixel by pixel in the tests below; the card colour is the one that
// shows through where an imported picture is transparent.
constexpr ColorRef kCardColour = MakeColorRef(40, 90, 200);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);

// A picture whose every column differs, so clipping from the wrong side shows.
Bitmap Stripes(int width, int height) {
  // The red channel holds the column index cast to 8 bits, so it repeats every 256 columns, while
  // green and blue stay at 100 and 50 for every pixel.
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, MakeColorRef(static_cast<std::uint8_t>(x), 100, 50));
  return picture;
}

// A 336 x 192 card and its document controller, without any window.
class ApplyInsertedPictureTest : public ::testing::Test {
 protected:
  // The geometry string gives the card a width of 336 and a height of 192, which is what the
  // card-size assertions compare against; object 1 gives the card a text line besides any picture.
  ApplyInsertedPictureTest() {
    info_.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info_.SetObject(1, "Jo Smith");
  }
  int BackgroundObjects() const {
    // Each object matching either background id adds 1, because the boolean result of the
    // comparison converts to 0 or 1.
    int count = 0;
    for (const CardObject& object : info_.Objects())
      count +=
          object.id == object_id::kBackgroundPicture || object.id == object_id::kBackgroundFullSize;
    return count;
  }

  // info_ is declared before document_, so it is built first and document_ wraps an already
  // constructed document; reordering these fields would hand the controller an unconstructed
  // object.
  CardDocument info_;
  DocumentController document_{info_};
  // At 500 x 400, the source is larger than the 336 x 192 card in both directions, so it is always
  // either clipped or made to grow the card.
  Bitmap source_ = Stripes(500, 400);
};

// Each case builds its own document rather than using the fixture, so the card size changed by one
// case cannot leak into the next.
TEST_F(ApplyInsertedPictureTest, LargePictureIsClippedOrGrowsTheCard) {
  struct Case {
    bool adjust;
    int cardWidth, cardHeight, objectWidth, objectHeight;
  };
  // Without adjusting, the object runs from (1,1) to the card's edge, giving 335 x 191. With
  // adjusting, 500 x 400 plus one padding column and row gives 501 x 401, and the card is one
  // pixel wider and taller again at 502 x 402.
  for (const Case& c : {Case{false, 336, 192, 335, 191}, Case{true, 502, 402, 501, 401}}) {
    CardDocument info;
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info.SetObject(1, "Jo Smith");
    DocumentController document(info);
    // The first bitmap is the full-size original kept in the copy; the second is the picture that
    // is placed. Here both are the unscaled source.
    const std::int32_t id = ApplyInsertedPicture(document, {source_, source_, "logo.bmp"},
                                                 {.adjustCardSize = c.adjust, .method = 5});
    ASSERT_EQ(id, object_id::kFirstPicture);
    EXPECT_EQ(info.CardWidth(), c.cardWidth);
    EXPECT_EQ(info.CardHeight(), c.cardHeight);
    const CardObject& picture = *info.FindObject(id);
    EXPECT_EQ(info.Objects().front().id, id) << "behind everything";
    // Bounds are written as left, top, right, bottom, so the right edge is 1 plus the object's
    // width.
    EXPECT_EQ(picture.Bounds(), (Rect{1, 1, 1 + c.objectWidth, 1 + c.objectHeight}));
    EXPECT_TRUE(picture.placed);
    EXPECT_EQ(picture.text, "logo.bmp");
    ASSERT_EQ(picture.picture->bitmap.Width(), c.objectWidth);
    // The top-left part is kept; the extra column repeats the last real one.
    EXPECT_EQ(picture.picture->bitmap.Pixel(10, 10), source_.Pixel(10, 10));
    // The last column is padding, so the kept picture is one column narrower than the object.
    // Clipped: column 334 repeats source column 333. Grown: column 500 repeats column 499.
    EXPECT_EQ(picture.picture->bitmap.Pixel(c.objectWidth - 1, 0),
              source_.Pixel(c.objectWidth - 2, 0));
    const CardObject& copy = *info.FindObject(id + object_id::kFullSizeCopyOffset);
    EXPECT_EQ(copy.picture->bitmap, source_);
    // The full-size copy stores the scale percentage in left and the scaling method in top: 100 %
    // and method 5 here.
    EXPECT_EQ(copy.left, 100);
    EXPECT_EQ(copy.top, 5);
    EXPECT_TRUE(document.Modified());
    // One undo step takes the picture, its copy and the card size back.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(info.FindObject(id), nullptr);
    EXPECT_EQ(info.FindObject(id + object_id::kFullSizeCopyOffset), nullptr);
    EXPECT_EQ(info.CardWidth(), 336);
  }
}

// Ids start at 10000 and rise, and freeing 10000 makes it the next id handed out again. An empty
// bitmap inserts nothing and yields 0.
TEST_F(ApplyInsertedPictureTest, PicturesTakeTheLowestFreeId) {
  const Bitmap small = Stripes(20, 10);
  EXPECT_EQ(ApplyInsertedPicture(document_, {small, small, "a"}, {}), 10000);
  EXPECT_EQ(ApplyInsertedPicture(document_, {small, small, "b"}, {}), 10001);
  document_.RemoveObject(10000);
  EXPECT_EQ(ApplyInsertedPicture(document_, {small, small, "c"}, {}), 10000);
  EXPECT_EQ(ApplyInsertedPicture(document_, {Bitmap(), Bitmap(), "d"}, {}), 0);
}

// A second background replaces the first pair instead of adding to it, so exactly one displayed
// background and one full-size copy remain.
TEST_F(ApplyInsertedPictureTest, BackgroundTwiceKeepsOneOfEach) {
  const Bitmap first = Stripes(30, 20);
  const Bitmap second = Stripes(60, 40);
  ASSERT_EQ(ApplyInsertedPicture(document_, {first, first, "one"}, {.asBackground = true}),
            object_id::kBackgroundPicture);
  // Here the full-size slot gets the 60 x 40 picture and the displayed background gets the 30 x 20
  // one, which is why the expectations below appear crossed.
  ASSERT_EQ(ApplyInsertedPicture(document_, {second, first, "two"},
                                 {.asBackground = true, .method = 3, .percentage = 50}),
            object_id::kBackgroundPicture);
  EXPECT_EQ(BackgroundObjects(), 2);
  EXPECT_EQ(info_.FindObject(object_id::kBackgroundPicture)->picture->bitmap, first);
  const CardObject& fullSize = *info_.FindObject(object_id::kBackgroundFullSize);
  EXPECT_EQ(fullSize.picture->bitmap, second);
  EXPECT_EQ(fullSize.text, "two");
  // As with card pictures, left carries the percentage (50) and top carries the method (3) of the
  // full-size copy.
  EXPECT_EQ(fullSize.left, 50);
  EXPECT_EQ(fullSize.top, 3);
  EXPECT_EQ(fullSize.width, 60);
  // The card's size never follows a background.
  EXPECT_EQ(info_.CardWidth(), 336);
}

// The main window with a card of 336 x 192 in a non-white colour, so that transparent parts of
// an imported picture show whether they were laid over the card.
class InsertPictureTest : public MainWindowTest {
 protected:
  // Start() must run first, since the card settings are applied to the form it creates.
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    form_->Info().SetObject(object_id::kCardGeometry, "12,10,336,192");
    form_->Info().SetBackgroundColour(kCardColour);
  }

  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  std::string WriteText(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed back for reading.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

  // A picture with a transparent left half, an opaque red right half and one half-transparent
  // red pixel, saved by Qt in a format.
  std::string WriteAlphaPicture(const std::string& name, const char* format) {
    // The picture is 40 x 30. Columns 0 to 19 stay fully transparent and columns 20 to 39 are
    // opaque red, and pixel (5,5) is then overwritten with red at alpha 128.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
      for (int x = 20; x < 40; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
    image.setPixelColor(5, 5, QColor(255, 0, 0, 128));
    QImageWriter writer(QString::fromStdString(Path(name)), format);
    // Quality 100 keeps the loss from lossy formats such as WebP small enough for the tolerance
    // passed to ExpectAlphaPictureLook.
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return Path(name);
  }

  InsertPicturePanel* Panel() const {
    // The cast yields null when the popup shows no panel or a panel of another type, which is why
    // callers assert on the result before using it.
    return dynamic_cast<InsertPicturePanel*>(popup_->CurrentPanel());
  }

  // A channel within a tolerance (lossy formats).
  static void ExpectNear(ColorRef actual, ColorRef expected, int tolerance) {
    EXPECT_NEAR(RedOf(actual), RedOf(expected), tolerance);
    EXPECT_NEAR(GreenOf(actual), GreenOf(expected), tolerance);
    EXPECT_NEAR(BlueOf(actual), BlueOf(expected), tolerance);
  }
};

// Blending half red over the card colour (40,90,200) gives roughly (148,45,100): red (255+40)/2 =
// 147.5, green 90/2 = 45, blue 200/2 = 100.
void ExpectAlphaPictureLook(const Bitmap& read, int tolerance) {
  ASSERT_EQ(read.Width(), 40);
  ASSERT_EQ(read.Height(), 30);
  const auto near = [tolerance](ColorRef actual, ColorRef expected) {
    EXPECT_NEAR(RedOf(actual), RedOf(expected), tolerance);
    EXPECT_NEAR(GreenOf(actual), GreenOf(expected), tolerance);
    EXPECT_NEAR(BlueOf(actual), BlueOf(expected), tolerance);
  };
  // Pixel (0,29) lies in the transparent half, so it must read back as the card colour.
  near(read.Pixel(0, 29), kCardColour);
  near(read.Pixel(30, 10), kRed);
  // Half of red over the card's colour.
  near(read.Pixel(5, 5), MakeColorRef(148, 45, 100));
}

// A 40 x 30 picture fits the 336 x 192 card, so the fitting-picture panel opens. The file's path
// is also stored in the first reopen slot.
TEST_F(InsertPictureTest, PngWithAlphaIsLaidOverTheCardColour) {
  ASSERT_TRUE(LoadPictureFile(form_->Services(), form_->Services(), form_->Services(),
                              WriteAlphaPicture("logo.png", "png")));
  ExpectAlphaPictureLook(form_->PictureSource(), 1);
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kFittingPicture);
  EXPECT_EQ(form_->Document().Reopen().Slot(0), Path("logo.png"));
  // Importing alone leaves the document as it was.
  EXPECT_FALSE(form_->Document().Modified());
}

// Where the image plugin is missing, the test is skipped rather than failed.
TEST_F(InsertPictureTest, WebpIsReadWhereQtHasThePlugin) {
  if (!CanReadWebp())
    GTEST_SKIP() << "Qt's WebP image plugin (qt6-image-formats-plugins) is missing";
  ASSERT_TRUE(LoadPictureFile(form_->Services(), form_->Services(), form_->Services(),
                              WriteAlphaPicture("photo.webp", "webp")));
  ExpectAlphaPictureLook(form_->PictureSource(), 3);
}

// The declared size is 400 x 300, ten times the 40 x 30 viewBox. The red rectangle therefore
// covers pixel columns 200 to 399, and everything left of that shows the card colour.
TEST_F(InsertPictureTest, SvgIsDrawnAtTheSizeItDeclares) {
  const std::string svg = WriteText(
      "mark.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 40 30'>"
      "<rect x='20' y='0' width='20' height='30' fill='#ff0000'/></svg>");
  ASSERT_TRUE(LoadPictureFile(form_->Services(), form_->Services(), form_->Services(), svg));
  const Bitmap& read = form_->PictureSource();
  ASSERT_EQ(read.Width(), 400);
  ASSERT_EQ(read.Height(), 300);
  EXPECT_EQ(read.Pixel(10, 150), kCardColour);
  EXPECT_EQ(read.Pixel(390, 150), kRed);
  // Larger than the card: the panel that offers clipping or growing the card.
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kLargePicture);
}

// The cases are a truncated PNG, a GIF header followed by junk, an SVG with no size, a text file
// and a file that does not exist. Each must fail in the same way.
TEST_F(InsertPictureTest, UnreadableFilesShowTheOpenError) {
  std::vector<std::uint8_t> png = EncodeExport(Stripes(30, 30), ImageFileType::kPng).value();
  png.resize(png.size() / 2);
  ASSERT_TRUE(WriteFileReplacing(Path("cut.png"), png));
  const std::string cases[] = {
      Path("cut.png"),
      WriteText("broken.gif", "GIF89a nonsense"),
      WriteText("nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'></svg>"),
      WriteText("notes.txt", "not a picture"),
      Path("missing.jpg"),
  };
  for (const std::string& path : cases) {
    // The message list is cleared for each path so that the count of exactly one refers only to
    // the current file.
    dialogs_.messages.clear();
    EXPECT_FALSE(LoadPictureFile(form_->Services(), form_->Services(), form_->Services(), path))
        << path;
    ASSERT_EQ(dialogs_.messages.size(), 1u) << path;
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kCancel);
    EXPECT_EQ(dialogs_.messages[0].text, form_->Texts().LookupText(137));
    EXPECT_TRUE(form_->PictureSource().Empty());
    // Even a failed open records the path in the first reopen slot.
    EXPECT_EQ(form_->Document().Reopen().Slot(0), path);
  }
  EXPECT_FALSE(popup_->CurrentPanel());
}

// The folder of the chosen file is remembered with a trailing slash. The open filter must offer
// SVG. A dialog cancelled with no file makes the import return false.
TEST_F(InsertPictureTest, ImportCommandRemembersTheFolder) {
  std::filesystem::create_directories(root_ / "art");
  const Bitmap small = Stripes(20, 10);
  ASSERT_TRUE(
      WriteFileReplacing(Path("art/small.png"), EncodeExport(small, ImageFileType::kPng).value()));
  dialogs_.QueueFile(Path("art/small.png"));
  ASSERT_TRUE(ImportPicture(form_->Services(), form_->Services(), form_->Services()));
  EXPECT_NE(dialogs_.fileRequests.back().filter.find("*.svg"), std::string::npos);
  EXPECT_EQ(form_->EditorSettings().pictureFolder, Path("art") + "/");
  EXPECT_EQ(form_->PictureSource(), small);
  dialogs_.QueueFile(std::nullopt);
  EXPECT_FALSE(ImportPicture(form_->Services(), form_->Services(), form_->Services()));
}

// At 100 %, the 500 x 400 picture exceeds the card, so the large-picture panel opens with clipping
// chosen and the clip-or-grow group visible.
TEST_F(InsertPictureTest, PanelPlacesALargePictureAsTheCheckBoxesSay) {
  ASSERT_TRUE(WriteFileReplacing(Path("big.bmp"),
                                 EncodeExport(Stripes(500, 400), ImageFileType::kBmp).value()));
  ASSERT_TRUE(
      LoadPictureFile(form_->Services(), form_->Services(), form_->Services(), Path("big.bmp")));
  InsertPicturePanel* panel = Panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Kind(), PanelKind::kLargePicture);
  EXPECT_TRUE(panel->State().AsPicture());
  EXPECT_TRUE(panel->State().Clip());
  EXPECT_TRUE(panel->ClipGroupShown());
  EXPECT_EQ(panel->PercentageText().toStdString(), "100%");

  // Ticking the background box hides the clip group, since a background never changes the card's
  // size. Picture is then ticked again and adjusting is chosen, so clipping is off.
  panel->BackgroundCheckClick(true);
  EXPECT_TRUE(panel->State().AsBackground());
  EXPECT_FALSE(panel->ClipGroupShown());
  panel->PictureCheckClick(true);
  panel->AdjustCheckClick(true);
  EXPECT_FALSE(panel->State().Clip());

  // Halved twice it fits the card, and the clip/adjust choice is no longer offered.
  panel->DownArrowClick();
  EXPECT_TRUE(panel->ClipGroupShown());
  panel->DownArrowClick();
  EXPECT_EQ(panel->PercentageText().toStdString(), "25%");
  EXPECT_EQ(panel->State().Result().Width(), 125);
  EXPECT_FALSE(panel->ClipGroupShown());
  // A typed percentage applies with Enter; an invalid one does nothing.
  panel->PercentageEdited(QStringLiteral("0"));
  panel->PercentageEnter();
  EXPECT_EQ(panel->State().Result().Width(), 125);
  panel->PercentageEscape();
  panel->PercentageEdited(QStringLiteral("80%"));
  panel->PercentageEnter();
  EXPECT_EQ(panel->PercentageText().toStdString(), "80%");
  EXPECT_EQ(panel->State().Result().Width(), 400);
  EXPECT_TRUE(panel->ClipGroupShown());

  panel->HoverHint(3);
  EXPECT_TRUE(
      panel->HintShown().startsWith(QString::fromStdString(form_->Texts().LookupText(1520))));

  // Adjusting was chosen, so at 80 % the 400-pixel picture becomes a 401-wide object on a 402-wide
  // card, and the full-size copy records 80 in left.
  panel->InsertClick();
  const std::int32_t id = panel->InsertedId();
  ASSERT_EQ(id, object_id::kFirstPicture);
  EXPECT_EQ(form_->Info().CardWidth(), 402);
  EXPECT_EQ(form_->Info().FindObject(id)->width, 401);
  EXPECT_EQ(form_->Info().FindObject(id + 10000)->left, 80);
  EXPECT_TRUE(form_->Info().FindObject(id)->selected);
  EXPECT_TRUE(form_->Document().Modified());
  EXPECT_TRUE(form_->Menus().exportCard->isEnabled());
  EXPECT_FALSE(popup_->isVisible());
}

// The background is stored at 50 % with method 4. Opening the resize panel must restore both
// values, showing the 20-pixel-wide scaled picture.
TEST_F(InsertPictureTest, ResizingTheBackgroundReopensWithItsScaleAndMethod) {
  const Bitmap tile = Stripes(40, 20);
  const Bitmap half = Stripes(20, 10);
  form_->Document().Reopen().SetSlot(0, "tile.bmp");
  ApplyInsertedPicture(form_->Document(), {tile, half, "tile.bmp"},
                       {.asBackground = true, .method = 4, .percentage = 50});
  form_->Documents().ResizeBackground();
  InsertPicturePanel* panel = Panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Kind(), PanelKind::kResizeBackground);
  EXPECT_TRUE(panel->State().AsBackground());
  EXPECT_EQ(panel->PercentageText().toStdString(), "50%");
  EXPECT_EQ(panel->State().Method(), 4);
  EXPECT_EQ(panel->State().Result().Width(), 20);
  // The preview repeats the background from its top-left corner.
  const QImage preview = panel->PreviewImage();
  // The preview must be at least 60 pixels wide so that x = 45 lies inside it.
  ASSERT_GE(preview.width(), 60);
  // The tile is 20 x 10, so (45,15) is two tiles to the right of and one tile below (5,5);
  // matching colours show the preview repeats the tile from the corner.
  EXPECT_EQ(preview.pixelColor(45, 15), preview.pixelColor(5, 5));
  panel->CancelClick();
  EXPECT_EQ(form_->Info().FindObject(object_id::kBackgroundFullSize)->left, 50);

  // Only when this environment variable names a folder, a picture of the large-picture panel is
  // saved there; it asserts nothing.
  if (const char* folder = std::getenv("QUELDA_PANEL_SHOT")) {
    const Bitmap big = Stripes(500, 400);
    form_->PictureSource() = big;
    form_->ShowPanel(PanelKind::kLargePicture);
    Panel()->grab().save(QString::fromUtf8(folder) + QStringLiteral("/insert_picture_panel.png"));
  }
}

// The background's scale is the background's: a card picture copied into the panel (Copy... of
// the picture bar) starts at its own size, while Resize of the background still takes its scale.
TEST_F(InsertPictureTest, ACopiedPictureDoesNotTakeTheBackgroundsScale) {
  const Bitmap tile = Stripes(40, 20);
  form_->Document().Reopen().SetSlot(0, "tile.bmp");
  ApplyInsertedPicture(form_->Document(), {tile, Stripes(20, 10), "tile.bmp"},
                       {.asBackground = true, .method = 4, .percentage = 50});
  const Bitmap logo = Stripes(30, 16);
  // The copied picture opens at 100 % with method 0, whatever scale the existing background has.
  OpenPictureAsBackground(form_->Services(), form_->Services(), logo, "logo.bmp");
  InsertPicturePanel* panel = Panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->PercentageText().toStdString(), "100%");
  EXPECT_EQ(panel->State().Method(), 0);
  EXPECT_EQ(panel->State().Result(), logo);
  panel->CancelClick();

  form_->Documents().ResizeBackground();
  ASSERT_TRUE(Panel());
  EXPECT_EQ(Panel()->PercentageText().toStdString(), "50%");
}

// Over a new background, opaque text lines would show as boxes of the card colour everywhere the
// card goes: one question offers to make them transparent, and Yes is one step that Undo takes
// back, leaving the background. A picture inserted as a picture asks nothing.
TEST_F(InsertPictureTest, ABackgroundOffersToMakeTheTextLinesTransparent) {
  // Each case states whether the question is expected and, if so, what is answered, and whether
  // both text lines end up clear.
  const struct {
    const char* name;
    bool asBackground;
    DialogAnswer answer;  // to the question, when it is asked
    bool asked;
    bool transparent;
  } cases[] = {
      {"background, yes", true, DialogAnswer::kYes, true, true},
      {"background, no", true, DialogAnswer::kNo, true, false},
      {"picture", false, DialogAnswer::kNo, false, false},
  };
  for (const auto& c : cases) {
    // Start() runs again for each case so that every case begins from a freshly started form.
    Start();
    form_->Info().SetObject(object_id::kCardGeometry, "12,10,336,192");
    form_->Info().SetObject(1, "Jo Smith");
    form_->Info().FindObject(1)->hidden = false;
    form_->Info().SetObject(2, "Sales")->brush = Brush{kCardColour, BrushStyle::kSolid};
    form_->Info().FindObject(2)->hidden = false;
    // Clearing the undo history makes UndoSteps count only what the insertion adds.
    form_->Document().ClearUndo();
    dialogs_.messages.clear();
    // An answer is queued only when the question is expected, so an unexpected question finds no
    // answer waiting.
    if (c.asked) dialogs_.QueueMessageAnswer(c.answer);
    // The question comes from the text table, as a translated table words it.
    RewordTexts(form_->Texts(), {{3612, "Lines clear?"}});

    form_->PictureSource() = Stripes(40, 20);
    form_->ShowPanel(PanelKind::kFittingPicture);
    ASSERT_TRUE(Panel()) << c.name;
    Panel()->BackgroundCheckClick(c.asBackground);
    Panel()->InsertClick();

    ASSERT_EQ(dialogs_.messages.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNo) << c.name;
    if (c.asked) EXPECT_EQ(dialogs_.messages[0].text, "Lines clear?") << c.name;
    for (const std::int32_t id : {1, 2}) {
      const CardObject& line = *form_->Info().FindObject(id);
      const bool clear = line.brush && line.brush->style == BrushStyle::kClear;
      EXPECT_EQ(clear, c.transparent) << c.name << ", line " << id;
    }
    // Yes adds a second step after the insertion. The first Undo restores the lines and keeps the
    // background, and the second removes the background.
    EXPECT_EQ(form_->Document().History().UndoSteps(), c.transparent ? 2u : 1u) << c.name;
    if (c.transparent) {
      ASSERT_TRUE(form_->Document().Undo());
      EXPECT_FALSE(form_->Info().FindObject(1)->brush &&
                   form_->Info().FindObject(1)->brush->style == BrushStyle::kClear);
      EXPECT_NE(form_->Info().FindObject(object_id::kBackgroundPicture), nullptr);
      ASSERT_TRUE(form_->Document().Undo());
      EXPECT_EQ(form_->Info().FindObject(object_id::kBackgroundPicture), nullptr) << c.name;
    }
  }
}

// The window can be enlarged for a large photo, and the preview takes the room it gains.
TEST_F(InsertPictureTest, ThePanelsWindowGrowsAndThePreviewFillsItsColumn) {
  // The form is shown so that the popup can become visible. A 1200 x 900 picture opens the
  // large-picture panel.
  form_->show();
  form_->PictureSource() = Stripes(1200, 900);
  form_->ShowPanel(PanelKind::kLargePicture);
  InsertPicturePanel* panel = Panel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(popup_->isVisible());
  EXPECT_TRUE(popup_->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize start = popup_->size();
  const int previewWidth = panel->PreviewImage().width();
  EXPECT_GT(popup_->maximumWidth(), start.width()) << "the window cannot be enlarged";
  // processEvents lets the layout react to the resize before the panel and preview sizes are
  // measured.
  popup_->resize(start.width() + 300, start.height() + 200);
  QApplication::processEvents();
  EXPECT_EQ(panel->size(), popup_->centralWidget()->size());
  // Of the 300 pixels of extra width, at least 250 must reach the preview.
  EXPECT_GE(panel->PreviewImage().width(), previewWidth + 250) << "the preview kept its width";
  EXPECT_GE(panel->PreviewImage().height(), 300);
  panel->CancelClick();
}

TEST_F(InsertPictureTest, ExportWritesEveryTypeThatReadsBack) {
  form_->Info().SetObject(1, "Jo Smith");
  // The rendered card is the reference that each exported file is decoded and compared against.
  const Bitmap card = RenderCardImage(form_->Info());
  struct Case {
    std::string chosen, written;
    int tolerance;
  };
  // Lossless types must match exactly. JPEG is checked at one pixel near the bottom middle,
  // allowing a difference of up to 12 per channel.
  const Case cases[] = {
      {"card.bmp", "card.bmp", 0},
      {"card.PNG", "card.PNG", 0},
      {"card.gif", "card.gif", 0},
      {"card.jpeg", "card.jpeg", 12},
      // A name of another type gets the extension of the chosen filter (JPEG).
      {"card.txt", "card.txt.jpg", 12},
  };
  for (const Case& c : cases) {
    dialogs_.QueueFile(Path(c.chosen));
    ASSERT_TRUE(ExportCard(form_->Services(), form_->Services())) << c.chosen;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(Path(c.written), bytes)) << c.written;
    const PictureReadResult read = DecodeRasterPicture(bytes, ImageFileTypeOf(c.written));
    ASSERT_TRUE(read) << c.written << ": " << read.error;
    ASSERT_EQ(read.bitmap->Width(), card.Width());
    ASSERT_EQ(read.bitmap->Height(), card.Height());
    if (c.tolerance == 0) {
      // The card's colours are among the GIF palette's, so even GIF keeps every pixel.
      EXPECT_EQ(*read.bitmap, card) << c.written;
    } else {
      ExpectNear(read.bitmap->Pixel(card.Width() / 2, card.Height() - 5),
                 card.Pixel(card.Width() / 2, card.Height() - 5), c.tolerance);
    }
  }
  // The filter index and title are checked on the last request, the one made for card.txt.
  EXPECT_EQ(dialogs_.fileRequests.back().filterIndex, 4);
  EXPECT_EQ(dialogs_.fileRequests.back().title, form_->Texts().LookupText(156));
  EXPECT_TRUE(dialogs_.messages.empty());
}

// A regular file stands where the folder should be, so the export cannot create its target and
// must report an error whose text is string 1546 followed by the path.
TEST_F(InsertPictureTest, ExportIntoAFolderThatCannotBeWrittenSaysSo) {
  WriteText("plain-file", "a file where a folder should be");
  const std::string target = Path("plain-file/card.png");
  dialogs_.QueueFile(target);
  EXPECT_FALSE(ExportCard(form_->Services(), form_->Services()));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError);
  EXPECT_EQ(dialogs_.messages[0].text, form_->Texts().LookupText(1546) + " " + target);
}

// The file is saved as a GIF even though it is named .png, so it is decoded as a GIF, and its
// width must equal the window's width.
TEST_F(InsertPictureTest, ScreenImageIsAGifWhateverTheName) {
  form_->resize(400, 300);
  dialogs_.QueueFile(Path("screen.png"));
  ASSERT_TRUE(SaveScreenImage(form_->Services(), *form_));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(Path("screen.png"), bytes));
  const PictureReadResult read = DecodeRasterPicture(bytes, ImageFileType::kGif);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.bitmap->Width(), form_->width());
}

}  // namespace
}  // namespace quelda
