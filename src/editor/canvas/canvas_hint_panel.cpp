/*
 * Builds the card pane's hint panel. The panel has a bold caption, a read-only text area in the
 * hint colour, and a strip holding the close picture and two captioned buttons. Clicks on the
 * three buttons are passed on to the optional callbacks onCloseHints, onHelp and onTutorial. The
 * text is built from the current code's text ids, joined by spaces, and a resize builds it again.
 */
#include "editor/canvas/canvas_hint_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "document/window_colours.h"
#include "editor/canvas/hint_texts.h"
#include "panels/main_window_services.h"
#include "panels/panel_button.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Colour slots, looked up in WindowColours.
constexpr int kHintColour = colour_slot::kHint;
constexpr int kStripColour = colour_slot::kStrip;
constexpr int kStripButtonColour = colour_slot::kStripButton;
constexpr int kTextHint = 1200;
constexpr int kTextCloseHints = 2540;
constexpr int kTextHelp = 1250;
constexpr int kTextTutorial = 1251;
constexpr int kStripHeight = 30;
constexpr int kCaptionPadding = 7;

// A small cross on a square: the close-hints picture.
QPixmap ClosePicture() {
  // A 12 by 12 transparent pixmap; the two diagonals make the cross.
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(2, 2, 9, 9);
  p.drawLine(9, 2, 2, 9);
  return picture;
}

}  // namespace

CanvasHintPanel::CanvasHintPanel(const WindowColours& colours, const TextTable& texts, int textSize,
                                 QWidget* parent)
    : QWidget(parent),
      texts_(texts),
      caption_(new QLabel(TextOf(texts, kTextHint), this)),
      text_(new QPlainTextEdit(this)),
      close_(new PanelButton(colours.Get(kStripColour))),
      help_(new PanelButton(colours.Get(kStripButtonColour))),
      tutorial_(new PanelButton(colours.Get(kStripButtonColour))) {
  PaintBackground(*this, colours.Get(kHintColour));
  QFont font = this->font();
  font.setPointSize(textSize);
  setFont(font);
  QFont bold = font;
  bold.setBold(true);
  caption_->setFont(bold);
  text_->setReadOnly(true);
  text_->setFrameShape(QFrame::NoFrame);
  // The style sheet gives the text area the panel's own hint colour.
  text_->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; }")
                           .arg(ToQColor(colours.Get(kHintColour)).name()));

  auto* strip = new QWidget(this);
  strip->setFixedHeight(kStripHeight);
  PaintBackground(*strip, colours.Get(kStripColour));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(6, 0, 6, 0);
  close_->setParent(strip);
  // The same picture serves both of the button's pictures.
  close_->SetPictures(ClosePicture(), ClosePicture(), PanelButton::PictureSide::kLeft);
  close_->setToolTip(TextOf(texts, kTextCloseHints));
  close_->setFixedSize(18, 18);
  stripLayout->addWidget(close_);
  stripLayout->addStretch(1);
  // Each button is sized to its caption: 16 pixels wider and kCaptionPadding pixels taller.
  for (auto [button, textId] : {std::pair{help_, kTextHelp}, std::pair{tutorial_, kTextTutorial}}) {
    button->setParent(strip);
    button->SetCaption(TextOf(texts, textId));
    button->setFixedSize(button->CaptionWidth(button->Caption()) + 16,
                         button->CaptionHeight() + kCaptionPadding);
    stripLayout->addWidget(button, 0, Qt::AlignVCenter);
  }
  // Each callback is checked when clicked, so it can be set after construction or left empty.
  close_->onClick = [this] {
    if (onCloseHints) onCloseHints();
  };
  help_->onClick = [this] {
    if (onHelp) onHelp();
  };
  tutorial_->onClick = [this] {
    if (onTutorial) onTutorial();
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(caption_);
  layout->addWidget(text_, 1);
  layout->addWidget(strip);
}

QString CanvasHintPanel::Text() const { return text_->toPlainText(); }

void CanvasHintPanel::ShowHintText(int code) {
  // A positive code equal to the current one returns early; a negative code leaves code_ as it is
  // and rebuilds its text.
  if (code == 0) return;
  if (code > 0) {
    if (code == code_) return;
    code_ = code;
  }
  QStringList parts;
  for (int id : HintTextIds(code_)) parts << TextOf(texts_, id);
  text_->setPlainText(parts.join(QLatin1Char(' ')));
}

void CanvasHintPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rebuilds the current hint's text after the resize.
  ShowHintText(-1);
}

}  // namespace quelda
