/*
 * Paints a red padlock pixmap and builds the lock button around it; the button starts hidden, so
 * the pages decide when to show it.
 */
#include "editor/information/lock_button.h"

#include <QPainter>
#include <QPixmap>

namespace quelda {

namespace {

QPixmap RedLock() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(160, 0, 0), 2));
  painter.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the top half of the
  // shackle.
  painter.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16);
  painter.drawLine(QPointF(4, 5.5), QPointF(4, 8));
  painter.drawLine(QPointF(12, 5.5), QPointF(12, 8));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 0, 0));
  painter.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
  return pixmap;
}

}  // namespace

LockButton::LockButton(QWidget* parent) : QToolButton(parent) {
  setIcon(QIcon(RedLock()));
  setAutoRaise(true);
  setFixedWidth(kWidth - 2);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

}  // namespace quelda
