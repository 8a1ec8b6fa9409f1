/*
 * One line page: a grid of rows, each holding a LabelBox, a TextBox and a lock button, with ids
 * taken from LinePageRows. Reload reads the document into every row and sets the locks. While it
 * runs, building_ keeps label and text reactions from writing back. The person's typing, label
 * choices and lock clicks go through the InformationWriter. The name parts share one lock button,
 * placed and connected only on row 2.
 */
#include "editor/information/line_page.h"

#include <QComboBox>
#include <QGridLayout>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "editor/information/information_context.h"
#include "editor/information/information_writer.h"
#include "editor/information/label_box.h"
#include "editor/information/lock_button.h"
#include "editor/information/page_style.h"
#include "editor/information/text_box.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kSharedNameLockRow = 2;

}  // namespace

LinePage::LinePage(LinePageKind kind, int section, InformationContext& context, QWidget* parent)
    : InformationPage(parent), kind_(kind), context_(context) {
  PaintBackground(*this, context.Preferences().windowColours.Get(colour_slot::kPane));
  auto* grid = new QGridLayout(this);
  StyleRowGrid(*grid);
  const std::vector<LineRow> rows = LinePageRows(kind, section);
  rows_.reserve(rows.size());
  // Grid rows follow list order, not ids.row: on the name page the title row (7) sits at grid row
  // 5.
  for (std::size_t i = 0; i < rows.size(); ++i) BuildRow(rows[i], *grid, static_cast<int>(i));
  // The stretch goes on the row after the last one, so the rows stay packed at the top.
  grid->setRowStretch(static_cast<int>(rows.size()), 1);
  Reload();
}

void LinePage::BuildRow(const LineRow& ids, QGridLayout& grid, int gridRow) {
  Row row{ids};
  row.label = new LabelBox(ids.labelId, context_, this);
  row.text = new TextBox(this);
  StyleTextBox(*row.text, context_.Preferences().windowColours);
  const bool namePart = kind_ == LinePageKind::kName && IsNamePart(ids.valueId);
  // The first name-part row creates the shared lock, and later name-part rows reuse it.
  if (namePart && !nameLock_) nameLock_ = new LockButton(this);
  row.lock = namePart ? nameLock_ : new LockButton(this);
  grid.addWidget(row.label, gridRow, 0);
  grid.addWidget(row.text, gridRow, 1);
  if (!namePart || ids.row == kSharedNameLockRow) grid.addWidget(row.lock, gridRow, 2);

  // The callbacks find their row by index when they run, so they hold no pointer into rows_.
  const std::size_t index = rows_.size();
  rows_.push_back(row);
  row.label->onChoice = [this, index](int choice) { LabelChosen(rows_[index], choice); };
  connect(row.text, &QLineEdit::textEdited, this, [this, index] { TextTyped(rows_[index]); });
  row.text->onFocusIn = [this, index] {
    // A focused box selects its card line only once the document has been modified.
    if (context_.document.Document().Modified())
      context_.writer.SelectLine(CardLineOf(rows_[index]));
  };
  if (!namePart || ids.row == kSharedNameLockRow)
    connect(row.lock, &QToolButton::clicked, this, [this, index] { LockClicked(rows_[index]); });
}

const LinePage::Row* LinePage::RowAt(int row) const {
  for (const Row& candidate : rows_)
    if (candidate.ids.row == row) return &candidate;
  return nullptr;
}

std::int32_t LinePage::CardLineOf(const Row& row) const { return CardObjectOf(row.ids.valueId); }

void LinePage::SetText(const Row& row, const std::string& stored) {
  const QString shown = ShownText(stored);
  // Only a changed text is set, so that the cursor stays where the person left it.
  if (StoredFromShown(row.text->text()) != stored) row.text->setText(shown);
}

