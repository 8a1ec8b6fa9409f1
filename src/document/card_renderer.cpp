/*
 * Renders a card into a bitmap: DrawPicture copies clipped pixels and skips the transparent
 * colour, DrawObject draws one picture or text line and writes its drawn size back into the
 * object, and DrawBackground tiles the background picture. RenderCardImage chains these: it fills
 * a clamped canvas with the background colour, tiles the picture, draws each visible non-system
 * object in list order so later objects cover earlier ones, and frames the result. Text goes
 * through the document's painter, so object sizes change only as a side effect of drawing.
 */
#include "document/card_renderer.h"

#include <algorithm>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/text_painter.h"

namespace quelda {

namespace {

// Only the low 24 bits count, so a pixel and a key that differ in the top byte still match.
bool SameRgb(ColorRef a, ColorRef b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

void DrawPicture(const Picture& picture, ColorRef transparentColour, int left, int top,
                 Bitmap& surface) {
  const Bitmap& bitmap = picture.bitmap;
  // Clips to both bitmaps: with left = -5, a 20-pixel-wide picture and a 100-pixel surface, x runs
  // 5..19 and lands on surface columns 0..14.
  const int firstX = std::max(0, -left), lastX = std::min(bitmap.Width(), surface.Width() - left);
  const int firstY = std::max(0, -top), lastY = std::min(bitmap.Height(), surface.Height() - top);
  for (int y = firstY; y < lastY; ++y) {
    for (int x = firstX; x < lastX; ++x) {
      const ColorRef pixel = bitmap.Pixel(x, y);
      if (picture.transparent && SameRgb(pixel, transparentColour)) continue;
      surface.SetPixel(left + x, top + y, pixel);
    }
  }
}

void DrawFrame(Bitmap& surface, int left, int top, int right, int bottom, ColorRef colour) {
  for (int x = left; x <= right; ++x) {
    surface.SetPixel(x, top, colour);
    surface.SetPixel(x, bottom, colour);
  }
  for (int y = top; y <= bottom; ++y) {
    surface.SetPixel(left, y, colour);
    surface.SetPixel(right, y, colour);
  }
}

int ClampedSide(int side) { return std::clamp(side, 0, kMaxCardImageSide); }

}  // namespace

void DrawObject(const CardDocument& info, CardObject& object, Bitmap& surface, bool showSelection) {
  if (object.hidden) return;
  if (object.picture) {
    object.width = object.picture->bitmap.Width();
    object.height = object.picture->bitmap.Height();
    DrawPicture(*object.picture, object.colour, object.left, object.top, surface);
  } else if (Trim(object.text).empty()) {
    object.width = object.height = 0;
    return;
  } else {
    const Font font = object.font ? *object.font : DefaultLineFont();
    // A clear brush passes no background, so the text is drawn over whatever lies beneath it.
    const bool clear = object.brush && object.brush->style == BrushStyle::kClear;
    const std::optional<ColorRef> background =
        clear ? std::nullopt : std::optional<ColorRef>(info.GetBackgroundColour());
    const TextExtent extent =
        info.Painter().Draw(surface, object.left, object.top, font, object.text, background);
    object.width = extent.width;
    object.height = extent.height;
  }
  // The frame's right and bottom edges sit on the last drawn pixel, so an object of width 10 at
  // left 0 is framed from x = 0 to 9.
  if (showSelection && object.selected && object.width > 0 && object.height > 0)
    DrawFrame(surface, object.left, object.top, object.left + object.width - 1,
              object.top + object.height - 1, kSelectionFrameColour);
}

Bitmap DrawBackground(const CardDocument& info, Bitmap& surface) {
  const CardObject* background = info.FindObject(object_id::kBackgroundPicture);
  // The Empty check keeps the tiling steps above zero; without it a zero-height picture would
  // never end the loop.
  if (background && background->picture && !background->picture->bitmap.Empty()) {
    Picture plain = *background->picture;
    // Tiles are drawn opaque, so every pixel of the picture covers the background colour.
    plain.transparent = false;
    for (int y = 0; y < surface.Height(); y += plain.bitmap.Height())
      for (int x = 0; x < surface.Width(); x += plain.bitmap.Width())
        DrawPicture(plain, 0, x, y, surface);
  }
  return surface;
}

Bitmap RenderCardImage(CardDocument& info) {
  Bitmap image(ClampedSide(info.CardWidth()), ClampedSide(info.CardHeight()),
               info.GetBackgroundColour());
  // A zero-sized canvas is returned as it is, because the frame would address row and column -1.
  if (image.Empty()) return image;
  DrawBackground(info, image);
  for (const CardObject& listed : info.Objects()) {
    if (IsSystemObject(listed.id) || listed.hidden) continue;
    // Drawing goes through the document's own object so the measured size is stored on it.
    DrawObject(info, *info.FindObject(listed.id), image, false);
  }
  // Drawn last, so objects reaching the card's edge never cover the frame.
  DrawFrame(image, 0, 0, image.Width() - 1, image.Height() - 1, 0x000000);
  return image;
}

}  // namespace quelda
