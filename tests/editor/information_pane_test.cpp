/*
 * Tests for the card information editor, in three layers. Pure navigation functions map a section
 * and tab to a page number and walk forward and back, and row-rule functions decide what a label
 * choice or an address row shows. A main-window fixture then drives the real pane with simulated
 * typing, list choices and clicks. Each pane test checks both the widgets and the stored info and
 * card objects those actions change.
 */
#include "editor/information/information_pane.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "document/free_place.h"
#include "document/information_catalogue.h"
#include "editor/canvas/canvas_tool_bar.h"
#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/card_canvas.h"
#include "editor/information/address_page.h"
#include "editor/information/information_navigation.h"
#include "editor/information/label_box.h"
#include "editor/information/line_page.h"
#include "editor/information/lock_button.h"
#include "editor/information/notepad.h"
#include "editor/information/row_rules.h"
#include "editor/information/tab_frame.h"
#include "editor/information/text_box.h"
#include "editor/navigation_panel.h"
#include "editor/page_one.h"
#include "editor/picture/insert_picture_panel.h"
#include "editor/style/style_bar_widget.h"
#include "qt_support/main_window_fixture.h"

namespace quelda {
namespace {

// ---- The walk through the pages ----

struct WalkCase {
  // The section and both tabs the walk starts from; next picks NextPage over PreviousPage.
  int section, businessTab, personalTab;
  bool next;
  // The expected section, tab and page after one step, and whether the step reported a change.
  int wantSection, wantTab, wantPage;
  bool wantChanged;
};

// Pages follow from section and tab. Section 1 is page 1, business tab t is page t+1, and personal
// tab t is page t+5, so personal tab 3 is page 8. Entering business from section 1 starts at its
// first tab even when businessTab was 3. Stepping back from personal tab 1 lands on business tab
// 4, page 5, whatever businessTab held.
TEST(InformationNavigation, NextAndPreviousWalkSectionsAndTabs) {
  const WalkCase cases[] = {
      {1, 3, 2, true, 2, 1, 2, true},    // My Name -> Business, Address 1
      {2, 2, 1, true, 2, 3, 4, true},    // next tab
      {2, 4, 3, true, 3, 1, 6, true},    // Business, E-mail/Web -> Personal, Address 1
      {3, 1, 4, true, 3, 4, 9, false},   // Personal, E-mail/Web: the end
      {4, 1, 1, true, 4, 1, 7, false},   // Miscellaneous is left only by its button
      {2, 1, 1, false, 1, 1, 1, true},   // Business, Address 1 -> My Name
      {3, 2, 1, false, 2, 4, 5, true},   // Personal, Address 1 -> Business, E-mail/Web
      {3, 2, 3, false, 3, 2, 7, true},   // previous tab
      {1, 1, 1, false, 1, 1, 1, false},  // the start
  };
  for (const WalkCase& c : cases) {
    // The fourth value is the starting page. For section 4, UpdatePageNumber leaves it alone,
    // which is why that case expects page 7.
    PageNavigation navigation{c.section, c.businessTab, c.personalTab, 7};
    UpdatePageNumber(navigation);
    const bool changed = c.next ? NextPage(navigation) : PreviousPage(navigation);
    SCOPED_TRACE(testing::Message()
                 << "from section " << c.section << (c.next ? " next" : " back"));
    EXPECT_EQ(changed, c.wantChanged);
    EXPECT_EQ(navigation.section, c.wantSection);
    EXPECT_EQ(CurrentTab(navigation), c.wantTab);
    EXPECT_EQ(navigation.page, c.wantPage);
  }
}

// GoToPage inverts the page mapping: page 8 becomes personal tab 3 and page 5 becomes business tab
// 4, leaving the other section's tab as it was.
TEST(InformationNavigation, GoToPageSetsSectionAndTab) {
  PageNavigation navigation;
  GoToPage(navigation, 8);
  EXPECT_EQ(navigation.section, kPersonalSection);
  EXPECT_EQ(navigation.personalTab, 3);
  GoToPage(navigation, 5);
  EXPECT_EQ(navigation.section, kBusinessSection);
  EXPECT_EQ(navigation.businessTab, 4);
  EXPECT_EQ(navigation.personalTab, 3);
  // The Miscellaneous section keeps the page number; numbers of page two change nothing.
  GoToPage(navigation, kMiscellaneousPage);
  EXPECT_EQ(navigation.section, kMiscellaneousSection);
  EXPECT_EQ(navigation.page, 5);
  GoToPage(navigation, 12);
  EXPECT_EQ(navigation.section, kMiscellaneousSection);
  EXPECT_EQ(navigation.page, 5);
}

// ---- Row rules ----

TEST(RowRules, LabelChoices) {
  // "Phone" ... "Other Phone", "Direct", "Customize...", "n/a"
  const LabelListShape phone{10, true, true};
  // Index 8 of the ten-entry list is "Customize..."; the final true means a person is choosing,
  // not the page being built.
  const LabelChoice customize = DecideLabelChoice(phone, 8, true);
  EXPECT_TRUE(customize.openCustomEditor);
  // A stored choice of "Customize..." is shown as none when the page is built.
  const LabelChoice built = DecideLabelChoice(phone, 8, false);
  EXPECT_FALSE(built.openCustomEditor);
  EXPECT_EQ(built.selection, -1);
  EXPECT_FALSE(built.textBoxVisible);
  // Index 9 is "n/a": it clears the text, selects nothing and stores 0.
  const LabelChoice notApplicable = DecideLabelChoice(phone, 9, true);
  EXPECT_TRUE(notApplicable.clearText);
  EXPECT_EQ(notApplicable.selection, -1);
  EXPECT_EQ(notApplicable.storedNumber, 0);
  EXPECT_FALSE(notApplicable.textBoxVisible);
  // A word entry is stored one past its index, so index 7 stores 8, and its text box is shown.
  const LabelChoice custom = DecideLabelChoice(phone, 7, true);
  EXPECT_EQ(custom.storedNumber, 8);
  EXPECT_TRUE(custom.textBoxVisible);
  // Lists without "Customize..." (the name parts) never open the editor.
  EXPECT_FALSE(DecideLabelChoice({2, false, false}, 0, true).openCustomEditor);
}

TEST(RowRules, AddressRowsFollowTheirLabels) {
  // With the first flag false, every address row stays hidden whatever the others say.
  EXPECT_EQ(AddressVisibility({false, true, true, true, true, false}), AddressRowsShown{});
  const AddressRowsShown street = AddressVisibility({true, true, false, true, false, false});
  EXPECT_TRUE(street.streetBoxes && street.localityLabels && street.countryLabel);
  EXPECT_TRUE(street.cityBox && street.zipBox);
  EXPECT_FALSE(street.stateBox || street.countryList || street.typedCountry);
  // The listed and typed results differ only in the sixth flag, which swaps the country list for
  // the typed-country box.
  const AddressRowsShown listed = AddressVisibility({true, false, false, false, true, false});
  EXPECT_TRUE(listed.countryList);
  EXPECT_FALSE(listed.typedCountry);
  const AddressRowsShown typed = AddressVisibility({true, false, false, false, true, true});
  EXPECT_FALSE(typed.countryList);
  EXPECT_TRUE(typed.typedCountry);
}

// ---- The pane in the main window ----

class InformationPaneTest : public MainWindowTest {
 protected:
  // Start() opens the main window, so every test begins on a freshly built pane.
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }

