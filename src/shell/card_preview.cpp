#include "shell/card_preview.h"

#include <QImage>
#include <QPainter>

#include "document/object_ids.h"
#include "document/user_info.h"
#include "platform/codepage.h"
#include "platform/qt_text_painter.h"

namespace quelda {

namespace {

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QImage ToQImage(const Bitmap& bitmap) {
  return QImage(bitmap.Data().data(), bitmap.Width(), bitmap.Height(), bitmap.Width() * 3,
                QImage::Format_RGB888)
      .copy();
}

void DrawLine(QPainter& painter, const CardObject& object) {
  const Font font = object.font ? *object.font : DefaultLineFont();
  painter.setFont(ToQFont(font));
  painter.setPen(ToQColor(font.colour));
  const std::string utf8 = Windows1252ToUtf8(object.text);
  const QFontMetrics metrics(painter.font());
  painter.drawText(QPoint(object.left, object.top + metrics.ascent()), QString::fromUtf8(utf8));
}

}  // namespace

CardPreview::CardPreview(const TUserInfo& info, QWidget* parent) : QWidget(parent), info_(info) {}

QSize CardPreview::sizeHint() const {
  return {info_.CardLeft() * 2 + info_.CardWidth(), info_.CardTop() * 2 + info_.CardHeight()};
}

void CardPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.translate(info_.CardLeft(), info_.CardTop());
  const QRect card(0, 0, info_.CardWidth(), info_.CardHeight());
  painter.setClipRect(card);
  painter.fillRect(card, ToQColor(info_.GetBackgroundColour()));
  for (const CardObject& object : info_.Objects()) {
    if (IsSystemObject(object.id) || object.hidden) continue;
    if (object.picture)
      painter.drawImage(QPoint(object.left, object.top), ToQImage(object.picture->bitmap));
    else
      DrawLine(painter, object);
  }
  painter.setPen(Qt::black);
  painter.drawRect(card.adjusted(0, 0, -1, -1));
}

}  // namespace quelda
