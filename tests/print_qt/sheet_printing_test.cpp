/*
 * Prints the card sheet into a PDF through Qt and renders the page back at 600 dpi, so every check
 * compares a page pixel with a position worked out from the sheet layout. Each test starts with a
 * red card of 336 by 192 card pixels, which the default layout draws as 2100 by 1200 printer
 * pixels, a scale of 6.25. WriteSheetPdf writes the file directly. PrintCardSheet first asks the
 * scripted dialogs for a printer, then reports to a monitor and three hooks. Tests are skipped
 * when the PDF renderer is not installed.
 */
#include "print/qt/sheet_printing.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "platform/scripted_dialogs.h"
#include "print/print_monitor.h"
#include "print/sheet_values.h"
#include "qt_support/pdf_pages.h"

namespace quelda {
namespace {

// Card colours keep red in the lowest byte, while QRgb puts it just below alpha at the top. So
// kCardRed 0x0000FF shows on the page as kRed, and kCardBlue as kBlue.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr ColorRef kCardRed = 0x0000FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr ColorRef kCardBlue = 0xFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr ColorRef kCardGreen = 0x00FF00;
constexpr int kDpi = 600;

class SheetPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::PopplerAvailable()) GTEST_SKIP() << test::kPopplerMissing;
    ASSERT_TRUE(folder.isValid());
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info.SetBackgroundColour(kCardRed);
  }

  QString Pdf() const { return folder.filePath(QStringLiteral("sheet.pdf")); }

  // Writes the sheet and reads it back at the printer's resolution.
  QImage PrintAndRender() {
    EXPECT_TRUE(WriteSheetPdf(Pdf().toStdString(), info, settings, "Business card print"));
    // Rendering at the printer's own 600 dpi makes one page pixel equal one printer pixel.
    const QImage page = test::RenderPdfPage(Pdf(), kDpi);
    EXPECT_FALSE(page.isNull());
    return page;
  }

  CardObject* AddPicture(std::int32_t id, const Bitmap& pixels, int left, int top) {
    Picture picture = MakePicture(pixels, false);
    CardObject* object = info.SetObject(id, "p.bmp", &picture);
    object->left = left;
    object->top = top;
    object->width = pixels.Width();
    object->height = pixels.Height();
    return object;
  }

  // Where the colour changes along a row, scanning from x0 to the right.
  static int FirstXNotOf(const QImage& page, int x0, int y, QRgb colour) {
    for (int x = x0; x < page.width(); ++x)
      if (page.pixel(x, y) != colour) return x;
    return page.width();
  }
  static int FirstYNotOf(const QImage& page, int x, int y0, QRgb colour) {
    for (int y = y0; y < page.height(); ++y)
      if (page.pixel(x, y) != colour) return y;
    return page.height();
  }

  QTemporaryDir folder;
  CardDocument info;
  PrintSettings settings;
};

TEST_F(SheetPrintingTest, DefaultSheetInInchesPutsTenCardsAtTheirPrinterPixels) {
  const QImage page = PrintAndRender();
  ASSERT_EQ(page.size(), QSize(5100, 6600));  // US Letter at 600 dpi
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 5; ++row) {
      const int left = 450 + column * 2100, top = 300 + row * 1200;
      // (left, top + 600) is the middle of a card's left edge and (left + 1050, top) the middle of
      // its top edge.
      EXPECT_EQ(page.pixel(left, top + 600), kRed) << column << "," << row;
      EXPECT_EQ(page.pixel(left + 1050, top), kRed) << column << "," << row;
    }
  }
  // The sheet's edges: cards fill 450..4650 across and 300..6300 down, edges included.
  EXPECT_EQ(page.pixel(449, 900), kWhite);
  // The red runs to 4650 inclusive, so the first other pixel is 4651, one past 450 + 2 × 2100.
  EXPECT_EQ(FirstXNotOf(page, 450, 900, kRed), 4651);
  EXPECT_EQ(page.pixel(1000, 299), kWhite);
  EXPECT_EQ(FirstYNotOf(page, 1000, 300, kRed), 6301);
}

