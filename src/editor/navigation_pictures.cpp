/*
 * Draws each navigation button's picture into a transparent 18-pixel square pixmap.
 * NavigationPicture picks a fill and outline colour from the button and its dimmed flag, then
 * hands the painter to one shape helper per button. Every shape is a fixed polygon or rectangle in
 * the pixel coordinates of that square.
 */
#include "editor/navigation_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quelda {

namespace {

constexpr int kPictureSize = 18;

void DrawHouse(QPainter& painter) {
  painter.drawPolygon(QPolygonF({{2, 9}, {9, 2}, {16, 9}}));
  painter.drawRect(QRectF(4, 9, 10, 7));
}

void DrawArrow(QPainter& painter, bool pointsRight) {
  QPolygonF arrow({{2, 7}, {9, 7}, {9, 3}, {16, 9}, {9, 15}, {9, 11}, {2, 11}});
  // The back arrow mirrors the right-pointing one across the square: x becomes 18 - x, so the tip
  // at (16, 9) moves to (2, 9).
  if (!pointsRight)
    for (QPointF& point : arrow) point.setX(kPictureSize - point.x());
  painter.drawPolygon(arrow);
}

void DrawUpload(QPainter& painter) {
  painter.drawPolygon(QPolygonF({{9, 1}, {16, 8}, {12, 8}, {12, 13}, {6, 13}, {6, 8}, {2, 8}}));
  painter.drawRect(QRectF(2, 15, 14, 2));
}

}  // namespace

QPixmap NavigationPicture(NavigationButton button, bool dimmed) {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // A dimmed button is grey whatever its kind; otherwise Deploy gets its own colour and the other
  // three share one.
  const QColor fill = dimmed                                ? QColor(0xB0, 0xB0, 0xB0)
                      : button == NavigationButton::kDeploy ? QColor(0x20, 0x90, 0x20)
                                                            : QColor(0x20, 0x50, 0xC0);
  painter.setBrush(fill);
  // An undimmed outline is the fill made darker by QColor::darker(150), which divides its
  // brightness by 1.5, so each button has a slightly deeper edge in its own hue.
  painter.setPen(QPen(dimmed ? QColor(0x80, 0x80, 0x80) : fill.darker(150), 1));
  switch (button) {
    case NavigationButton::kHome:
      DrawHouse(painter);
      break;
    case NavigationButton::kBack:
      DrawArrow(painter, false);
      break;
    case NavigationButton::kNext:
      DrawArrow(painter, true);
      break;
    case NavigationButton::kDeploy:
      DrawUpload(painter);
      break;
  }
  return picture;
}

}  // namespace quelda
