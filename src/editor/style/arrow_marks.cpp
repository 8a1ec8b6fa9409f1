/*
 * Draws each arrow-button picture into a transparent, antialiased pixmap 16 pixels square. The
 * mark chooses the drawing: a filled triangle (navy, or grey when dimmed), a green tick, a red
 * cross, or a red circle with a slash. The up flag only decides which way the two triangle forms
 * point; the other marks ignore it.
 */
#include "editor/style/arrow_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace quelda {

namespace {

// Every coordinate below is laid out for this side, so changing it alone would misplace the
// drawings.
constexpr int kSide = 16;

void DrawArrow(QPainter& painter, bool up, const QColor& colour) {
  const QPolygon triangle = up ? QPolygon({QPoint(8, 3), QPoint(14, 11), QPoint(2, 11)})
                               : QPolygon({QPoint(2, 5), QPoint(14, 5), QPoint(8, 13)});
  // The outline is the fill colour darkened by the factor 130, so the triangle keeps an edge
  // against its own fill.
  painter.setPen(colour.darker(130));
  painter.setBrush(colour);
  painter.drawPolygon(triangle);
}

void DrawApply(QPainter& painter) {
  painter.setPen(QPen(QColor(0, 128, 0), 2.5));
  painter.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 3)}));
}

void DrawCancel(QPainter& painter) {
  painter.setPen(QPen(QColor(192, 0, 0), 2.5));
  painter.drawLine(4, 4, 12, 12);
  painter.drawLine(12, 4, 4, 12);
}

void DrawInvalid(QPainter& painter) {
  painter.setPen(QPen(QColor(192, 0, 0), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  painter.drawLine(5, 11, 11, 5);
}

}  // namespace

QPixmap ArrowMarkPicture(ArrowMark mark, bool up) {
  QPixmap picture(kSide, kSide);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (mark) {
    case ArrowMark::kArrow:
      DrawArrow(painter, up, QColor(0, 0, 128));
      break;
    case ArrowMark::kDimmed:
      DrawArrow(painter, up, QColor(160, 160, 160));
      break;
    case ArrowMark::kApply:
      DrawApply(painter);
      break;
    case ArrowMark::kCancel:
      DrawCancel(painter);
      break;
    case ArrowMark::kInvalid:
      DrawInvalid(painter);
      break;
  }
  return picture;
}

}  // namespace quelda
