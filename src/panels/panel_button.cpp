/*
 * Draws bevelled panel buttons and follows a left press through to its release to decide on a
 * click. Pointer moves go to onHover, which ButtonLooks sets so the hovered button rises and every
 * other button in its group returns to normal. Each hover restarts a single-shot reset timer, and
 * when it fires all buttons go back to normal. PlaceButtonStrip sizes each shown button by its
 * bold caption and centres the row in a strip of fixed height.
 */
#include "panels/panel_button.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr ColorRef kDimmedCaption = 0x808080;
constexpr ColorRef kCaption = 0x000000;
// The picture sits kPictureMargin from its own edge, and the caption area's edge on the picture's
// side never comes closer than kCaptionEdge to the button's edge.
constexpr int kPictureMargin = 6;
constexpr int kCaptionEdge = 16;

// Top and left edges take the first colour and bottom and right the second, so passing the light
// colour first makes the edge look raised.
void DrawBevel(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

PanelButton::PanelButton(ColorRef face, QWidget* parent) : QWidget(parent), face_(face) {
  setMouseTracking(true);
  PaintBackground(*this, face);
}

void PanelButton::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void PanelButton::SetBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

void PanelButton::SetFace(ColorRef face) {
  face_ = face;
  PaintBackground(*this, face);
}

void PanelButton::SetPictures(const QPixmap& normal, const QPixmap& dimmed, PictureSide side) {
  picture_ = normal;
  dimmedPicture_ = dimmed;
  side_ = side;
  update();
}

void PanelButton::SetDimmed(bool dimmed) {
  dimmed_ = dimmed;
  // Dimming drops any risen or sunk look, since a dimmed button no longer reacts to the pointer.
  if (dimmed) look_ = Look::kNormal;
  update();
}

void PanelButton::SetLook(Look look) {
  // ButtonLooks sets every button's look on each pointer move, so an unchanged look returns here
  // without a repaint.
  if (look_ == look) return;
  look_ = look;
  update();
}

int PanelButton::CaptionWidth(const QString& text) const {
  return QFontMetrics(font()).horizontalAdvance(text);
}

int PanelButton::CaptionHeight() const { return QFontMetrics(font()).height(); }

void PanelButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor face = ToQColor(face_);
  const QColor light = face.lighter(150);
  const QColor dark = face.darker(160);
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  // Normal is a lowered outer bevel around a raised inner one, risen has both raised, and sunk has
  // both lowered.
  switch (look_) {
    case Look::kNormal:
      DrawBevel(painter, outer, dark, light);
      DrawBevel(painter, inner, light, dark);
      break;
    case Look::kRisen:
      DrawBevel(painter, outer, light, dark);
      DrawBevel(painter, inner, light, dark);
      break;
    case Look::kSunk:
      DrawBevel(painter, outer, dark, light);
      DrawBevel(painter, inner, dark, light);
      break;
  }
  const QPixmap& picture = dimmed_ ? dimmedPicture_ : picture_;
  QRect textArea = rect();
  if (!picture.isNull()) {
    // The picture is centred vertically; for example, a 30-pixel button with a 16-pixel picture
    // puts it at y 7.
    const int y = (height() - picture.height()) / 2;
    const int x =
        side_ == PictureSide::kLeft ? kPictureMargin : width() - kPictureMargin - picture.width();
    painter.drawPixmap(x, y, picture);
    // The caption is centred in what the picture leaves free. For example, a 20-pixel picture on
    // the left sits at x 6, so the caption area starts at 26; without a picture the whole button
    // is used.
    if (side_ == PictureSide::kLeft)
      textArea.setLeft(std::max(kCaptionEdge, x + picture.width()));
    else
      textArea.setRight(std::min(width() - kCaptionEdge, x));
  }
  painter.setPen(ToQColor(dimmed_ ? kDimmedCaption : kCaption));
  painter.setFont(font());
  painter.drawText(textArea, Qt::AlignCenter, caption_);
}

void PanelButton::mousePressEvent(QMouseEvent* event) {
  // Only a left press on a button that is not dimmed starts a press; otherwise pressed_ stays
  // false and the release is ignored.
  if (dimmed_ || event->button() != Qt::LeftButton) return;
  pressed_ = true;
  SetLook(Look::kSunk);
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  SetLook(Look::kNormal);
  // The look returns to normal on any release after a press, but the click runs only if the
  // pointer is still inside the button and the button was not dimmed in between.
  if (!dimmed_ && rect().contains(event->position().toPoint()) && onClick) onClick();
}

void PanelButton::mouseMoveEvent(QMouseEvent* event) {
  // While the button is held down it stays sunk, because passing the move on to ButtonLooks would
  // raise it.
  if (dimmed_ || pressed_) return;
  if (onHover) onHover(*this);
  QWidget::mouseMoveEvent(event);
}

ButtonLooks::ButtonLooks() {
  timer_.setSingleShot(true);
  timer_.setInterval(kResetMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { ResetTimerFired(); });
}

void ButtonLooks::Add(PanelButton& button) {
  buttons_.push_back(&button);
  // This replaces any onHover the button already had, so a button belongs to one group at a time.
  button.onHover = [this](PanelButton& hovered) { Hovered(hovered); };
}

void ButtonLooks::Hovered(PanelButton& button) {
  // A dimmed button changes neither the looks nor the timer.
  if (button.IsDimmed()) return;
  for (PanelButton* other : buttons_)
    other->SetLook(other == &button ? PanelButton::Look::kRisen : PanelButton::Look::kNormal);
  // Restarting the timer pushes the reset back to kResetMs after the latest hover.
  timer_.start();
}

void ButtonLooks::ResetAll() {
  for (PanelButton* button : buttons_) button->SetLook(PanelButton::Look::kNormal);
}

void ButtonLooks::ResetTimerFired() {
  timer_.stop();
  ResetAll();
}

int PlaceButtonStrip(QWidget& strip, std::initializer_list<PanelButton*> buttons, int panelWidth,
                     int top, ButtonStripLook look) {
  constexpr int kSpacing = 10, kStripExtra = 16, kEdge = 12;
  // For an empty list the strip is left where it was and its height is reported as 0.
  if (buttons.size() == 0) return 0;
  // Every button is measured with the first button's font made bold, whatever fonts the others
  // have.
  QFont bold = (*buttons.begin())->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int buttonHeight = metrics.height() + look.extraHeight;
  const int stripHeight = buttonHeight + kStripExtra;
  strip.setGeometry(0, top, panelWidth, stripHeight);
  auto widthOf = [&](const PanelButton& button) {
    return metrics.horizontalAdvance(button.Caption()) + look.padding;
  };
  // Starting at -kSpacing leaves out the gap after the last button; for example, widths 80 and 100
  // give 80 + 10 + 100 = 190.
  int total = -kSpacing;
  for (const PanelButton* button : buttons)
    if (!button->isHidden()) total += widthOf(*button) + kSpacing;
  // The row is centred but never starts closer than kEdge to the left; for example, a 400-pixel
  // panel and a total of 190 give x 105.
  int x = std::max(kEdge, (panelWidth - total) / 2);
  for (PanelButton* button : buttons) {
    if (button->isHidden()) continue;
    // The strip is always 16 pixels higher than the buttons, so this y is always 8.
    button->setGeometry(x, (stripHeight - buttonHeight) / 2, widthOf(*button), buttonHeight);
    x += widthOf(*button) + kSpacing;
  }
  return stripHeight;
}

}  // namespace quelda
