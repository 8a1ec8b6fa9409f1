/*
 * Drives the print window inside the main window fixture. The File menu opens it as a popup panel,
 * and its fields and switches edit form_->Printing(). The settings go back to the registry when
 * the main window closes or exits. Each field checks its text as it is set, the window keeps
 * separate inch and millimetre sets, and a list of common sheets fills them. Printing goes through
 * the scripted printer dialog, the popup's action timer and the progress window; Save as PDF goes
 * through a file dialog and a message.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "controllers/panel_kind.h"
#include "online/progress_panel.h"
#include "panels/hint_pane.h"
#include "print/qt/print_panel.h"
#include "print/sheet_values.h"
#include "qt_support/main_window_fixture.h"
#include "qt_support/pdf_pages.h"
#include "text/lang.h"
#include "text/settings_store.h"

namespace quelda {
namespace {

class PrintWindowTest : public MainWindowTest {
 protected:
  RegistryKey PrintKey() {
    return registry_.CreateKey(Hive::kCurrentUser, SettingsStore::PrintSettingsKey());
  }

  // Triggers the Print menu action and returns the panel the popup shows, checking on the way that
  // it is the print kind.
  PrintPanel& OpenPrintWindow() {
    form_->Menus().print->trigger();
    EXPECT_EQ(popup_->ShownKind(), PanelKind::kPrint);
    auto* window = dynamic_cast<PrintPanel*>(popup_->CurrentPanel());
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // Types into a field as a person does, one whole text at a time.
  static void Type(QLineEdit& field, const char* text) { field.setText(QString::fromUtf8(text)); }

  std::string Pdf(const char* name) const { return (root_ / name).string(); }
};

TEST_F(PrintWindowTest, FilePrintShowsTheStoredSettings) {
  // These values are written before Start, so they are the ones the window shows on opening.
  PrintKey().WriteString("printVars3", "3.25");
  PrintKey().WriteString("printVarsOpt", "1");
  Start();
  PrintPanel& window = OpenPrintWindow();
  EXPECT_EQ(window.Field(sheet_slot::kCardWidth).text(), QStringLiteral("3.25"));
  // Rows were not stored and show the default 5; no unit is stored, so inches stay selected.
  EXPECT_EQ(window.Field(sheet_slot::kRows).text(), QStringLiteral("5"));
  EXPECT_TRUE(window.InchesButton().isChecked());
  // "1" sets only the outlines; the other switches keep their defaults.
  EXPECT_TRUE(window.OutlinesBox().isChecked());
  EXPECT_TRUE(window.GraphicsBox().isChecked());
  EXPECT_TRUE(window.TextBox().isChecked());
  EXPECT_FALSE(window.CropMarksBox().isChecked());
  EXPECT_FALSE(window.SingleCardBox().isChecked());
  EXPECT_EQ(window.Help().ShownTextId(), 1720);
  // Entering a control switches the help pane to that control's text, and entering the rows field
  // brings back the text shown at opening.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&window.GraphicsBox(), &enter);
  EXPECT_EQ(window.Help().ShownTextId(), 1722);
  EXPECT_TRUE(window.Help().text().endsWith(QStringLiteral("already carries them.")))
      << "the graphics help ends with the note about separate passes";
  QCoreApplication::sendEvent(&window.Field(sheet_slot::kRows), &enter);
  EXPECT_EQ(window.Help().ShownTextId(), 1720);
}

TEST_F(PrintWindowTest, RejectedTextGoesBackAndSwitchingUnitsKeepsBothSets) {
  Start();
  PrintPanel& window = OpenPrintWindow();
  QLineEdit& width = window.Field(sheet_slot::kCardWidth);
  Type(width, "3.");
  // A partial number is accepted and reaches the settings at once.
  EXPECT_EQ(form_->Printing().inches[sheet_slot::kCardWidth], "3.");
  Type(width, "3.x");
  // A rejected text is replaced by the last accepted one.
  EXPECT_EQ(width.text(), QStringLiteral("3."));
  Type(window.Field(sheet_slot::kRows), "101");
  // 101 rows is over the limit of 100, so the field goes back to 5.
  EXPECT_EQ(window.Field(sheet_slot::kRows).text(), QStringLiteral("5"));

  window.MillimetresButton().click();
  EXPECT_TRUE(form_->Printing().millimetres);
  // Switching units shows the millimetre set, here its default of 85.
  EXPECT_EQ(width.text(), QStringLiteral("85"));
  Type(width, "90,5");
  window.InchesButton().click();
  // Each set keeps its own text: "3." in inches and "90,5" in millimetres.
  EXPECT_EQ(width.text(), QStringLiteral("3."));
  window.MillimetresButton().click();
  EXPECT_EQ(width.text(), QStringLiteral("90,5"));
  // The millimetre paper height defaults to 297, the height of A4.
  EXPECT_EQ(window.Field(sheet_slot::kPaperHeight).text(), QStringLiteral("297"));
}

TEST_F(PrintWindowTest, SwitchesAndValuesReachTheRegistryWhenTheWindowCloses) {
  Start();
  PrintPanel& window = OpenPrintWindow();
  window.CropMarksBox().click();
  window.GraphicsBox().click();
  Type(window.Field(sheet_slot::kColumnGap), "0.125");
  EXPECT_TRUE(form_->Printing().cropMarks);
  form_->close();
  // The digits read: outlines off, graphics turned off by the click, text on, crop marks turned on
  // by the click, single card off.
  EXPECT_EQ(PrintKey().ReadString("printVarsOpt"), "00110");
  // printVarsAdd4 holds the inch column gap.
  EXPECT_EQ(PrintKey().ReadString("printVarsAdd4"), "0.125");
  EXPECT_EQ(PrintKey().ValueNames().size(), 25u);
}

TEST_F(PrintWindowTest, FileExitKeepsThePrintSettingsToo) {
  Start();
  OpenPrintWindow().SingleCardBox().click();
  form_->Commands().Exit();
  // Only the last digit, single card, differs from the defaults.
  EXPECT_EQ(PrintKey().ReadString("printVarsOpt"), "01101");
}

TEST_F(PrintWindowTest, CommonSheetFillsTheValuesInItsUnit) {
  Start();
  PrintPanel& window = OpenPrintWindow();
  QComboBox& list = window.LayoutList();
  EXPECT_EQ(list.currentIndex(), 1) << "the defaults are the US Letter sheet";
  // setCurrentIndex alone does not emit activated, which Qt sends only for a choice the user
  // makes, so the test emits it.
  list.setCurrentIndex(2);
  emit list.activated(2);  // 10 cards of 85 x 55 mm on A4
  EXPECT_TRUE(window.MillimetresButton().isChecked());
  EXPECT_EQ(window.Field(sheet_slot::kCardWidth).text(), QStringLiteral("85"));
  list.setCurrentIndex(3);
  emit list.activated(3);  // 85 x 54 mm
  EXPECT_EQ(window.Field(sheet_slot::kCardHeight).text(), QStringLiteral("54"));
  // The sheet fills the margin with the text "13.5", stored in the millimetre set.
  EXPECT_EQ(form_->Printing().mm[sheet_slot::kTopMargin], "13.5");
  Type(window.Field(sheet_slot::kRows), "4");
  // Index 0 stands for a custom size, and editing any value moves the list there.
  EXPECT_EQ(list.currentIndex(), 0) << "changed values are a custom size";
}

TEST_F(PrintWindowTest, PrintGoesThroughThePrintDialogAndTheProgressWindow) {
  if (!test::PopplerAvailable()) GTEST_SKIP() << test::kPopplerMissing;
  Start();
  // 0x0000FF is red as a card colour, so printed cards read back as 0xFFFF0000.
  form_->Info().SetBackgroundColour(0x0000FF);
  PrintPanel& window = OpenPrintWindow();
  dialogs_.QueuePrinter(PrinterChoice{Pdf("printed.pdf"), 1});
  // The click only starts the popup's action timer; firing it by hand runs the print.
  window.PrintButton().onClick();
  EXPECT_TRUE(popup_->ActionTimerRunning());
  popup_->ActionTimerFired();
  EXPECT_EQ(dialogs_.printerRequests, 1);
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_FALSE(popup_->printCancelRequested);
  const QImage page = test::RenderPdfPage(QString::fromStdString(Pdf("printed.pdf")), 600);
  ASSERT_FALSE(page.isNull());
  // (2560, 5110) lies just inside the fifth card of the second column, the last one on the default
  // sheet.
  EXPECT_EQ(page.pixel(450 + 2100 + 10, 300 + 4 * 1200 + 10), 0xFFFF0000u) << "the last card";
}

TEST_F(PrintWindowTest, StopOnTheProgressWindowEndsThePrintWithWhatWasDrawn) {
  if (!test::PopplerAvailable()) GTEST_SKIP() << test::kPopplerMissing;
  Start();
  form_->Info().SetBackgroundColour(0x0000FF);
  // A large transparent picture keeps the run busy long enough for the window to be asked.
  Picture picture = MakePicture(Bitmap(300, 180, 0xFF0000), true);
  form_->Info().SetObject(10000, "p.bmp", &picture)->colour = 0x00FF00;
  PrintPanel& window = OpenPrintWindow();
  dialogs_.QueuePrinter(PrinterChoice{Pdf("stopped.pdf"), 1});
  window.PrintButton().onClick();
  // The zero-delay timer fires only when events are processed, which happens while the run is
  // drawing, so Stop is pressed in the middle of the print.
  QTimer::singleShot(0, popup_.get(), [this] {
    ASSERT_NE(popup_->Progress(), nullptr);
    popup_->Progress()->StopButton().onClick();  // Stop
  });
  popup_->ActionTimerFired();
  // A stop from the progress window does not count as a cancel.
  EXPECT_FALSE(popup_->printCancelRequested);
  const QImage page = test::RenderPdfPage(QString::fromStdString(Pdf("stopped.pdf")), 600);
  ASSERT_FALSE(page.isNull());
  // (460, 310) lies just inside the first card.
  EXPECT_EQ(page.pixel(460, 310), 0xFFFF0000u) << "the first card was printed";
  EXPECT_EQ(page.pixel(450 + 2100 + 10, 300 + 4 * 1200 + 10), 0xFFFFFFFFu) << "not the last";
}

TEST_F(PrintWindowTest, SaveAsPdfWritesTheSheetWithoutAPrinter) {
  Start();
  form_->Info().SetBackgroundColour(0x0000FF);
  PrintPanel& window = OpenPrintWindow();
  // The chosen name has no extension, and the file appears as sheet.pdf.
  dialogs_.QueueFile(Pdf("sheet"));
  window.SaveAsPdf();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(Pdf("sheet.pdf"))));
  EXPECT_EQ(dialogs_.printerRequests, 0);
  // The window stays on top: its dialog and the message after it are its own children, and the
  // message says where the file went.
  ASSERT_EQ(dialogs_.fileOwners.size(), 1u);
  EXPECT_EQ(dialogs_.fileOwners[0], popup_.get());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kInformation);
  EXPECT_EQ(dialogs_.messages[0].text, form_->Texts().LookupText(3542) + " " + Pdf("sheet.pdf"));
  EXPECT_EQ(dialogs_.messageOwners[0], popup_.get());
  // Dialogs opened after that belong to the main window again.
  dialogs_.Ask(MessageKind::kInformation, MessageButtons::kOk, "later");
  // Once the save has finished, dialogs get no popup owner again.
  EXPECT_EQ(dialogs_.messageOwners.back(), nullptr);
  dialogs_.messages.clear();

  // A path in a missing folder brings an error message that names the path.
  dialogs_.QueueFile(Pdf("missing/sheet.pdf"));
  window.SaveAsPdf();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError);
  EXPECT_NE(dialogs_.messages[0].text.find("missing/sheet.pdf"), std::string::npos);

  // The sheet holds every card, the last one included.
  if (!test::PopplerAvailable()) GTEST_SKIP() << test::kPopplerMissing;
  const QImage page = test::RenderPdfPage(QString::fromStdString(Pdf("sheet.pdf")), 600);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(460, 310), 0xFFFF0000u) << "the first card";
  EXPECT_EQ(page.pixel(450 + 2100 + 10, 300 + 4 * 1200 + 10), 0xFFFF0000u) << "the last card";
  // (200, 200) lies above and to the left of the first card at 450, 300.
  EXPECT_EQ(page.pixel(200, 200), 0xFFFFFFFFu) << "the margin";
}

}  // namespace
}  // namespace quelda
