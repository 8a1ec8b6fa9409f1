/*
 * The widget that shows the card. It holds a QImage copy of the CardSurface bitmap, patched
 * rectangle by rectangle, and paints it at the card's place in the pane with overlays from the
 * CanvasEditor: the dragged object and its tag, selection frames and cut marks. Mouse presses,
 * moves and releases are turned into card coordinates, which are pane coordinates minus
 * CardOrigin, and passed to the editor. While the card itself is being sized or placed, the
 * editor's outline takes the place of normal painting.
 */
#include "editor/canvas/card_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "document/card_document.h"
#include "document/card_renderer.h"
#include "document/window_colours.h"
#include "editor/canvas/canvas_editor.h"
#include "editor/canvas/canvas_tools.h"
#include "imaging/qt/qimage_conversion.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kPaneColour = colour_slot::kPane;
constexpr int kOutlineColour = 125;
constexpr Qt::GlobalColor kCutMarkColour = Qt::red;
// Room kept right of and below the card, so that the card can be made larger.
constexpr int kRoomAroundCard = 3;

// Rect's right and bottom are exclusive: {2, 3, 12, 8} becomes QRect(2, 3, 10, 5).
QRect ToQRect(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

CardView::CardView(CanvasEditor& editor, CardDocument& info, const WindowColours& colours,
                   QWidget* parent)
    : QWidget(parent), editor_(editor), info_(info), colours_(colours) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  PaneChanged();
}

QPoint CardView::CardOrigin() const { return {info_.CardLeft(), info_.CardTop()}; }

QPoint CardView::CardPointOf(QPointF position) const {
  // Floor rounds negative fractions down (-0.5 becomes -1, where a cast alone would give 0). With
  // origin (10, 20), the position (30.7, 45.2) maps to card point (20, 25).
  return QPoint(static_cast<int>(std::floor(position.x())),
                static_cast<int>(std::floor(position.y()))) -
         CardOrigin();
}

QSize CardView::sizeHint() const {
  return {info_.CardLeft() + info_.CardWidth() + kRoomAroundCard,
          info_.CardTop() + info_.CardHeight() + kRoomAroundCard};
}

void CardView::SyncImage(const Rect& area) {
  const Bitmap& card = editor_.Surface().Card();
  // When the size changed, the whole bitmap is converted again; otherwise only the changed
  // rectangle is copied in.
  if (card_.width() != card.Width() || card_.height() != card.Height()) {
    card_ = ToQImage(card, QImage::Format_RGB32);
    return;
  }
  const QRect changed = ToQRect(area).intersected(card_.rect());
  if (changed.isEmpty()) return;
  QPainter painter(&card_);
  painter.drawImage(changed.topLeft(), ToQImage(card, changed));
}

void CardView::CardAreaChanged(const Rect& area) {
  SyncImage(area);
  // The repaint region is moved to pane coordinates and widened by one pixel on every side.
  update(ToQRect(area).translated(CardOrigin()).adjusted(-1, -1, 1, 1));
}

void CardView::PaneChanged() {
  SyncImage({0, 0, editor_.Surface().Width(), editor_.Surface().Height()});
  // The minimum size follows the card, so the scroll area shows scroll bars rather than shrinking
  // the view.
  setMinimumSize(sizeHint());
  UpdateCursor();
  update();
}

void CardView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor pane = ToQColor(colours_.Get(kPaneColour));
  // While a card outline exists, the whole widget is cleared and only the drag picture is drawn.
  if (editor_.CardOutline()) {
    painter.fillRect(rect(), pane);
    PaintCardDrag(painter);
    return;
  }
  const QRect card(CardOrigin(), card_.size());
  // With WA_OpaquePaintEvent Qt does not clear the widget first, so the pane colour is filled
  // here, though only outside the card.
  const QRegion around = QRegion(event->rect()).subtracted(card);
  for (const QRect& r : around) painter.fillRect(r, pane);
  painter.drawImage(card.topLeft(), card_);
  PaintOverlays(painter);
}

