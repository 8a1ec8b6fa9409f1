/*
 * Reads, rescales and writes back an inserted card picture together with its full-size copy.
 * ReadPictureOrigin takes the unscaled source, percentage and method from the copy;
 * RescaledPicture scales that source; ApplyRescaledPicture stores the result padded and clipped to
 * the card, while the copy keeps the source and holds percentage and method in its left and top
 * fields. Pixels are copied as 3 bytes each, row by row.
 */
#include "editor/style/picture_rescaling.h"

#include <algorithm>
#include <cstring>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/picture.h"
#include "editor/style/picture_scale.h"
#include "imaging/rescale.h"

namespace quelda {

namespace {

constexpr int kCardMargin = 2;

// The arrows double past what a person may type (kMaxPercent): a stored percentage is kept as it
// is, as long as it is one.
bool IsStoredPercent(int value) { return value >= kMinPercent; }

bool IsMethodIndex(int value) { return value >= 0 && value < kRescaleMethodCount; }

// The top-left width x height area of a picture.
Bitmap TopLeft(const Bitmap& picture, int width, int height) {
  Bitmap area(width, height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // Each row copies only its first width pixels; the picture must be at least width x height.
  for (int y = 0; y < height; ++y) std::memcpy(area.Row(y), picture.Row(y), rowBytes);
  return area;
}

}  // namespace

PictureOrigin ReadPictureOrigin(const CardDocument& info, std::int32_t pictureId) {
  PictureOrigin origin;
  const CardObject* picture = info.FindObject(pictureId);
  const CardObject* companion = info.FindObject(pictureId + object_id::kFullSizeCopyOffset);
  // A copy without a picture, or with an empty one, falls back to the shown bitmap less its
  // padding; with neither the source stays empty.
  if (companion && companion->picture && !companion->picture->bitmap.Empty()) {
    origin.source = companion->picture->bitmap;
  } else if (picture && picture->picture) {
    origin.source = WithoutPadding(picture->picture->bitmap);
  }
  if (companion) {
    origin.hasCompanion = true;
    if (IsStoredPercent(companion->left)) origin.percent = companion->left;
    if (IsMethodIndex(companion->top)) origin.method = companion->top;
  }
  return origin;
}

Bitmap WithoutPadding(const Bitmap& shown) {
  // A bitmap under 2 pixels on a side has no padding to remove and is returned as it is.
  if (shown.Width() < 2 || shown.Height() < 2) return shown;
  return TopLeft(shown, shown.Width() - 1, shown.Height() - 1);
}

Bitmap PaddedForCard(const Bitmap& picture, int maxWidth, int maxHeight) {
  // With maxWidth and maxHeight 398, a 500 x 300 picture keeps its first 398 x 300 pixels and
  // becomes 399 x 301 with the padding.
  const int width = std::max(1, std::min(picture.Width(), maxWidth));
  const int height = std::max(1, std::min(picture.Height(), maxHeight));
  // Both sides come out as 1 for an empty picture, so it gives a 2 x 2 bitmap with nothing copied
  // into it.
  if (picture.Empty()) return Bitmap(width + 1, height + 1);
  Bitmap padded(width + 1, height + 1);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y <= height; ++y) {
    // The padding row repeats the last real row, and the second copy repeats each row's last real
    // pixel in the padding column.
    const std::uint8_t* from = picture.Row(std::min(y, height - 1));
    std::uint8_t* to = padded.Row(y);
    std::memcpy(to, from, rowBytes);
    std::memcpy(to + rowBytes, from + rowBytes - 3, 3);
  }
  return padded;
}

Bitmap RescaledPicture(const Bitmap& source, int percent, int method) {
  const std::optional<PictureSize> size = ScaledSize({source.Width(), source.Height()}, percent);
  if (!size) return {};
  // At the source's own size, e.g. 100 %, the source is returned without resampling.
  if (size->width == source.Width() && size->height == source.Height()) return source;
  return Rescale(source, size->width, size->height, method);
}

bool ApplyRescaledPicture(DocumentController& document, std::int32_t pictureId,
                          const PictureOrigin& origin, const Bitmap& result, int percent,
                          int method) {
  const CardObject* existing = document.Info().FindObject(pictureId);
  if (!existing || !existing->picture || result.Empty()) return false;
  const bool transparent = existing->picture->transparent;
  const std::string fileName = existing->text;

  // Everything from here to the last Changed call is one undo step.
  DocumentController::Edit edit =
      document.BeginEdit(DocumentController::UndoStep::kNew, "Scale Picture");
  CardDocument& info = edit.Card();
  const Picture shown = MakePicture(
      PaddedForCard(result, info.CardWidth() - kCardMargin, info.CardHeight() - kCardMargin),
      transparent);
  CardObject* picture = info.SetObject(pictureId, fileName, &shown);
  picture->colour = shown.transparentColour;
  picture->width = shown.bitmap.Width();
  picture->height = shown.bitmap.Height();

  const std::int32_t companionId = pictureId + object_id::kFullSizeCopyOffset;
  CardObject* companion = info.FindObject(companionId);
  const bool companionExisted = companion != nullptr;
  // A copy that exists without a picture gets one made from origin.source; a copy that already has
  // a picture keeps its pixels, and only its percentage and method change.
  if (!companion || !companion->picture) {
    const Picture full = MakePicture(origin.source, transparent);
    companion = info.SetObject(companionId, fileName, &full);
    companion->width = origin.source.Width();
    companion->height = origin.source.Height();
  }
  companion->left = percent;
  companion->top = method;
  edit.Changed(DocumentChangeKind::kObjectChanged, pictureId);
  // A copy made here is announced as added, so listeners learn of the new object.
  edit.Changed(
      companionExisted ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
      companionId);
  return true;
}

}  // namespace quelda
