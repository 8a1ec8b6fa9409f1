#include "editor/picture/insert_preview.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include "editor/picture/insert_panel_state.h"
#include "imaging/qt/qimage_conversion.h"

namespace quelda {

namespace {

constexpr int kOutlineDash = 3;

// The card's edge in white and black dashes, so that it shows over light and dark pictures.
void DrawCardOutline(QPainter& painter, int cardWidth, int cardHeight) {
  const QRect card(0, 0, cardWidth - 1, cardHeight - 1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(card);
  QPen dashes(Qt::black, 1, Qt::CustomDashLine);
  dashes.setDashPattern({kOutlineDash, kOutlineDash});
  painter.setPen(dashes);
  painter.drawRect(card);
}

}  // namespace

QImage RenderInsertPreview(const InsertPanelState& state, QSize size) {
  QImage preview(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  preview.fill(Qt::white);
  const Bitmap& result = state.Result();
  QPainter painter(&preview);
  // Every tiler skips an empty picture.
  if (!result.Empty()) {
    const QImage picture = ToQImage(result);
    if (state.AsPicture())
      painter.drawImage(0, 0, picture);
    else
      painter.drawTiledPixmap(preview.rect(), QPixmap::fromImage(picture));
  }
  if (state.OutlineShown()) DrawCardOutline(painter, state.CardWidth(), state.CardHeight());
  return preview;
}

}  // namespace quelda