void LinePage::Reload() {
  building_ = true;
  for (const Row& row : rows_) {
    SetText(row, context_.Info().GetInfo(row.ids.valueId));
    // The list is refilled with no selection; ApplyStoredLabel then decides the shown choice.
    row.label->Fill(-1);
    ApplyStoredLabel(row);
  }
  building_ = false;
  RefreshLocks();
}

void LinePage::ApplyStoredLabel(const Row& row) {
  if (IsNamePicker(row.ids.labelId)) {
    // Picker rows keep no selected entry; their text box shows or hides from the stored number and
    // the entry count.
    row.text->setHidden(!NamePickerBoxVisible(context_.Info().GetInfoNumber(row.ids.labelId),
                                              row.label->List()->count()));
    return;
  }
  // Other rows apply the row rules to the stored choice, as not made by the person.
  const LabelChoice choice = DecideLabelChoice(row.label->Shape(), row.label->StoredIndex(), false);
  row.label->Select(choice.selection);
  row.text->setHidden(!choice.textBoxVisible);
}

void LinePage::RefreshLocks() {
  for (const Row& row : rows_) {
    const CardObject* line = context_.Info().FindObject(CardLineOf(row));
    // A lock shows only while the row's card line exists and is hidden. The shared name lock is
    // set once per name-part row, so row 5, the last of them, decides.
    row.lock->setHidden(!(line && line->hidden));
  }
}

void LinePage::LabelChosen(const Row& row, int index) {
  // Ignored while Reload is filling the rows.
  if (building_) return;
  if (IsNamePicker(row.ids.labelId)) {
    NamePicked(row, index);
    return;
  }
  const LabelChoice choice = DecideLabelChoice(row.label->Shape(), index, true);
  // Customize writes nothing here; the editor's later accept comes back through onChoice.
  if (choice.openCustomEditor) {
    row.label->OpenCustomEditor();
    return;
  }
  // Clearing the text and storing the choice make one undo step.
  InformationWriter::Edit edit(context_.writer);
  row.label->Select(choice.selection);
  if (choice.clearText) {
    row.text->clear();
    // The cleared value is written with kCreate, but a blank text never creates a line.
    context_.writer.WriteValue(row.ids.valueId, {}, InformationWriter::LineTag::kCreate);
  }
  // The tag takes the chosen entry's text in stored form; no selection gives an empty tag text.
  const std::string tag = StoredFromShown(row.label->EntryText(choice.selection));
  context_.writer.WriteLabel(row.ids.labelId, choice.storedNumber, tag);
  row.text->setHidden(!choice.textBoxVisible);
  if (choice.textBoxVisible) FocusAtEnd(*row.text);
}

void LinePage::NamePicked(const Row& row, int index) {
  const NamePick pick =
      DecideNamePick(LabelList(row.ids.labelId, context_.Info(), context_.Labels()), index);
  InformationWriter::Edit edit(context_.writer);
  // The picked text goes into both the box and the item; the label number is stored with an empty
  // tag text.
  if (pick.setText) {
    row.text->setText(ShownText(pick.text));
    context_.writer.WriteValue(row.ids.valueId, pick.text, InformationWriter::LineTag::kCreate);
  }
  context_.writer.WriteLabel(row.ids.labelId, pick.storedNumber, {});
  // The list only picks: it shows no entry afterwards.
  row.label->Select(-1);
  row.text->setHidden(!pick.textBoxVisible);
  if (pick.textBoxVisible) FocusAtEnd(*row.text);
}

void LinePage::TextTyped(const Row& row) {
  if (building_) return;
  // Each edit sends the whole box text; TypeLine's key joins keystrokes in this box into one undo
  // step.
  context_.writer.TypeLine(row.ids.valueId, StoredFromShown(row.text->text()));
}

void LinePage::LockClicked(const Row& row) {
  context_.writer.Unhide(CardLineOf(row));
  // Once the line is shown again, refreshing hides its lock.
  RefreshLocks();
}

}  // namespace quelda
