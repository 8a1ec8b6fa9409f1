#include "document/deploy_preview.h"

#include "base/trim.h"
#include "codecs/gif_encoder.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "document/deploy_options.h"
#include "document/object_ids.h"
#include "document/text_painter.h"

namespace quelda {

namespace {

constexpr ColorRef kFrameColour = 0x000000;

bool IsTextLine(const CardObject& object) {
  return object.id >= object_id::kNameLine && object.id <= object_id::kLastInformationLine &&
         !object.picture;
}

bool HasText(const CardObject& object) { return !Trim(object.text).empty(); }

bool Contains(const CardObject& object, int x, int y) {
  return object.left <= x && x <= object.left + object.width && object.top <= y &&
         y <= object.top + object.height;
}

}  // namespace

std::vector<std::uint8_t> DeployPreview::RenderPreview() {
  card_ = RenderCardImage(info_);
  preview_ = card_;
  highlighted_ = click_area::kNone;
  return EncodeGif(preview_);
}

void DeployPreview::FramePreview() {
  const int right = preview_.Width() - 1, bottom = preview_.Height() - 1;
  if (right < 0 || bottom < 0) return;
  for (int x = 0; x <= right; ++x) {
    preview_.SetPixel(x, 0, kFrameColour);
    preview_.SetPixel(x, bottom, kFrameColour);
  }
  for (int y = 0; y <= bottom; ++y) {
    preview_.SetPixel(0, y, kFrameColour);
    preview_.SetPixel(right, y, kFrameColour);
  }
}

// The text in the highlight colour over what is there; a line without a font uses the font the
// card is drawn with, so the highlight covers the card's own text.
void DeployPreview::DrawText(const CardObject& object) {
  Font font = object.font ? *object.font : DefaultLineFont();
  font.colour = info_.HighlightColour();
  info_.Painter().Draw(preview_, object.left, object.top, font, object.text, std::nullopt);
}

// A hidden line is not on the card, so its text must not appear in a highlight image either.
bool DeployPreview::DrawArea(std::int32_t id, std::int32_t index) {
  CardObject* object = info_.FindObject(id);
  if (!object || object->picture || object->hidden || !HasText(*object)) return false;
  DrawText(*object);
  object->colour = index;
  FramePreview();
  return true;
}

HighlightImages DeployPreview::BuildHighlights(const DeployOptions& options) {
  // Always from the card as rendered: a highlight left by the pointer must not reach an image.
  if (card_.Empty()) RenderPreview();
  preview_ = card_;
  highlighted_ = click_area::kNone;
  for (const CardObject& listed : info_.Objects())
    if (IsTextLine(listed)) info_.FindObject(listed.id)->colour = click_area::kNone;

  HighlightImages images;
  auto keepDrawn = [&](int slot) {
    images[static_cast<std::size_t>(slot - 1)] = EncodeGif(preview_);
    preview_ = card_;
  };
  for (int slot = 1; slot <= click_area::kSlots; ++slot) {
    const std::int32_t id = click_area::kSlotObjects[static_cast<std::size_t>(slot - 1)];
    const CardObject* object = info_.FindObject(id);
    const bool mail = object && object->text.find('@') != std::string::npos;
    if (!(mail ? options.allowEmailClick : options.allowWebClick)) continue;
    bool drawn = DrawArea(id, slot);
    // The line's tag (the object one id lower) belongs to the same area.
    if (object && object->tagShown) drawn = DrawArea(id - 1, slot) || drawn;
    if (drawn) keepDrawn(slot);
  }
  if (!options.allowStreetClick) return images;
  for (int block = 0; block < click_area::kStreetBlocks; ++block) {
    const std::int32_t index = click_area::kFirstStreetIndex + block;
    bool drawn = false;
    for (const std::int32_t id :
         click_area::kStreetBlockTable[static_cast<std::size_t>(block)].lines)
      drawn = DrawArea(id, index) || drawn;
    if (drawn) keepDrawn(click_area::HighlightOfIndex(index));
  }
  return images;
}

std::int32_t DeployPreview::AreaAt(int x, int y) const {
  for (const CardObject& object : info_.Objects()) {
    if (!IsTextLine(object) || object.hidden || !HasText(object)) continue;
    if (object.colour != click_area::kNone && Contains(object, x, y)) return object.colour;
  }
  return click_area::kNone;
}

void DeployPreview::PointerMoved(int x, int y) {
  const std::int32_t index = AreaAt(x, y);
  if (index == highlighted_) return;
  UndoHighlight();
  if (index == click_area::kNone) return;
  highlighted_ = index;
  for (const CardObject& object : info_.Objects())
    if (IsTextLine(object) && !object.hidden && object.colour == index && HasText(object))
      DrawText(object);
}

void DeployPreview::UndoHighlight() {
  if (highlighted_ == click_area::kNone) return;
  preview_ = card_;
  highlighted_ = click_area::kNone;
}

}  // namespace quelda
