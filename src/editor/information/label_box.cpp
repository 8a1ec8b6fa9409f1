/*
 * A row's label chooser: a combo box of label entries, and an editor panel for the person's own
 * label that takes the combo's place. Fill rebuilds the entries from LabelList with signals
 * blocked. Only the person's picks, through activated, reach Choose and then onChoice. Accepting
 * the editor stores the own label through the writer, refills the list and chooses the own-label
 * position, all in one Edit. Cancel restores the stored choice without writing.
 */
#include "editor/information/label_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "document/card_document.h"
#include "document/editor_preferences.h"
#include "document/information_catalogue.h"
#include "editor/information/information_context.h"
#include "editor/information/information_writer.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

// Builds a style sheet that sets the given widget type's background to the colour's #rrggbb name.
QString ColouredStyle(const char* widget, ColorRef colour) {
  return QStringLiteral("%1 { background-color: %2; }")
      .arg(QLatin1String(widget), ToQColor(colour).name());
}

}  // namespace

LabelBox::LabelBox(std::int32_t labelId, InformationContext& context, QWidget* parent)
    : QWidget(parent),
      labelId_(labelId),
      context_(context),
      list_(new QComboBox(this)),
      editorPanel_(new QWidget(this)),
      editor_(new QLineEdit(editorPanel_)),
      ok_(new QPushButton(QStringLiteral("OK"), editorPanel_)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), editorPanel_)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  layout->addWidget(editorPanel_);
  auto* editorLayout = new QHBoxLayout(editorPanel_);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(2);
  editorLayout->addWidget(editor_, 1);
  for (QPushButton* button : {ok_, cancel_}) {
    // Each button is as wide as its text plus 12 pixels.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
    editorLayout->addWidget(button);
  }
  editorPanel_->hide();

  const WindowColours& colours = context.Preferences().windowColours;
  list_->setStyleSheet(ColouredStyle("QComboBox", colours.Get(colour_slot::kHint)));
  editor_->setStyleSheet(ColouredStyle("QLineEdit", colours.Get(colour_slot::kInput)));
  list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  // activated fires only for the person's picks, never for setCurrentIndex, so programmatic
  // selection never reaches onChoice.
  connect(list_, &QComboBox::activated, this, [this](int index) { Choose(index); });
  connect(editor_, &QLineEdit::returnPressed, this, [this] { AcceptCustomLabel(); });
  connect(ok_, &QPushButton::clicked, this, [this] { AcceptCustomLabel(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelCustomLabel(); });
}

bool LabelBox::EditorOpen() const { return !editorPanel_->isHidden(); }

void LabelBox::Fill(int selection) {
  // Signals are blocked while the list is cleared and refilled, so rebuilding reports no choice.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const std::string& entry : LabelList(labelId_, context_.Info(), context_.Labels()))
    list_->addItem(ShownText(entry));
  Select(selection);
}

int LabelBox::StoredIndex() const {
  // The stored number is position + 1, with 0 for none: 0 gives -1, and 3 gives 2.
  return static_cast<int>(context_.Info().GetInfoNumber(labelId_)) - 1;
}

void LabelBox::Select(int selection) {
  const QSignalBlocker blocker(list_);
  // An out-of-range selection shows no entry; for example, 5 on a four-entry list becomes -1.
  list_->setCurrentIndex(selection >= 0 && selection < list_->count() ? selection : -1);
}

int LabelBox::Selection() const { return list_->currentIndex(); }

LabelListShape LabelBox::Shape() const {
  std::vector<std::string> entries;
  // The shape is judged on stored-form entries, the own label stored at -labelId, and the
  // Customize text.
  for (int i = 0; i < list_->count(); ++i) entries.push_back(StoredFromShown(list_->itemText(i)));
  return ShapeOfList(entries, context_.Info().GetInfo(-labelId_), context_.Text(kTextCustomize));
}

QString LabelBox::EntryText(int index) const {
  return index >= 0 && index < list_->count() ? list_->itemText(index) : QString();
}

void LabelBox::Choose(int index) {
  Select(index);
  if (onChoice) onChoice(index);
}

void LabelBox::OpenCustomEditor() {
  // The editor opens on the existing own label, all selected, so typing replaces it.
  editor_->setText(ShownText(context_.Info().GetInfo(-labelId_)));
  list_->hide();
  editorPanel_->show();
  editor_->setFocus();
  editor_->selectAll();
}

void LabelBox::AcceptCustomLabel() {
  // Both Enter and OK call this; once the panel is hidden, a second call does nothing.
  if (!EditorOpen()) return;
  const std::string text = StoredFromShown(editor_->text().trimmed());
  if (text.empty()) {
    CancelCustomLabel();
    return;
  }
  editorPanel_->hide();
  list_->show();
  // The label, the list and the choice of it are one step.
  InformationWriter::Edit edit(context_.writer);
  context_.writer.WriteCustomLabel(labelId_, text);
  // The list is refilled so it holds the new own label. Choose then reports its position to the
  // page, whose writes join this same Edit.
  Fill(-1);
  Choose(Shape().Custom());
}

void LabelBox::CancelCustomLabel() {
  editorPanel_->hide();
  list_->show();
  // The selection comes from the stored number under the row rules, and nothing is written.
  Fill(DecideLabelChoice(Shape(), StoredIndex(), false).selection);
}

}  // namespace quelda