TEST_F(SheetPrintingTest, EmptyCardWidthInMillimetresPrintsEightyFiveMillimetreCards) {
  settings.millimetres = true;
  settings.mm[sheet_slot::kCardWidth] = "";
  settings.singleCard = true;
  const QImage page = PrintAndRender();
  // 210 mm at 600 dpi is 4960.6 pixels and 297 mm is 7015.7, so a difference of a pixel or two is
  // allowed.
  EXPECT_NEAR(page.width(), 4961, 2);  // A4 at 600 dpi
  EXPECT_NEAR(page.height(), 7016, 2);
  // 20 mm margin = 472 pixels, 85 mm = 2008 pixels, the right edge included.
  EXPECT_EQ(page.pixel(471, 500), kWhite);
  EXPECT_EQ(page.pixel(472, 500), kRed);
  // The first pixel that is not red is 472 + 2008 + 1 = 2481.
  EXPECT_EQ(FirstXNotOf(page, 472, 500, kRed), 472 + 2008 + 1);
}

TEST_F(SheetPrintingTest, NoRowsPrintsOnlyTheCropMarks) {
  // No rows leaves no cards, yet the crop marks are still drawn.
  settings.inches[sheet_slot::kRows] = "0";
  settings.cropMarks = true;
  const QImage page = PrintAndRender();
  int black = 0, other = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb pixel = page.pixel(x, y);
      if (pixel == kBlack)
        ++black;
      else if (pixel != kWhite)
        ++other;
    }
  EXPECT_EQ(other, 0);
  EXPECT_EQ(black, 12 * 75);  // six marks a side, 1/8 inch long, one pixel high
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(page.pixel(1, 300 + k * 1200), kBlack);
    // Mark pixels run from x 1 to 75 on the left and 5024 to 5098 on the right, so the end points
    // 76 and 5099 from the layout are not drawn.
    EXPECT_EQ(page.pixel(75, 300 + k * 1200), kBlack);
    EXPECT_EQ(page.pixel(5098, 300 + k * 1200), kBlack);
  }
}

TEST_F(SheetPrintingTest, SingleCardPrintsOnlyTheTopLeftCard) {
  settings.singleCard = true;
  settings.cardOutlines = true;
  const QImage page = PrintAndRender();
  // 450 and 2550 are the card's left and right edges, 2100 pixels apart, and both carry the
  // outline.
  EXPECT_EQ(page.pixel(450, 900), kBlack);  // the outline
  EXPECT_EQ(page.pixel(2550, 900), kBlack);
  EXPECT_EQ(page.pixel(1000, 900), kRed);
  EXPECT_EQ(page.pixel(2600, 900), kWhite);
  // 1550 lies below the first card's bottom at 1500, where a second row would be, so only white
  // shows.
  EXPECT_EQ(page.pixel(1000, 1550), kWhite);
}

TEST_F(SheetPrintingTest, TextOnlyPassStillFillsTheBackgroundAndKeepsTextAsText) {
  AddPicture(object_id::kBackgroundPicture, Bitmap(30, 30, kCardBlue), 0, 0);
  CardObject* line = info.SetObject(1, "Ann Example");
  line->left = 20;
  line->top = 20;
  settings.printGraphics = false;
  settings.singleCard = true;
  const QImage page = PrintAndRender();
  // (2500, 1400) is card pixel (328, 176); this pass shows the background colour there, and the
  // graphics pass below shows the blue picture.
  EXPECT_EQ(page.pixel(2500, 1400), kRed) << "background colour, not the picture";
  EXPECT_TRUE(test::PdfText(Pdf()).contains(QStringLiteral("Ann Example")));
  int dark = 0;
  // The line at card pixel (20, 20) lands at 450 + 20 × 6.25 = 575 and 300 + 125 = 425, so the
  // scanned box is where the text begins.
  for (int y = 425; y < 425 + 100; ++y)
    for (int x = 575; x < 575 + 600; ++x) dark += qRed(page.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 500) << "the text is drawn where the line lies";

  settings.printGraphics = true;
  settings.printText = false;
  const QImage graphics = PrintAndRender();
  EXPECT_EQ(graphics.pixel(2500, 1400), kBlue);
  // With text switched off, the PDF carries no text to extract.
  EXPECT_FALSE(test::PdfText(Pdf()).contains(QStringLiteral("Ann")));
}