void CardView::PaintOverlays(QPainter& painter) {
  painter.translate(CardOrigin());
  // The clip keeps overlays from spilling past the card's edge.
  painter.setClipRect(QRect(QPoint(0, 0), card_.size()));
  const QColor frame = ToQColor(kSelectionFrameColour);
  painter.setPen(frame);
  auto drawFramed = [&](const Rect& area) {
    if (area.right > area.left && area.bottom > area.top)
      painter.drawRect(ToQRect(area).adjusted(0, 0, -1, -1));
  };
  if (const auto tag = editor_.MovingTag()) {
    painter.drawImage(QPoint(tag->area.left, tag->area.top), ToQImage(*tag->image));
    drawFramed(tag->area);
  }
  if (const auto moving = editor_.MovingObject()) {
    painter.drawImage(QPoint(moving->area.left, moving->area.top), ToQImage(*moving->image));
    drawFramed(moving->area);
    // While an object moves, the pressed and selected frames and the cut marks are not drawn.
    return;
  }
  if (editor_.PressedId() != 0) drawFramed(editor_.Surface().DrawnArea(editor_.PressedId()));
  if (const int selected = editor_.SelectedId()) drawFramed(editor_.Surface().DrawnArea(selected));
  // Lines the card's edge cuts off: a red strip on the edge where the text goes on.
  for (const Rect& mark : editor_.CutMarks()) painter.fillRect(ToQRect(mark), kCutMarkColour);
}

// While the card is sized or placed, the pane shows the card's outline and the card as it was.
void CardView::PaintCardDrag(QPainter& painter) {
  const QRect outline = ToQRect(*editor_.CardOutline());
  // When the card is placed, the old card image follows the outline; when it is sized, the outline
  // is filled with the background colour, the old card is clipped to it and it gets a black frame
  // inside and a dotted one just outside.
  if (editor_.CardDragKind() == CardFrameDrag::Kind::kPosition) {
    painter.drawImage(outline.topLeft(), card_);
    return;
  }
  painter.fillRect(outline, ToQColor(info_.GetBackgroundColour()));
  painter.save();
  painter.setClipRect(outline);
  painter.drawImage(CardOrigin(), card_);
  painter.restore();
  painter.setPen(Qt::black);
  painter.drawRect(outline.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(ToQColor(colours_.Get(kOutlineColour)), 1, Qt::DotLine));
  painter.drawRect(outline.adjusted(-1, -1, 0, 0));
}

void CardView::UpdateCursor() {
  if (const auto kind = editor_.CardDragKind()) {
    setCursor(*kind == CardFrameDrag::Kind::kSize ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
  } else if (editor_.MovingObject()) {
    setCursor(Qt::SizeAllCursor);
  } else {
    unsetCursor();
  }
}

void CardView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The canvas takes the keyboard, so that undo and Escape reach it.
  setFocus(Qt::MouseFocusReason);
  pressed_ = true;
  lastPointer_ = CardPointOf(event->position());
  // The card's size and place are bounded by the pane as it is now.
  editor_.SetPaneSize(width(), height());
  editor_.Press({lastPointer_.x(), lastPointer_.y()});
  UpdateCursor();
}

void CardView::mouseMoveEvent(QMouseEvent* event) {
  lastPointer_ = CardPointOf(event->position());
  // Moves are sent with or without a button held, since mouse tracking is on.
  editor_.MoveTo({lastPointer_.x(), lastPointer_.y()});
}

void CardView::mouseReleaseEvent(QMouseEvent* event) {
  // A release whose press did not start here, or that is not the left button, is ignored.
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  lastPointer_ = CardPointOf(event->position());
  editor_.Release({lastPointer_.x(), lastPointer_.y()});
  UpdateCursor();
}

// A drag whose mouse grab is lost (another window took the pointer) ends as a release where the
// pointer was last seen.
bool CardView::event(QEvent* event) {
  if (event->type() == QEvent::UngrabMouse && pressed_) {
    pressed_ = false;
    editor_.Release({lastPointer_.x(), lastPointer_.y()});
    UpdateCursor();
  }
  return QWidget::event(event);
}

}  // namespace quelda
