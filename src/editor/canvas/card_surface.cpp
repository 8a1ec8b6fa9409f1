/*
 * Keeps a bitmap of the card in step with the document. Repaint builds it whole, starting from a
 * cached background image when the key still matches. Refresh, Exclude and Redraw repaint only a
 * dirty rectangle, grown by Closure so that every object meeting it is redrawn in full, back to
 * front, over background restored from the cache. drawn_ remembers each drawn object's bounds and
 * painted area as of its last draw, so a later Refresh can clear where an object was as well as
 * paint where it is now. Objects in excluded_ are left out of every draw.
 */
#include "editor/canvas/card_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/trim.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "document/font.h"
#include "document/object_ids.h"
#include "editor/canvas/drag_geometry.h"

namespace quelda {

namespace {

constexpr ColorRef kFrameColour = 0x000000;

// Card sides are clamped to 0 through kMaxCardImageSide, so the card size in the document cannot
// produce a larger bitmap.
int CardSide(int side) { return std::clamp(side, 0, kMaxCardImageSide); }

// Glyphs (italics above all) may reach past the text's advance, and the text painter paints a
// little wider than the extent for them; no average character is wider than the line is high.
Rect WithOverhang(const CardObject& object, Rect area) {
  // A text area {10, 20, 110, 36} is 16 high and grows to right 126; pictures and empty areas stay
  // as they are.
  if (!object.picture && !IsEmpty(area)) area.right += HeightOf(area);
  return area;
}

}  // namespace

bool CardSurface::IsDrawn(const CardObject& object) const {
  return !IsSystemObject(object.id) && !object.hidden && !excluded_.contains(object.id);
}

Rect CardSurface::CurrentArea(const CardObject& object) const {
  if (IsSystemObject(object.id) || object.hidden) return {};
  if (object.picture) {
    const Bitmap& bitmap = object.picture->bitmap;
    return {object.left, object.top, object.left + bitmap.Width(), object.top + bitmap.Height()};
  }
  // Text that is only white space takes no area; text with no font of its own is measured in the
  // default line font.
  if (Trim(object.text).empty()) return {};
  const Font font = object.font ? *object.font : DefaultLineFont();
  const CardDocument::Extent extent = info_.MeasureText(font, object.text);
  return {object.left, object.top, object.left + extent.width, object.top + extent.height};
}

Rect CardSurface::DrawnArea(std::int32_t id) const {
  const auto found = drawn_.find(id);
  return found == drawn_.end() ? Rect{} : found->second.bounds;
}

Rect CardSurface::PaintedArea(std::int32_t id) const {
  const auto found = drawn_.find(id);
  return found == drawn_.end() ? Rect{} : found->second.painted;
}

void CardSurface::Repaint() {
  const int width = CardSide(info_.CardWidth()), height = CardSide(info_.CardHeight());
  const CardObject* background = info_.FindObject(object_id::kBackgroundPicture);
  const BackgroundKey key{background ? background->picture : nullptr, width, height,
                          info_.GetBackgroundColour()};
  // The tiled background is made again only when the picture, the card size or its colour
  // changed; every other repaint starts from the cached copy.
  if (!(key == backgroundKey_) || background_.Width() != width || background_.Height() != height) {
    card_ = Bitmap(width, height, key.colour);
    background_ = DrawBackground(info_, card_);
    backgroundKey_ = key;
  } else {
    card_ = background_;
  }
  drawn_.clear();
  // A card with a zero side draws nothing and leaves drawn_ empty.
  if (card_.Empty()) return;
  // The whole card is drawn: every drawable object, back to front, with no area to work out.
  for (const CardObject& listed : info_.Objects()) {
    if (!IsDrawn(listed)) continue;
    // The object is looked up again to get the non-const object that DrawObject takes.
    CardObject& object = *info_.FindObject(listed.id);
    DrawObject(info_, object, card_, false);
    // What is recorded here is what later Refresh and Layers calls compare against and clear.
    drawn_[object.id] = {object.Bounds(), WithOverhang(object, object.Bounds())};
  }
  DrawFrame();
}

std::vector<CardSurface::Layer> CardSurface::Layers() const {
  std::vector<Layer> layers;
  layers.reserve(info_.Objects().size());
  for (const CardObject& object : info_.Objects())
    if (IsDrawn(object))
      layers.push_back(
          {object.id, Union(WithOverhang(object, CurrentArea(object)), PaintedArea(object.id))});
  return layers;
}

// For example, area {0,0,10,10} meets layer {5,5,20,20} and becomes {0,0,20,20}; that now meets
// {18,0,30,5} and becomes {0,0,30,20}. Passes repeat until one adds nothing, which must happen
// because the area only grows and the layers are finite.
Rect CardSurface::Closure(Rect area, const std::vector<Layer>& layers) {
  bool grown = true;
  while (grown) {
    grown = false;
    for (const Layer& layer : layers) {
      if (!Meets(layer.covered, area)) continue;
      const Rect bigger = Union(area, layer.covered);
      if (bigger != area) {
        area = bigger;
        grown = true;
      }
    }
  }
  return area;
}

void CardSurface::RestoreBackground(const Rect& area) {
  const bool cached =
      background_.Width() == card_.Width() && background_.Height() == card_.Height();
  const ColorRef colour = info_.GetBackgroundColour();
  // The card's bitmap rows hold 3 bytes per pixel: an area from x = 4 that is 10 wide copies 30
  // bytes starting at byte 12 of each row.
  const std::size_t offset = static_cast<std::size_t>(area.left) * 3;
  const std::size_t bytes = static_cast<std::size_t>(WidthOf(area)) * 3;
  for (int y = area.top; y < area.bottom; ++y) {
    if (cached) {
      std::memcpy(card_.Row(y) + offset, background_.Row(y) + offset, bytes);
      continue;
    }
    // Without a cache of the card's size, the area is filled with the plain background colour.
    for (int x = area.left; x < area.right; ++x) card_.SetPixel(x, y, colour);
  }
}

Rect CardSurface::Redraw(const Rect& area) {
  if (card_.Empty() || IsEmpty(area)) return {};
  const std::vector<Layer> layers = Layers();
  // The grown area is clipped to the card, since layers may reach past its edge.
  const Rect drawn = Intersection(Closure(area, layers), CardArea());
  if (IsEmpty(drawn)) return {};
  RestoreBackground(drawn);
  // Layers keep document order, so overlapping objects are redrawn back to front as in Repaint.
  for (const Layer& layer : layers) {
    if (!Meets(layer.covered, drawn)) continue;
    CardObject& object = *info_.FindObject(layer.id);
    DrawObject(info_, object, card_, false);
    drawn_[object.id] = {object.Bounds(), WithOverhang(object, object.Bounds())};
  }
  // The frame is drawn again because restoring the background may have covered edge pixels.
  DrawFrame();
  return drawn;
}

Rect CardSurface::Refresh(std::int32_t changedId) {
  Rect dirty;
  for (const CardObject& object : info_.Objects()) {
    const Rect now = IsDrawn(object) ? CurrentArea(object) : Rect{};
    // The named object is always redrawn; any other object only when its area differs from the one
    // it was last drawn at.
    if (object.id == changedId || now != DrawnArea(object.id))
      dirty = Union(dirty, Union(WithOverhang(object, now), PaintedArea(object.id)));
  }
  // Objects that left the document, or are no longer drawn, leave their area behind.
  for (auto it = drawn_.begin(); it != drawn_.end();) {
    const CardObject* object = info_.FindObject(it->first);
    if (object && IsDrawn(*object)) {
      ++it;
      continue;
    }
    // The painted area of a vanished or hidden object becomes dirty and its entry is dropped, so
    // its pixels are cleared.
    dirty = Union(dirty, it->second.painted);
    it = drawn_.erase(it);
  }
  return Redraw(dirty);
}

Rect CardSurface::Exclude(std::unordered_set<std::int32_t> ids) {
  Rect dirty;
  // Objects leaving the excluded set rejoin the picture at their current area; the newly excluded
  // ones leave their painted area to be redrawn without them.
  for (std::int32_t id : excluded_)
    if (const CardObject* object = info_.FindObject(id))
      dirty = Union(dirty, WithOverhang(*object, CurrentArea(*object)));
  for (std::int32_t id : ids) dirty = Union(dirty, PaintedArea(id));
  excluded_ = std::move(ids);
  // Their entries are dropped so that later Refresh calls treat them as not drawn.
  for (std::int32_t id : excluded_) drawn_.erase(id);
  return Redraw(dirty);
}

Bitmap CardSurface::ObjectImage(std::int32_t id) const {
  const CardObject* found = info_.FindObject(id);
  if (!found) return {};
  const Rect area = CurrentArea(*found);
  if (IsEmpty(area)) return {};
  Bitmap image(WidthOf(area), HeightOf(area), info_.GetBackgroundColour());
  CardObject alone = *found;
  // The copy is drawn at the origin and unselected, so the image holds just the object.
  alone.left = alone.top = 0;
  alone.selected = false;
  DrawObject(info_, alone, image, false);
  return image;
}

void CardSurface::DrawFrame() {
  // A one-pixel frame along the card's outermost rows and columns.
  const int right = card_.Width() - 1, bottom = card_.Height() - 1;
  for (int x = 0; x <= right; ++x) {
    card_.SetPixel(x, 0, kFrameColour);
    card_.SetPixel(x, bottom, kFrameColour);
  }
  for (int y = 0; y <= bottom; ++y) {
    card_.SetPixel(0, y, kFrameColour);
    card_.SetPixel(right, y, kFrameColour);
  }
}

}  // namespace quelda
