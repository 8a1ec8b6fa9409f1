#include "panels/check_mark.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace quelda {

QPixmap CheckMarkPicture(int size) {
  QPixmap mark(size, size);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The tick's three points as parts of the square: down to the lower third, then up to the top.
  const double s = size;
  painter.drawPolyline(QPolygonF(
      {QPointF(0.15 * s, 0.5 * s), QPointF(0.42 * s, 0.78 * s), QPointF(0.85 * s, 0.22 * s)}));
  return mark;
}

}  // namespace quelda
