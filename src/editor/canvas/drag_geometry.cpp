/*
 * Rectangle arithmetic for the canvas, plus the two mouse drags. The free functions work on Rect
 * with exclusive right and bottom edges. ObjectDrag and CardFrameDrag keep only the start
 * rectangle and the press point, so each pointer position is turned into a rectangle from scratch
 * and nothing changes during a drag. ObjectDrag uses SnapOffset only on release.
 */
#include "editor/canvas/drag_geometry.h"

#include <algorithm>

#include "editor/canvas/snap.h"

namespace quelda {

Rect Offset(const Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Rect Union(const Rect& a, const Rect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? Rect{} : r;
}

bool Meets(const Rect& a, const Rect& b) {
  if (IsEmpty(a) || IsEmpty(b)) return false;
  // With <= a rectangle ending at right 10 meets one starting at left 10, although with exclusive
  // edges they share no pixel.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Contains(const Rect& r, CardPoint p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

Rect Inflated(const Rect& r, int by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

Rect KeepInsideCard(const Rect& r, int cardWidth, int cardHeight, int margin) {
  int dx = 0, dy = 0;
  // Right and bottom are fixed first, and the left and top tests then overwrite dx and dy, which
  // is why left and top win. Example: width 100, margin 1, left 0, right 120 gives dx -21; left
  // -21 is then below 1, so dx becomes 1.
  if (r.right + dx > cardWidth - margin) dx = cardWidth - margin - r.right;
  if (r.bottom + dy > cardHeight - margin) dy = cardHeight - margin - r.bottom;
  if (r.left + dx < margin) dx = margin - r.left;
  if (r.top + dy < margin) dy = margin - r.top;
  return Offset(r, dx, dy);
}

Rect ObjectDrag::Follow(CardPoint pointer) const {
  return Offset(start_, pointer.x - pressedAt_.x, pointer.y - pressedAt_.y);
}

Rect ObjectDrag::MovedTo(CardPoint pointer, int cardWidth, int cardHeight) const {
  return KeepInsideCard(Follow(pointer), cardWidth, cardHeight, 1);
}

Rect ObjectDrag::ReleasedAt(CardPoint pointer, int cardWidth, int cardHeight,
                            int snapSpacing) const {
  // Margin 0 here, unlike the 1 in MovedTo. Only left and top snap, and the second KeepInsideCard
  // pulls back a right or bottom edge that the snap pushed off the card.
  const Rect dropped = KeepInsideCard(Follow(pointer), cardWidth, cardHeight, 0);
  const Rect snapped = Offset(dropped, SnapOffset(dropped.left, snapSpacing, cardWidth),
                              SnapOffset(dropped.top, snapSpacing, cardHeight));
  return KeepInsideCard(snapped, cardWidth, cardHeight, 0);
}

Rect CardFrameDrag::Outline(CardPoint pointer) const {
  const int dx = pointer.x - pressedAt_.x, dy = pointer.y - pressedAt_.y;
  if (kind_ == Kind::kSize) {
    Rect r = card_;
    // Example: left 20 gives leastRight max(50, 58) = 58, so in a 400-wide pane right ranges over
    // 58..397. The outer max keeps the range valid in a narrow pane.
    const int leastRight = std::max(kLeastEdge, r.left + kLeastWidth);
    const int leastBottom = std::max(kLeastEdge, r.top + kLeastHeight);
    r.right = std::clamp(r.right + dx, leastRight, std::max(leastRight, paneWidth_ - 3));
    r.bottom = std::clamp(r.bottom + dy, leastBottom, std::max(leastBottom, paneHeight_ - 3));
    return r;
  }
  Rect r = Offset(card_, dx, dy);
  const int maxLeft = std::max(kPaneInset, paneWidth_ - kPaneInset - WidthOf(r));
  const int maxTop = std::max(kPaneInset, paneHeight_ - kPaneInset - HeightOf(r));
  return Offset(r, std::clamp(r.left, kPaneInset, maxLeft) - r.left,
                std::clamp(r.top, kPaneInset, maxTop) - r.top);
}

}  // namespace quelda
