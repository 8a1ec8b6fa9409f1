/*
 * Draws the 16-by-16 pictures of the canvas tool buttons with QPainter rather than loading image
 * files. ToolPicture makes a transparent pixmap, turns on antialiasing, sets a black 1.2-pixel pen
 * and hands the painter to one drawing helper per tool code. A code with no helper yields the
 * blank transparent pixmap. Any brush or font a helper sets belongs to this one painter, which
 * ends when the function returns.
 */
#include "editor/canvas/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/canvas/canvas_tools.h"

namespace quelda {

namespace {

constexpr int kSide = 16;

void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  // d is the shaft direction scaled to length 4, and the max with 1.0 avoids dividing by zero when
  // both ends coincide. Example: from (8,8) to (8,1.5) has length 6.5, so d is (0,-4), n is (4,0)
  // and the barbs end at (11.2,5.5) and (4.8,5.5).
  const QPointF d = (to - from) / std::max(1.0, QLineF(from, to).length()) * 4.0;
  const QPointF n(-d.y(), d.x());
  p.drawLine(to, to - d + n * 0.8);
  p.drawLine(to, to - d - n * 0.8);
}

void DrawMove(QPainter& p) {
  Arrow(p, {8, 8}, {8, 1.5});
  Arrow(p, {8, 8}, {8, 14.5});
  Arrow(p, {8, 8}, {1.5, 8});
  Arrow(p, {8, 8}, {14.5, 8});
}

void DrawFont(QPainter& p) {
  QFont font(QStringLiteral("Serif"));
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("A"));
}

void DrawRepaint(QPainter& p) {
  // Angles are in sixteenths of a degree. The arc starts at 30 degrees and spans 300, and the two
  // lines below draw the arrow head near the arc's start at the upper right.
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 300 * 16);
  p.drawLine(QPointF(12.5, 2), QPointF(12.8, 5.8));
  p.drawLine(QPointF(12.8, 5.8), QPointF(9, 5.5));
}

void DrawSolid(QPainter& p) {
  p.drawRect(QRectF(2.5, 2.5, 11, 11));
  p.fillRect(QRectF(3, 3, 5, 10), Qt::black);
}

// The highlighted square is the object the tool moves: in front, or behind the other.
void DrawOrder(QPainter& p, bool front) {
  const QColor highlighted(40, 90, 200);
  p.setBrush(front ? QColor(Qt::white) : highlighted);
  p.drawRect(QRectF(2.5, 2.5, 8, 8));
  p.setBrush(front ? highlighted : QColor(Qt::white));
  p.drawRect(QRectF(5.5, 5.5, 8, 8));
  p.setBrush(Qt::NoBrush);
}

void DrawLock(QPainter& p) {
  // The upper half arc is the shackle. The body is filled before its outline is drawn so the frame
  // stays visible.
  p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
  p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
  p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
  p.fillRect(QRectF(3, 7.5, 10, 7), QColor(200, 150, 20));
  p.drawRect(QRectF(3, 7.5, 10, 7));
}

void DrawPicture(QPainter& p) {
  p.fillRect(QRectF(1.5, 2.5, 13, 11), QColor(170, 210, 255));
  QPainterPath hills;
  hills.moveTo(1.5, 13.5);
  hills.lineTo(6, 7);
  hills.lineTo(9, 10);
  hills.lineTo(11, 8);
  hills.lineTo(14.5, 13.5);
  hills.closeSubpath();
  p.fillPath(hills, QColor(60, 140, 60));
  // The brush fills only the sun; resetting it keeps the final frame from covering the picture.
  p.setBrush(QColor(255, 210, 0));
  p.drawEllipse(QPointF(11.5, 5), 1.5, 1.5);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1.5, 2.5, 13, 11));
}

void DrawBackground(QPainter& p) {
  p.fillRect(QRectF(1.5, 1.5, 13, 13), QColor(255, 220, 120));
  p.fillRect(QRectF(4, 4, 8, 8), QColor(220, 60, 60));
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void DrawTag(QPainter& p) {
  QPainterPath tag;
  tag.moveTo(1.5, 8);
  tag.lineTo(5, 4.5);
  tag.lineTo(14.5, 4.5);
  tag.lineTo(14.5, 11.5);
  tag.lineTo(5, 11.5);
  tag.closeSubpath();
  p.fillPath(tag, QColor(255, 240, 170));
  p.drawPath(tag);
  p.drawEllipse(QPointF(5.5, 8), 1, 1);
}

void DrawSize(QPainter& p) {
  p.drawRect(QRectF(1.5, 1.5, 8, 8));
  Arrow(p, {7, 7}, {14.5, 14.5});
}

void DrawPosition(QPainter& p) {
  p.drawRect(QRectF(4.5, 4.5, 7, 7));
  Arrow(p, {8, 4}, {8, 0.5});
  Arrow(p, {8, 12}, {8, 15.5});
  Arrow(p, {4, 8}, {0.5, 8});
  Arrow(p, {12, 8}, {15.5, 8});
}

}  // namespace

QPixmap ToolPicture(int toolCode) {
  QPixmap picture(kSide, kSide);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  switch (toolCode) {
    case canvas_tool::kMove:
      DrawMove(p);
      break;
    case canvas_tool::kFont:
      DrawFont(p);
      break;
    case canvas_tool::kRepaint:
      DrawRepaint(p);
      break;
    case canvas_tool::kSolidOrTransparent:
      DrawSolid(p);
      break;
    case canvas_tool::kBringToFront:
      DrawOrder(p, true);
      break;
    case canvas_tool::kSendToBack:
      DrawOrder(p, false);
      break;
    case canvas_tool::kLockOrErase:
      DrawLock(p);
      break;
    case canvas_tool::kInsertPicture:
      DrawPicture(p);
      break;
    case canvas_tool::kBackgroundColour:
      DrawBackground(p);
      break;
    case canvas_tool::kTagShowOrHide:
      DrawTag(p);
      break;
    case canvas_tool::kSize:
      DrawSize(p);
      break;
    case canvas_tool::kPosition:
      DrawPosition(p);
      break;
    default:
      break;
  }
  return picture;
}

}  // namespace quelda
