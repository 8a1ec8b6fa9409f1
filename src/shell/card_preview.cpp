#include "shell/card_preview.h"

#include <QImage>
#include <QPainter>

#include "document/card_renderer.h"
#include "imaging/qt/qimage_conversion.h"
#include "document/user_info.h"

namespace quelda {

CardPreview::CardPreview(TUserInfo& info, QWidget* parent) : QWidget(parent), info_(info) {}

QSize CardPreview::sizeHint() const {
  return {info_.CardLeft() * 2 + info_.CardWidth(), info_.CardTop() * 2 + info_.CardHeight()};
}

// The card exactly as the export and the upload see it.
void CardPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(info_.CardLeft(), info_.CardTop()), ToQImage(RenderCardImage(info_)));
}

}  // namespace quelda
