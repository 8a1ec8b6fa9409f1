#pragma once

#include "document/card_object.h"

namespace quelda {

struct CardPoint {
  int x = 0;
  int y = 0;
};

// Rectangles as the canvas uses them: right and bottom exclusive, like CardObject::Bounds().
inline int WidthOf(const Rect& r) { return r.right - r.left; }
inline int HeightOf(const Rect& r) { return r.bottom - r.top; }
inline bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
Rect Offset(const Rect& r, int dx, int dy);
// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(const Rect& a, const Rect& b);
Rect Intersection(const Rect& a, const Rect& b);
// Whether two rectangles overlap or touch.
bool Meets(const Rect& a, const Rect& b);
// Whether the point lies in the rectangle, its right and bottom edges included.
bool Contains(const Rect& r, CardPoint p);
Rect Inflated(const Rect& r, int by);

// Moves a rectangle so that it keeps `margin` pixels inside a card of the given size; left and
// top win when the rectangle is larger than the card.
Rect KeepInsideCard(const Rect& r, int cardWidth, int cardHeight, int margin);

// Moving an object with the mouse: the rectangle follows the pointer from where it was pressed,
// keeping one pixel inside every card edge while it moves; on release it may touch the edges,
// snaps to the grid and stays on the card.
class ObjectDrag {
 public:
  ObjectDrag(const Rect& start, CardPoint pressedAt) : start_(start), pressedAt_(pressedAt) {}
  const Rect& Start() const { return start_; }
  Rect MovedTo(CardPoint pointer, int cardWidth, int cardHeight) const;
  Rect ReleasedAt(CardPoint pointer, int cardWidth, int cardHeight, int snapSpacing) const;

 private:
  Rect Follow(CardPoint pointer) const;

  Rect start_;
  CardPoint pressedAt_;
};

// Dragging the card's lower-right corner (Size) or the whole card (Position) inside the card
// pane. Rectangles are in pane coordinates.
class CardFrameDrag {
 public:
  static constexpr int kLeastEdge = 50;
  static constexpr int kLeastWidth = 38;
  static constexpr int kLeastHeight = 40;
  // How far the drag area stays inside the pane.
  static constexpr int kPaneInset = 2;

  enum class Kind { kSize, kPosition };
  CardFrameDrag(Kind kind, const Rect& card, CardPoint pressedAt, int paneWidth, int paneHeight)
      : kind_(kind),
        card_(card),
        pressedAt_(pressedAt),
        paneWidth_(paneWidth),
        paneHeight_(paneHeight) {}
  Kind GetKind() const { return kind_; }
  const Rect& Start() const { return card_; }
  // The card's rectangle for the pointer, within the bounds of the drag.
  Rect Outline(CardPoint pointer) const;

 private:
  Kind kind_;
  Rect card_;
  CardPoint pressedAt_;
  int paneWidth_;
  int paneHeight_;
};

}  // namespace quelda
