#pragma once

#include <cstdint>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

class DocumentController;
class CardDocument;

// Where a card picture's shown pixels come from: its full-size copy (id + 10000), which keeps the
// unscaled picture, the percentage in its left field and the resize method in its top field.
struct PictureOrigin {
  Bitmap source;
  int percent = 100;
  int method = 0;
  bool hasCompanion = false;
};

// The origin of an inserted picture. Without a full-size copy (or one without a picture) the
// source is the picture as shown, without its padding.
PictureOrigin ReadPictureOrigin(const CardDocument& info, std::int32_t pictureId);

// A card picture's bitmap is one pixel wider and higher than its picture, the extra column and
// row repeating the last real ones; this is the picture without them.
Bitmap WithoutPadding(const Bitmap& shown);
// The picture clipped to at most maxWidth x maxHeight, with the extra column and row added.
Bitmap PaddedForCard(const Bitmap& picture, int maxWidth, int maxHeight);

// The source at a percentage with a resize method; the source itself at its own size; empty when
// the size is refused (0, or past the rescaler's limits).
Bitmap RescaledPicture(const Bitmap& source, int percent, int method);

// Replaces the shown picture of an inserted picture with a rescaled one, clipped to the card less
// 2 pixels, keeping its transparency, position and file name, and keeps percentage and method in
// its full-size copy (created with the source when missing). One undo step; the caller marks the
// document modified. False when there is no such picture or the result is empty.
bool ApplyRescaledPicture(DocumentController& document, std::int32_t pictureId,
                          const PictureOrigin& origin, const Bitmap& result, int percent,
                          int method);

}  // namespace quelda
