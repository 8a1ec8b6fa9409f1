#include "editor/picture/inserted_picture.h"

#include <string>

#include "base/trim.h"
#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/style/picture_rescaling.h"

namespace quelda {

namespace {

// A card picture keeps a one-pixel frame of the card free on every side.
constexpr int kCardFrame = 2;
constexpr std::int32_t kLastPicture = object_id::kFirstFullSizeCopy - 1;

// The lowest picture id not in use, or 0 when all of 10000-19999 are taken.
std::int32_t LowestFreePictureId(const CardDocument& info) {
  for (std::int32_t id = object_id::kFirstPicture; id <= kLastPicture; ++id)
    if (!info.FindObject(id)) return id;
  return 0;
}

// Replaces an object with a picture; the picture is opaque until the person chooses otherwise.
CardObject* StorePicture(CardDocument& info, std::int32_t id, const Bitmap& bitmap,
                         const std::string& fileName) {
  info.RemoveObject(id);
  const Picture picture = MakePicture(bitmap, false);
  return info.SetObject(id, fileName, &picture);
}

// The full-size copy: the picture as read, with the percentage and resize method that made the
// shown picture, so it can be rescaled again from the original.
void StoreFullSizeCopy(CardDocument& info, std::int32_t id, const PictureToInsert& picture,
                       const InsertOptions& options) {
  CardObject* copy = StorePicture(info, id, picture.source, picture.fileName);
  copy->left = options.percentage;
  copy->top = options.method;
  copy->width = picture.source.Width();
  copy->height = picture.source.Height();
}

std::int32_t InsertBackground(DocumentController& document, const PictureToInsert& picture,
                              const InsertOptions& options) {
  DocumentController::Edit edit =
      document.BeginEdit(DocumentController::UndoStep::kNew, "Insert Background");
  CardDocument& info = edit.Card();
  StorePicture(info, object_id::kBackgroundPicture, picture.result, picture.fileName);
  StoreFullSizeCopy(info, object_id::kBackgroundFullSize, picture, options);
  edit.Changed(DocumentChangeKind::kBackground, object_id::kBackgroundPicture);
  return object_id::kBackgroundPicture;
}

// Grows the card to the picture plus its frame where the picture is larger; true when it grew.
bool AdjustCardSize(CardDocument& info, const Bitmap& result) {
  const int width = std::max(info.CardWidth(), result.Width() + kCardFrame);
  const int height = std::max(info.CardHeight(), result.Height() + kCardFrame);
  if (width == info.CardWidth() && height == info.CardHeight()) return false;
  const std::string geometry = std::to_string(info.CardLeft()) + "," +
                               std::to_string(info.CardTop()) + "," + std::to_string(width) + "," +
                               std::to_string(height);
  info.SetObject(object_id::kCardGeometry, geometry);
  return true;
}

std::int32_t InsertAsPicture(DocumentController& document, const PictureToInsert& picture,
                             const InsertOptions& options) {
  const std::int32_t id = LowestFreePictureId(document.Info());
  if (id == 0) return 0;
  DocumentController::Edit edit =
      document.BeginEdit(DocumentController::UndoStep::kNew, "Insert Picture");
  CardDocument& info = edit.Card();
  const bool cardGrew = options.adjustCardSize && AdjustCardSize(info, picture.result);
  const Bitmap shown =
      PaddedForCard(picture.result, info.CardWidth() - kCardFrame, info.CardHeight() - kCardFrame);
  StorePicture(info, id, shown, picture.fileName);
  info.SendToBack(id);
  CardObject* object = info.FindObject(id);
  object->left = 1;
  object->top = 1;
  object->width = shown.Width();
  object->height = shown.Height();
  object->placed = true;
  StoreFullSizeCopy(info, id + object_id::kFullSizeCopyOffset, picture, options);
  if (cardGrew) edit.Changed(DocumentChangeKind::kCardSize, object_id::kCardGeometry);
  edit.Changed(DocumentChangeKind::kObjectAdded, id);
  return id;
}

}  // namespace

std::int32_t ApplyInsertedPicture(DocumentController& document, const PictureToInsert& picture,
                                  const InsertOptions& options) {
  if (picture.source.Empty() || picture.result.Empty()) return 0;
  const std::int32_t id = options.asBackground ? InsertBackground(document, picture, options)
                                               : InsertAsPicture(document, picture, options);
  if (id != 0) document.SetModified(true);
  return id;
}

}  // namespace quelda

namespace quelda {

namespace {

// A line of text drawn on the card with a box of the card colour behind it.
bool IsOpaqueTextLine(const CardObject& object) {
  if (object.picture || object.hidden || IsSystemObject(object.id)) return false;
  if (Trim(object.text).empty()) return false;
  return !object.brush || object.brush->style != BrushStyle::kClear;
}

}  // namespace

bool HasOpaqueTextLines(const CardDocument& info) {
  for (const CardObject& object : info.Objects())
    if (IsOpaqueTextLine(object)) return true;
  return false;
}

int MakeTextLinesTransparent(DocumentController& document) {
  if (!HasOpaqueTextLines(document.Info())) return 0;
  int changed = 0;
  DocumentController::Edit edit =
      document.BeginEdit(DocumentController::UndoStep::kNew, "Transparent Text Lines");
  CardDocument& info = edit.Card();
  const ColorRef cardColour = info.GetBackgroundColour();
  for (const CardObject& listed : info.Objects()) {
    if (!IsOpaqueTextLine(listed)) continue;
    CardObject& line = *info.FindObject(listed.id);
    // As Solid / Transparent does: a line without a brush gets a clear one.
    if (!line.brush) line.brush = Brush{cardColour, BrushStyle::kClear};
    line.brush->style = BrushStyle::kClear;
    edit.Changed(DocumentChangeKind::kObjectChanged, line.id);
    ++changed;
  }
  return changed;
}

}  // namespace quelda