  InformationPane& Pane() {
    // The pane is the left frame of the current page one; the cast fails if another frame is
    // showing.
    auto* pane = dynamic_cast<InformationPane*>(form_->CurrentPageOne()->LeftFrame());
    EXPECT_NE(pane, nullptr);
    return *pane;
  }
  CardDocument& Info() { return form_->Info(); }
  EditorPreferences& Preferences() { return form_->EditorSettings(); }

  // Pages with tabs hold their line page inside the tab frame; pages without tabs, such as My
  // Name, expose it directly.
  LinePage& LinePageOn(int page) {
    Pane().ShowPage(page);
    auto* lines =
        Pane().Tabs() ? dynamic_cast<LinePage*>(Pane().Tabs()->Page()) : Pane().CurrentLinePage();
    EXPECT_NE(lines, nullptr);
    return *lines;
  }
  AddressPage& AddressPageOn(int page) {
    Pane().ShowPage(page);
    auto* address = dynamic_cast<AddressPage*>(Pane().Tabs()->Page());
    EXPECT_NE(address, nullptr);
    return *address;
  }

  // What the person does with a label list: picks the entry, and the list reports it.
  static void ChooseEntry(LabelBox& label, int index) {
    label.List()->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is raised by hand as a
    // real choice would raise it.
    emit label.List()->activated(index);
  }
  static int IndexOf(const LabelBox& label, const char* entry) {
    return label.List()->findText(QString::fromUtf8(entry));
  }
  static void ClearBox(QLineEdit& box) {
    // Select-all then Backspace empties the box through key events, so the pane reacts as it would
    // to a person deleting.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Backspace);
  }
  const CardObject& Object(std::int32_t id) {
    const CardObject* object = Info().FindObject(id);
    EXPECT_NE(object, nullptr) << "object " << id;
    // A missing object yields this shared empty object, so the test records the failure and goes
    // on instead of dereferencing null.
    static const CardObject none;
    return object ? *object : none;
  }
};

TEST_F(InformationPaneTest, ThirdBusinessPhoneCreatesItsLineWithTheTagToItsLeft) {
  ASSERT_EQ(Info().FindObject(51), nullptr);
  const LinePage::Row& row = *LinePageOn(4).RowAt(3);
  // The text box stays hidden until a label is picked.
  EXPECT_TRUE(row.text->isHidden());  // no label chosen yet
  ChooseEntry(*row.label, IndexOf(*row.label, "Cell Phone"));
  ASSERT_FALSE(row.text->isHidden());

  QTest::keyClicks(row.text, QStringLiteral("555 0134"));
  EXPECT_EQ(Info().GetInfo(51), "555 0134");
  const CardObject& line = Object(51);
  const CardObject& tag = Object(48);
  EXPECT_EQ(line.text, "555 0134");
  EXPECT_TRUE(line.tagShown);
  EXPECT_EQ(tag.text, "Cell Phone");
  EXPECT_FALSE(tag.hidden);
  EXPECT_GT(line.height, 0);
  EXPECT_GT(tag.width, 0);
  EXPECT_EQ(tag.top, line.top);
  // The tag ends the line's height plus 6 pixels before the line, and stays on the card.
  EXPECT_EQ(tag.left + tag.width, line.left - line.height - 6);
  EXPECT_GE(tag.left, 4);
  EXPECT_TRUE(form_->Document().Modified());

  // Emptying the text stores an empty value and hides the tag again.
  ClearBox(*row.text);
  EXPECT_EQ(Info().GetInfo(51), "");
  EXPECT_TRUE(Object(48).hidden);
}

// A line the card does not have yet goes to free space: inside the card, over nothing drawn (the
// name and company lines included), with room for its tag.
TEST_F(InformationPaneTest, ANewLineGoesWhereItMeetsNothingOnTheCard) {
  // The name line, long, just where a line without a place of its own would land.
  QTest::keyClicks(LinePageOn(1).RowAt(2)->text, QStringLiteral("Jo"));
  Info().FindObject(1)->text = "A company name long enough to meet";
  Info().MoveObject(1, 1, 1);
  // Placing an object the card has no place for reveals where such a line lands by default; the
  // probe is removed at once.
  constexpr std::int32_t kProbe = 800;  // no line of the card
  const int defaultPlace = Info().SetObject(kProbe, "probe")->left;
  Info().RemoveObject(kProbe);
  // The name line is moved next to that default spot, so a line put there blindly would overlap
  // it.
  Info().MoveObject(1, defaultPlace - 5, defaultPlace);
  const LinePage::Row& row = *LinePageOn(4).RowAt(3);
  ChooseEntry(*row.label, IndexOf(*row.label, "Cell Phone"));
  QTest::keyClicks(row.text, QStringLiteral("555 0134"));
  const Rect line = ObjectArea(Info(), Object(51));
  const Rect tag = ObjectArea(Info(), Object(48));
  // The edges are compared strictly, so areas that only touch do not count as meeting.
  const auto meets = [](const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (const Rect& placed : {line, tag}) {
    EXPECT_GE(placed.left, 0);
    EXPECT_GE(placed.top, 0);
    EXPECT_LE(placed.right, Info().CardWidth());
    EXPECT_LE(placed.bottom, Info().CardHeight());
    for (const CardObject& other : Info().Objects()) {
      if (other.id == 51 || other.id == 48) continue;
      const Rect area = ObjectArea(Info(), other);
      EXPECT_FALSE(meets(placed, area)) << "over object " << other.id << " (" << other.text << ")";
    }
  }
  EXPECT_EQ(Object(48).left + Object(48).width, Object(51).left - Object(51).height - 6);
}

TEST_F(InformationPaneTest, NotApplicableEmptiesThePhoneLineAndItsTag) {
  const LinePage::Row& row = *LinePageOn(4).RowAt(1);
  QTest::keyClicks(row.text, QStringLiteral("555 0100"));
  ASSERT_FALSE(Object(36).hidden);
  // The last entry of a phone list is "n/a".
  ChooseEntry(*row.label, row.label->List()->count() - 1);
  EXPECT_EQ(row.label->Selection(), -1);
  EXPECT_TRUE(row.text->isHidden());
  EXPECT_EQ(row.text->text(), QString());
  EXPECT_EQ(Info().GetInfo(39), "");
  EXPECT_EQ(Object(39).text, "");
  // The tag's stored label number is reset to 0 along with its text.
  EXPECT_EQ(Info().GetInfoNumber(36), 0);
  EXPECT_EQ(Object(36).text, "");
  EXPECT_TRUE(Object(36).hidden);
}

TEST_F(InformationPaneTest, CustomizeThenDirectAndEnterBecomesTheTag) {
  const LinePage::Row& row = *LinePageOn(4).RowAt(2);
  LabelBox& label = *row.label;
  const int wordCount = label.List()->count();
  ChooseEntry(label, IndexOf(label, "Customize..."));
  ASSERT_TRUE(label.EditorOpen());
  QTest::keyClicks(label.Editor(), QStringLiteral("Direct"));
  QTest::keyClick(label.Editor(), Qt::Key_Return);

  EXPECT_FALSE(label.EditorOpen());
  // The new word is added to the list once, just before "Customize..." and "n/a". That places it
  // at count-3, and its stored number is one past that index, count-2.
  ASSERT_EQ(label.List()->count(), wordCount + 1);
  EXPECT_EQ(label.List()->currentText(), QStringLiteral("Direct"));
  EXPECT_EQ(label.Selection(), label.List()->count() - 3);
  EXPECT_EQ(Info().GetInfo(-42), "Direct");
  EXPECT_EQ(Info().GetInfoNumber(42), label.List()->count() - 2);
  EXPECT_EQ(Info().TagText(42), "Direct");
  EXPECT_EQ(Object(42).text, "Direct");
  EXPECT_FALSE(row.text->isHidden());

  // Cancel keeps what is stored; an empty label counts as Cancel.
  ChooseEntry(label, IndexOf(label, "Customize..."));
  label.Editor()->clear();
  QTest::keyClick(label.Editor(), Qt::Key_Return);
  EXPECT_EQ(label.List()->currentText(), QStringLiteral("Direct"));
  EXPECT_EQ(Info().GetInfo(-42), "Direct");
}

TEST_F(InformationPaneTest, TheLineBeingTypedIsSelectedWithItsStyleInTheStyleBar) {
  CardCanvas* canvas = FindCanvas(form_->Services());
  ASSERT_NE(canvas, nullptr);
  auto* bar = dynamic_cast<StyleBarWidget*>(canvas->CurrentStyleBar());
  ASSERT_NE(bar, nullptr);
  LinePage& page = LinePageOn(1);
  QTest::keyClicks(page.RowAt(2)->text, QStringLiteral("Jo"));
  ASSERT_EQ(canvas->SelectedId(), 1);
  ASSERT_TRUE(Object(1).font);
  EXPECT_TRUE(bar->FontSizes().isEnabled());
  EXPECT_EQ(bar->FontSizes().currentText(), QString::number(Object(1).font->Size()));
}

// The focus that comes back with the main window is no choice of the person: after Insert the new
// picture stays selected, the style bar shows its picture bar, and Solid / Transparent acts on it.
// A box the person clicks selects its line again, and the bar follows that selection.
TEST_F(InformationPaneTest, FocusReturningWithTheWindowLeavesAnInsertedPictureSelected) {
  CardCanvas* canvas = FindCanvas(form_->Services());
  ASSERT_NE(canvas, nullptr);
  auto* bar = dynamic_cast<StyleBarWidget*>(canvas->CurrentStyleBar());
  ASSERT_NE(bar, nullptr);
  LinePage& page = LinePageOn(1);
  TextBox* box = page.RowAt(2)->text;
  QTest::keyClicks(box, QStringLiteral("Jo"));
  ASSERT_EQ(canvas->SelectedId(), 1);
  const std::optional<Brush> lineBrush = Object(1).brush;

  // The picture source is filled with a solid 30 by 20 bitmap before the large-picture panel
  // inserts it.
  form_->PictureSource() = Bitmap(30, 20, MakeColorRef(0, 90, 200));
  form_->ShowPanel(PanelKind::kLargePicture);
  auto* panel = dynamic_cast<InsertPicturePanel*>(popup_->CurrentPanel());
  ASSERT_NE(panel, nullptr);
  panel->InsertClick();
  const std::int32_t picture = panel->InsertedId();
  ASSERT_NE(picture, 0);
  ASSERT_EQ(canvas->SelectedId(), picture);
  ASSERT_TRUE(bar->PictureBarShown());

  const auto focus = [box](Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusIn, reason);
    QApplication::sendEvent(box, &event);
  };
  // Focus that arrives because the window was reactivated must not move the selection back to the
  // line.
  focus(Qt::ActiveWindowFocusReason);
  EXPECT_EQ(canvas->SelectedId(), picture) << "the returning window took the selection";
  EXPECT_TRUE(bar->PictureBarShown());

  const bool wasTransparent = Object(picture).picture->transparent;
  // The tool-bar toggle acts on the selected object, so only the picture's transparency may change
  // and the line's brush must stay as saved.
  QTest::mouseClick(canvas->ToolBar().Button(canvas_tool::kSolidOrTransparent), Qt::LeftButton);
  EXPECT_NE(Object(picture).picture->transparent, wasTransparent) << "the picture was not toggled";
  EXPECT_EQ(Object(1).brush, lineBrush) << "the line was toggled instead of the picture";

  focus(Qt::MouseFocusReason);
  EXPECT_EQ(canvas->SelectedId(), 1);
  EXPECT_FALSE(bar->PictureBarShown()) << "the picture bar stays for a picture not selected";
}

TEST_F(InformationPaneTest, SalutationPicksItsTextAndShowsNoEntry) {
  LinePage& page = LinePageOn(1);
  const LinePage::Row& salutation = *page.RowAt(1);
  QTest::keyClicks(page.RowAt(2)->text, QStringLiteral("Jo"));
  ChooseEntry(*salutation.label, IndexOf(*salutation.label, "Mr."));
  EXPECT_EQ(salutation.text->text(), QStringLiteral("Mr."));
  EXPECT_FALSE(salutation.text->isHidden());
  EXPECT_EQ(salutation.label->Selection(), -1);
  EXPECT_EQ(Info().GetInfo(1), "Mr.");
  EXPECT_EQ(Info().GetInfoNumber(174), 1);
  EXPECT_EQ(Object(1).text, "Mr. Jo");

  // "n/a" hides the salutation box and drops the word from the name line.
  ChooseEntry(*salutation.label, salutation.label->List()->count() - 1);  // n/a
  EXPECT_TRUE(salutation.text->isHidden());
  EXPECT_EQ(Object(1).text, "Jo");
}

TEST_F(InformationPaneTest, CustomCountryLabelShowsTheTypedCountry) {
  AddressPage& page = AddressPageOn(2);
  const AddressPage::Widgets& w = page.Parts();
  EXPECT_TRUE(w.countries->isHidden());
  ChooseEntry(*w.countryLabel, IndexOf(*w.countryLabel, "Country"));
  EXPECT_FALSE(w.countries->isHidden());
  EXPECT_EQ(w.countries->currentText(), QStringLiteral("United States"));
  EXPECT_EQ(Object(23).text, "United States");

  // A custom country label replaces the country list with a box where the country is typed freely.
  ChooseEntry(*w.countryLabel, IndexOf(*w.countryLabel, "Customize..."));
  QTest::keyClicks(w.countryLabel->Editor(), QStringLiteral("Region"));
  QTest::keyClick(w.countryLabel->Editor(), Qt::Key_Return);
  EXPECT_TRUE(w.countries->isHidden());
  ASSERT_FALSE(w.typedCountry->isHidden());
  QTest::keyClicks(w.typedCountry, QStringLiteral("Atlantis"));
  EXPECT_EQ(Info().GetInfo(-23), "Atlantis");
  EXPECT_EQ(Object(23).text, "Atlantis");
  EXPECT_EQ(CountryLineText(23, Info(), *Info().GetLabelTexts()), "Atlantis");
  EXPECT_EQ(Info().FindObject(188), nullptr);  // address lines get no tag

  // Back to the country list: the line shows the chosen country again.
  ChooseEntry(*w.countryLabel, IndexOf(*w.countryLabel, "Country"));
  EXPECT_TRUE(w.typedCountry->isHidden());
  EXPECT_EQ(Object(23).text, "United States");
}

TEST_F(InformationPaneTest, AddressRowsAppearWithTheStreetLabel) {
  // Page 3 is business tab 2.
  AddressPage& page = AddressPageOn(3);
  const AddressPage::Widgets& w = page.Parts();
  // "n/a" on the street label hides every other address widget, but the street label itself stays
  // so a choice can be made again.
  ChooseEntry(*w.streetLabel, w.streetLabel->List()->count() - 1);  // n/a
  for (QWidget* other : std::initializer_list<QWidget*>{
           w.street, w.secondStreet, w.cityLabel, w.city, w.stateLabel, w.state, w.zipLabel, w.zip,
           w.countryLabel, w.countries, w.typedCountry})
    EXPECT_TRUE(other->isHidden());
  EXPECT_FALSE(w.streetLabel->isHidden());

  // Index 0 is a real street label, so the rows reappear. The typed-country box and the list stay
  // hidden because no country label is chosen yet.
  ChooseEntry(*w.streetLabel, 0);
  // City, state and zip have labels on a new card; the country label has none.
  for (QWidget* shown : std::initializer_list<QWidget*>{w.street, w.secondStreet, w.cityLabel,
                                                        w.city, w.state, w.zip, w.countryLabel})
    EXPECT_FALSE(shown->isHidden());
  EXPECT_TRUE(w.countries->isHidden());
  EXPECT_TRUE(w.typedCountry->isHidden());

  QTest::keyClicks(w.city, QStringLiteral("Springfield"));
  QTest::keyClicks(w.state, QStringLiteral("IL"));
  QTest::keyClicks(w.zip, QStringLiteral("62701"));
  EXPECT_EQ(Object(27).text, "Springfield, IL 62701");
  EXPECT_EQ(Info().FindObject(26), nullptr);  // address lines get no tag
}

TEST_F(InformationPaneTest, NotepadUndoRestoresTheRowAsSelected) {
  // Notepad row n maps to object 192 + n, so row 3 is 195, row 4 is 196 and row 7 is 199.
  Info().SetInfo(195, "Old");
  Info().SetObject(195, "Old");
  Pane().ShowSection(kMiscellaneousSection);
  Notepad& notepad = *Pane().CurrentNotepad();
  notepad.SelectRow(3);
  NotepadRowBox& row = *notepad.RowBox(3);
  EXPECT_EQ(row.text(), QStringLiteral("Old"));
  // Undo appears only once the row differs from what it held when selected.
  EXPECT_TRUE(notepad.UndoButton()->isHidden());

  QTest::keyClicks(&row, QStringLiteral(" and new"));
  EXPECT_EQ(Object(195).text, "Old and new");
  EXPECT_FALSE(notepad.UndoButton()->isHidden());
  notepad.UndoButton()->click();
  EXPECT_EQ(row.text(), QStringLiteral("Old"));
  EXPECT_EQ(Info().GetInfo(195), "Old");
  EXPECT_EQ(Object(195).text, "Old");
  EXPECT_TRUE(notepad.UndoButton()->isHidden());

  // Ctrl+Z in the grid does the same; a row that was empty goes back to empty.
  notepad.SelectRow(4);
  QTest::keyClicks(notepad.RowBox(4), QStringLiteral("Hello"));
  EXPECT_EQ(Object(196).text, "Hello");
  QTest::keyClick(notepad.RowBox(4), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(notepad.RowBox(4)->text(), QString());
  EXPECT_EQ(Object(196).text, "");

  // Enter moves on, from the last row back to the first; the main window remembers the row.
  QTest::keyClick(notepad.RowBox(4), Qt::Key_Return);
  EXPECT_EQ(notepad.CurrentRow(), 5);
  // Return on row 99 wraps to row 0, and the main window's remembered banner row follows.
  notepad.SelectRow(99);
  QTest::keyClick(notepad.RowBox(99), Qt::Key_Return);
  EXPECT_EQ(notepad.CurrentRow(), 0);
  EXPECT_EQ(form_->Services().BannerGridRow(), 0);
}

TEST_F(InformationPaneTest, BlankNotepadRowMakesNoLine) {
  Pane().ShowSection(kMiscellaneousSection);
  Notepad& notepad = *Pane().CurrentNotepad();
  notepad.SelectRow(7);
  // Text made only of spaces counts as blank, so no object 199 is created.
  QTest::keyClicks(notepad.RowBox(7), QStringLiteral("   "));
  EXPECT_EQ(Info().FindObject(199), nullptr);
}

TEST_F(InformationPaneTest, UndoOfTheDocumentBringsTypedTextBackIntoTheBoxes) {
  LinePage& page = LinePageOn(1);
  QLineEdit& first = *page.RowAt(2)->text;
  QLineEdit& last = *page.RowAt(4)->text;
  QTest::keyClicks(&first, QStringLiteral("Jo"));
  QTest::keyClicks(&last, QStringLiteral("Smith"));
  ASSERT_EQ(Object(1).text, "Jo Smith");

  // Typing into one box is one step.
  ASSERT_TRUE(form_->Document().Undo());
  EXPECT_EQ(last.text(), QString());
  EXPECT_EQ(first.text(), QStringLiteral("Jo"));
  EXPECT_EQ(Object(1).text, "Jo");
  ASSERT_TRUE(form_->Document().Redo());
  EXPECT_EQ(last.text(), QStringLiteral("Smith"));
  EXPECT_EQ(Object(1).text, "Jo Smith");

  // After an undo, typing on starts a new step.
  ASSERT_TRUE(form_->Document().Undo());
  QTest::keyClicks(&last, QStringLiteral("Doe"));
  ASSERT_TRUE(form_->Document().Undo());
  EXPECT_EQ(last.text(), QString());
  EXPECT_EQ(first.text(), QStringLiteral("Jo"));
}

TEST_F(InformationPaneTest, CharactersOutsideTheCodePageAreStoredAsQuestionMarks) {
  QLineEdit& first = *LinePageOn(1).RowAt(2)->text;
  // Typed as a keyboard would send it: a key event carrying the text.
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                  QString::fromUtf8("Zo\xC3\xAB \xE6\x97\xA5"));
  QApplication::sendEvent(&first, &typed);
  EXPECT_EQ(Info().GetInfo(2), "Zo\xEB ?");
}

TEST_F(InformationPaneTest, LockButtonBringsAHiddenLineBack) {
  Info().SetObject(39, "555 0100");
  Info().SetHidden(39, true);
  Info().SetHidden(36, true);
  LinePage& page = LinePageOn(4);
  const LinePage::Row& row = *page.RowAt(1);
  ASSERT_FALSE(row.lock->isHidden());
  EXPECT_TRUE(page.RowAt(2)->lock->isHidden());
  // Clicking the lock unhides the line and its tag, then hides itself.
  row.lock->click();
  EXPECT_FALSE(Object(39).hidden);
  EXPECT_FALSE(Object(36).hidden);  // the line has text: its tag comes back with it
  EXPECT_TRUE(row.lock->isHidden());
}

TEST_F(InformationPaneTest, NavigationButtonsRebuildThePane) {
  NavigationPanel& navigation = *form_->Navigation();
  // The first Next leaves My Name for business tab 1, an address page shown below the business
  // name lines.
  navigation.NextClick();
  ASSERT_NE(Pane().Tabs(), nullptr);
  EXPECT_NE(dynamic_cast<AddressPage*>(Pane().Tabs()->Page()), nullptr);
  EXPECT_NE(Pane().CurrentLinePage(), nullptr);  // the business name lines above the tabs
  navigation.NextClick();
  navigation.NextClick();
  EXPECT_EQ(Pane().Tabs()->Tab(), 3);
  EXPECT_NE(dynamic_cast<LinePage*>(Pane().Tabs()->Page()), nullptr);
  // Going back from business tab 3 sets tab 2, and the stored preference page becomes 3.
  Pane().PreviousPage();
  EXPECT_EQ(Preferences().navigation.page, 3);
  EXPECT_EQ(Pane().Tabs()->Tab(), 2);
}

TEST_F(InformationPaneTest, BannerDocumentsShowTheNotepad) {
  // Banner documents show the notepad alone, with no section bar; row 0 writes to object 192.
  form_->Document().SetKind(kBannerDocument);
  form_->ShowPageOne(kBannerDocument);
  ASSERT_NE(Pane().CurrentNotepad(), nullptr);
  EXPECT_EQ(Pane().SectionBar(), nullptr);
  QTest::keyClicks(Pane().CurrentNotepad()->RowBox(0), QStringLiteral("Sale"));
  EXPECT_EQ(Object(192).text, "Sale");
}

}  // namespace
}  // namespace quelda