TEST_F(SheetPrintingTest, TransparentPictureShowsTheCardThroughItsHolesAndStaysInItsCard) {
  Bitmap pixels(40, 20, kCardBlue);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) pixels.SetPixel(x, y, kCardGreen);
  Picture picture = MakePicture(pixels, true);
  CardObject* object = info.SetObject(10000, "p.bmp", &picture);
  object->left = 300;  // 36 of its 40 columns lie on the card
  object->top = 100;
  object->colour = kCardGreen;
  settings.singleCard = true;
  const QImage page = PrintAndRender();
  // Printer column i shows source column round(i / 6.25): green up to 121, blue from 122.
  const int x0 = 450 + 1875, y = 300 + 625 + 60;
  // x0 is 450 + 300 × 6.25 = 2325 and y is 300 + 100 × 6.25 + 60 = 985, inside the picture's rows.
  EXPECT_EQ(page.pixel(x0 + 40, y), kRed) << "the transparent half shows the card";
  EXPECT_EQ(page.pixel(x0 + 121, y), kRed);
  EXPECT_EQ(page.pixel(x0 + 122, y), kBlue);
  // The picture reaches the last printer pixel before the card's right edge, and is cut there; the
  // edge itself keeps the card's colour.
  EXPECT_EQ(page.pixel(2549, y), kBlue);
  EXPECT_EQ(page.pixel(2550, y), kRed) << "the card's edge";
  EXPECT_EQ(page.pixel(2551, y), kWhite) << "nothing past the card";
}

// A monitor that asks to stop at once.
class StoppingMonitor final : public PrintMonitor {
 public:
  // Counting ShowCell calls shows how many cells were started before the stop.
  void ShowCell(int, int) override { ++cells; }
  void StartGraphics(int) override {}
  void AdvanceGraphics() override {}
  bool StopRequested() override { return true; }
  int cells = 0;
};

TEST_F(SheetPrintingTest, PrintCommandAsksForAPrinterAndPrintsWhatWasDrawnBeforeAStop) {
  ScriptedDialogs dialogs;
  int dropped = 0, shown = 0, hidden = 0;
  const PrintRunHooks hooks{[&] { ++dropped; }, [&] { ++shown; }, [&] { ++hidden; }};
  StoppingMonitor monitor;
  {
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled printer choice ends the command with false before any hook runs.
    dialogs.QueuePrinter(std::nullopt);  // cancelled
    EXPECT_FALSE(PrintCardSheet(dialogs, printer, info, settings, monitor, hooks, "Print"));
    EXPECT_EQ(dropped + shown + hidden, 0);
    QPrinter again(QPrinter::HighResolution);
    // A choice of zero copies also returns false and writes no file.
    dialogs.QueuePrinter(PrinterChoice{Pdf().toStdString(), 0});  // no copies
    EXPECT_FALSE(PrintCardSheet(dialogs, again, info, settings, monitor, hooks, "Print"));
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
  QPrinter printer(QPrinter::HighResolution);
  dialogs.QueuePrinter(PrinterChoice{Pdf().toStdString(), 2});
  // The monitor asks to stop at once, so the run returns false. The file still holds what was
  // drawn, and the copy count and document name reach the printer.
  EXPECT_FALSE(PrintCardSheet(dialogs, printer, info, settings, monitor, hooks, "Print"));
  EXPECT_EQ(printer.copyCount(), 2);
  EXPECT_EQ(printer.docName(), QStringLiteral("Print"));
  // Each hook runs exactly once for the run that reached the printer.
  EXPECT_EQ(std::make_tuple(dropped, shown, hidden), std::make_tuple(1, 1, 1));
  EXPECT_EQ(monitor.cells, 1);
  const QImage page = test::RenderPdfPage(Pdf(), kDpi);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(1000, 900), kRed) << "the first card was printed";
  EXPECT_EQ(page.pixel(1000, 2100), kWhite) << "the second was not";
}

// A path inside a folder that does not exist makes WriteSheetPdf return false.
TEST_F(SheetPrintingTest, UnwritableFileIsReportedAsFailure) {
  EXPECT_FALSE(WriteSheetPdf(folder.filePath(QStringLiteral("missing/sheet.pdf")).toStdString(),
                             info, settings, "Business card print"));
}

}  // namespace
}  // namespace quelda
