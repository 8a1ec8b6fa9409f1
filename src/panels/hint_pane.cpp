/*
 * Builds the sunken, word-wrapped help label and keeps a map from attached controls to text ids.
 * Each attached control gets this pane as its event filter, and an Enter event shows that
 * control's text. The text is fetched from the text source at that moment.
 */
#include "panels/hint_pane.h"

#include <QEvent>

#include "panels/ui_colours.h"

namespace quelda {

namespace {
constexpr int kTextMargin = 4;
}

HintPane::HintPane(ColorRef colour, TextSource texts, QWidget* parent)
    : QLabel(parent), texts_(std::move(texts)) {
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(kTextMargin);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SetColour(colour);
}

void HintPane::SetColour(ColorRef colour) { PaintBackground(*this, colour); }

void HintPane::Attach(QWidget& control, int textId) {
  textOf_[&control] = textId;
  control.installEventFilter(this);
  // Drops the entry when the control is destroyed, so a later object at the same address never
  // picks up its id.
  QObject::connect(&control, &QObject::destroyed, this,
                   [this](QObject* gone) { textOf_.erase(gone); });
}

void HintPane::ShowText(int textId) {
  shownTextId_ = textId;
  // Without a text source the pane goes blank but still records the id.
  setText(texts_ ? texts_(textId) : QString());
}

bool HintPane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    if (auto it = textOf_.find(watched); it != textOf_.end()) ShowText(it->second);
  }
  return QLabel::eventFilter(watched, event);
}

}  // namespace quelda
