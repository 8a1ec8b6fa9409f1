#include "print/sheet_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "imaging/rescale.h"

namespace quelda {

namespace {

constexpr int kSplineFilter = static_cast<int>(RescaleMethod::Spline);
constexpr double kPercent = 100;

// A copy of the top-left width x height pixels of a picture.
Bitmap Cut(const Bitmap& source, int width, int height) {
  Bitmap cut(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(cut.Row(y), source.Row(y), static_cast<std::size_t>(width) * 3);
  return cut;
}

// A full-size copy's pixels, cut to the copy's recorded size when the bitmap is larger.
Bitmap FullSizePixels(const CardObject& copy) {
  const Bitmap& bitmap = copy.picture->bitmap;
  const int width = copy.width > 0 ? std::min(copy.width, bitmap.Width()) : bitmap.Width();
  const int height = copy.height > 0 ? std::min(copy.height, bitmap.Height()) : bitmap.Height();
  if (width == bitmap.Width() && height == bitmap.Height()) return bitmap;
  return Cut(bitmap, width, height);
}

const CardObject* WithPicture(const CardObject* object) {
  return object && object->picture && !object->picture->bitmap.Empty() ? object : nullptr;
}

// Source pixels kept beyond the shown part, so that the widest filter (Lanczos3) still finds
// real neighbours at the card's edge.
constexpr int kFilterReach = 4;

int SourcePixelsFor(int shown, int source, int target) {
  const double needed = std::ceil(static_cast<double>(shown) * source / target) + kFilterReach;
  return static_cast<int>(std::min<double>(source, needed));
}

// Rescale to width x height, of which only the top-left shownWidth x shownHeight can appear on
// the card. A picture much larger than the card can ask for more than Rescale makes; then only
// the source pixels of the shown part are resampled, at the same scale.
Bitmap RescaleShown(const Bitmap& source, int width, int height, int method, int shownWidth,
                    int shownHeight) {
  Bitmap whole = Rescale(source, width, height, method);
  if (!whole.Empty() || width <= 0 || height <= 0 || source.Empty()) return whole;
  if (shownWidth <= 0 || shownHeight <= 0) return {};
  const int columns = SourcePixelsFor(std::min(shownWidth, width), source.Width(), width);
  const int rows = SourcePixelsFor(std::min(shownHeight, height), source.Height(), height);
  const int partWidth = RoundHalfEven(static_cast<double>(columns) * width / source.Width());
  const int partHeight = RoundHalfEven(static_cast<double>(rows) * height / source.Height());
  return Rescale(Cut(source, columns, rows), partWidth, partHeight, method);
}

// The full-size copy resampled at its scale (left field) with its filter (top field).
Bitmap ResampledCopy(const CardObject& copy, double scaleX, int shownWidth, int shownHeight) {
  const Bitmap pixels = FullSizePixels(copy);
  const double factor = scaleX * copy.left / kPercent;
  return RescaleShown(pixels, RoundHalfEven(factor * (copy.width - 1)),
                      RoundHalfEven(factor * (copy.height - 1)), copy.top, shownWidth, shownHeight);
}

// The picture's own pixels repeated to printer size, only over `part` (image-relative).
Bitmap NearestPixels(const Bitmap& source, double scaleX, double scaleY, const PixelRect& part) {
  Bitmap result(part.right - part.left + 1, part.bottom - part.top + 1);
  std::vector<int> sourceColumn(static_cast<std::size_t>(result.Width()));
  for (int i = 0; i < result.Width(); ++i)
    sourceColumn[static_cast<std::size_t>(i)] =
        std::min(RoundHalfEven((part.left + i) / scaleX), source.Width() - 1);
  for (int j = 0; j < result.Height(); ++j) {
    const int sourceRow = std::min(RoundHalfEven((part.top + j) / scaleY), source.Height() - 1);
    const std::uint8_t* from = source.Row(sourceRow);
    std::uint8_t* to = result.Row(j);
    for (int i = 0; i < result.Width(); ++i)
      std::memcpy(to + 3 * i, from + 3 * sourceColumn[static_cast<std::size_t>(i)], 3);
  }
  return result;
}

}  // namespace

std::optional<SheetImage> BackgroundTile(const CardDocument& info, const SheetPixels& sheet) {
  const CardObject* background = WithPicture(info.FindObject(object_id::kBackgroundPicture));
  const double scaleX = sheet.scaleX;
  if (!background || scaleX <= 0) return std::nullopt;
  // A tile covers the cell from its top-left corner, edges included.
  const int shownWidth = sheet.cardWidth + 1, shownHeight = sheet.cardHeight + 1;
  Bitmap tile;
  if (const CardObject* copy = WithPicture(info.FindObject(object_id::kBackgroundFullSize))) {
    tile = ResampledCopy(*copy, scaleX, shownWidth, shownHeight);
  } else {
    const Bitmap& own = background->picture->bitmap;
    tile = RescaleShown(own, RoundHalfEven(scaleX * (own.Width() - 1)),
                        RoundHalfEven(scaleX * (own.Height() - 1)), kSplineFilter, shownWidth,
                        shownHeight);
  }
  if (tile.Width() < 2 || tile.Height() < 2) return std::nullopt;
  return SheetImage{NextSheetImageId(), std::move(tile), std::nullopt};
}

std::optional<PlacedPicture> PreparePicture(const CardDocument& info, const CardObject& picture,
                                            const SheetPixels& sheet) {
  if (!WithPicture(&picture) || sheet.scaleX <= 0 || sheet.scaleY <= 0) return std::nullopt;
  PlacedPicture placed;
  placed.offsetX = RoundHalfEven(sheet.scaleX * picture.left);
  placed.offsetY = RoundHalfEven(sheet.scaleY * picture.top);
  const PixelRect card{0, 0, sheet.cardWidth - 1, sheet.cardHeight - 1};
  if (picture.picture->transparent) placed.image.transparent = picture.colour;
  placed.columnByColumn = picture.picture->transparent;

  const CardObject* copy =
      WithPicture(info.FindObject(picture.id + object_id::kFullSizeCopyOffset));
  if (copy) {
    placed.image.bitmap = ResampledCopy(*copy, sheet.scaleX, sheet.cardWidth - placed.offsetX,
                                        sheet.cardHeight - placed.offsetY);
    const PixelRect rectangle{placed.offsetX, placed.offsetY,
                              placed.offsetX + RoundHalfEven(sheet.scaleX * picture.width) - 1,
                              placed.offsetY + RoundHalfEven(sheet.scaleY * picture.height) - 1};
    placed.visible = Intersect(rectangle, card);
  } else {
    placed.columnByColumn = true;
    const Bitmap& own = picture.picture->bitmap;
    const PixelRect whole{placed.offsetX, placed.offsetY,
                          placed.offsetX + RoundHalfEven(own.Width() * sheet.scaleX) - 1,
                          placed.offsetY + RoundHalfEven(own.Height() * sheet.scaleY) - 1};
    placed.visible = Intersect(whole, card);
    if (IsEmpty(placed.visible)) return std::nullopt;
    // Only the part inside the card is made: a large picture would otherwise take gigabytes.
    const PixelRect part{placed.visible.left - placed.offsetX, placed.visible.top - placed.offsetY,
                         placed.visible.right - placed.offsetX,
                         placed.visible.bottom - placed.offsetY};
    placed.image.bitmap = NearestPixels(own, sheet.scaleX, sheet.scaleY, part);
    placed.offsetX = placed.visible.left;
    placed.offsetY = placed.visible.top;
  }
  const PixelRect image{placed.offsetX, placed.offsetY,
                        placed.offsetX + placed.image.bitmap.Width() - 1,
                        placed.offsetY + placed.image.bitmap.Height() - 1};
  placed.visible = Intersect(placed.visible, image);
  if (placed.image.bitmap.Empty() || IsEmpty(placed.visible)) return std::nullopt;
  placed.image.id = NextSheetImageId();
  return placed;
}

}  // namespace quelda
