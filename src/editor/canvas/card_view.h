#pragma once

#include <QImage>
#include <QWidget>

#include "document/card_object.h"

namespace quelda {

class CanvasEditor;
class CardDocument;
class WindowColours;

// The card image inside the card pane: paints the card picture at the card's place,
// scaled by the screen's device pixel ratio (one card pixel per interface pixel), and over it
// the selection frame, a moving object or the card outline of a Size or Position drag. Pointer
// positions go to the editor in card pixels. Nothing is decided here.
class CardView final : public QWidget {
 public:
  CardView(CanvasEditor& editor, CardDocument& info, const WindowColours& colours,
           QWidget* parent = nullptr);

  // The card picture changed in this area (card pixels).
  void CardAreaChanged(const Rect& area);
  // The card's size or place, or a drag's outline, changed.
  void PaneChanged();
  // Where a widget position lies on the card, in card pixels.
  QPoint CardPointOf(QPointF position) const;
  QPoint CardOrigin() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintCardDrag(QPainter& painter);
  void PaintOverlays(QPainter& painter);
  void UpdateCursor();
  void SyncImage(const Rect& area);

  CanvasEditor& editor_;
  CardDocument& info_;
  const WindowColours& colours_;
  // The card picture as the screen shows it, kept equal to the editor's card bitmap.
  QImage card_;
  QPoint lastPointer_;
  bool pressed_ = false;
};

}  // namespace quelda
