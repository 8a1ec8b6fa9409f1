/*
 * Builds the notepad page: a scrolling column of 100 single-line boxes, where row k is bound to
 * free line FreeLineOfRow(k), with an Undo button and a lock below them. Typing writes a row's
 * text through the information writer at once. Selecting a row stores its text as the one undo
 * step, selects its line on the canvas and remembers the row in the document. The lock follows
 * whether the selected card object is hidden.
 */
#include "editor/information/notepad.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "document/card_document.h"
#include "editor/information/information_context.h"
#include "editor/information/information_writer.h"
#include "editor/information/lock_button.h"
#include "editor/information/text_box.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kTextUndo = 2910;
constexpr int kTextCardLines = 2911;
constexpr int kTextBannerLines = 2912;
constexpr int kHintEditingFreeLine = 200;
constexpr int kHintLock = 3202;
// Grid lines between the rows.
constexpr int kRowGap = 1;

}  // namespace

// Only a focus the person chose selects the row; focus that returns with the main window leaves
// the canvas selection alone.
void NotepadRowBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (onFocusIn && ChosenFocus(*event)) onFocusIn();
}

// When a handler is set, Return and Enter move to the next row and the Undo shortcut restores the
// row's text; both keys are then swallowed, so the line edit never handles them.
void NotepadRowBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
    onEnter();
    return;
  }
  if (event->matches(QKeySequence::Undo) && onUndo) {
    onUndo();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

Notepad::Notepad(int purpose, InformationContext& context, QWidget* parent)
    : InformationPage(parent),
      context_(context),
      grid_(new QScrollArea(this)),
      undoButton_(new QPushButton(ShownText(context.Text(kTextUndo)), this)),
      lock_(new LockButton(this)) {
  const WindowColours& colours = context.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      ShownText(context.Text(purpose == kBannerLines ? kTextBannerLines : kTextCardLines)), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* rowsPanel = new QWidget(grid_);
  PaintBackground(*rowsPanel, colours.Get(colour_slot::kBackground));
  auto* rowsLayout = new QVBoxLayout(rowsPanel);
  rowsLayout->setContentsMargins(kRowGap, kRowGap, kRowGap, kRowGap);
  rowsLayout->setSpacing(kRowGap);
  for (int row = 0; row < kNotepadRows; ++row) rowsLayout->addWidget(NewRow(row, rowsPanel));
  grid_->setWidget(rowsPanel);
  grid_->setWidgetResizable(true);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(undoButton_);
  buttons->addWidget(lock_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  undoButton_->hide();
  connect(undoButton_, &QPushButton::clicked, this, [this] { Undo(); });
  connect(lock_, &QToolButton::clicked, this, [this] { LockClicked(); });
  lock_->installEventFilter(this);

  // Reload fills the boxes before SelectRow reads the row's stored text into the undo step; a
  // remembered row outside 0 to 99 falls back to row 0.
  Reload();
  SelectRow(ClampedNotepadRow(context.document.BannerGridRow()));
}

NotepadRowBox* Notepad::NewRow(int row, QWidget* parent) {
  auto* box = new NotepadRowBox(parent);
  box->setFrame(false);
  box->setStyleSheet(
      QStringLiteral("QLineEdit { background-color: %1; }")
          .arg(ToQColor(context_.Preferences().windowColours.Get(colour_slot::kHint)).name()));
  box->setFixedHeight(box->fontMetrics().boundingRect(QStringLiteral("Wg")).height() + 4);
  box->onFocusIn = [this, row] {
    if (row != currentRow_) SelectRow(row);
  };
  box->onEnter = [this] { NextRow(); };
  box->onUndo = [this] { Undo(); };
  connect(box, &QLineEdit::textEdited, this, [this, row] { RowEdited(row); });
  rows_.push_back(box);
  return box;
}

void Notepad::Reload() {
  for (int row = 0; row < kNotepadRows; ++row) {
    const std::string stored = context_.Info().GetInfo(FreeLineOfRow(row));
    NotepadRowBox* box = RowBox(row);
    // Boxes that already show the stored text are left alone, so the cursor and selection of the
    // row being typed in are kept.
    if (StoredFromShown(box->text()) != stored) box->setText(ShownText(stored));
  }
  RefreshLocks();
}

void Notepad::RefreshLocks() {
  const CardObject* selected = context_.Info().SelectedObject();
  lock_->setHidden(!(selected && selected->hidden));
}

void Notepad::SelectRow(int row) {
  row = ClampedNotepadRow(row);
  currentRow_ = row;
  context_.document.SetBannerGridRow(row);
  // The undo step is taken on selection, so Undo returns the row to the text it had when it was
  // selected, not to the state before the last keystroke.
  undo_.RowSelected(row, context_.Info().GetInfo(FreeLineOfRow(row)));
  undoButton_->hide();
  context_.writer.SelectLine(FreeLineOfRow(row));
  const CardObject* line = context_.Info().FindObject(FreeLineOfRow(row));
  lock_->setHidden(!(line && line->hidden));
  setFocusProxy(RowBox(row));
  grid_->ensureWidgetVisible(RowBox(row));
}

void Notepad::RowEdited(int row) {
  // Typing in a row other than the current one first selects it, so the undo step belongs to this
  // row.
  if (row != currentRow_) SelectRow(row);
  const std::string text = StoredFromShown(RowBox(row)->text());
  context_.writer.EditFreeLine(FreeLineOfRow(row), text);
  context_.status.ShowCanvasHint(kHintEditingFreeLine);
  // Undo is offered only while the stored text differs from the text saved at selection; typing
  // the original text back hides the button again.
  undoButton_->setHidden(!undo_.Offered(context_.Info().GetInfo(FreeLineOfRow(row))));
}

void Notepad::Undo() {
  const int row = undo_.Row();
  RowBox(row)->setText(ShownText(undo_.Text()));
  context_.writer.EditFreeLine(FreeLineOfRow(row), undo_.Text());
  undoButton_->hide();
}

void Notepad::NextRow() {
  const int next = NextNotepadRow(currentRow_);
  SelectRow(next);
  RowBox(next)->setFocus();
}

void Notepad::LockClicked() {
  if (const CardObject* selected = context_.Info().SelectedObject())
    context_.writer.Unhide(selected->id);
  RefreshLocks();
}

bool Notepad::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lock_ && event->type() == QEvent::Enter) context_.status.ShowCanvasHint(kHintLock);
  return InformationPage::eventFilter(watched, event);
}

}  // namespace quelda
