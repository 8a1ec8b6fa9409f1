#pragma once

#include <cstdint>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

class DocumentController;

// How a picture read from a file (or copied from the card) goes onto the card.
struct InsertOptions {
  // The tiled card background (objects 899 and 906) rather than a movable picture.
  bool asBackground = false;
  // A picture larger than the card enlarges the card instead of being clipped.
  bool adjustCardSize = false;
  // The resize method index and percentage that made `result` from `source`; the full-size copy
  // keeps them so that the picture can be rescaled again from the original later.
  int method = 0;
  int percentage = 100;
};

// What is inserted: the picture as read, the picture at the chosen scale, and the file name that
// becomes the text of the objects made from it.
struct PictureToInsert {
  const Bitmap& source;
  const Bitmap& result;
  std::string fileName;
};

// Puts the picture on the card as one undoable edit, announced to the document's listeners.
// As background: objects 899 (the result) and 906 (the source with percentage and method) are
// replaced. As picture: the card grows to result + 2 when asked and needed, the result is clipped
// to the card less its 2-pixel frame, and a new picture object (lowest free id of 10000-19999)
// is placed at (1, 1) behind everything, selected, with its full-size copy at id + 10000.
// Returns the id of the object made (899 for a background), or 0 when nothing was inserted (an
// empty picture, or no free picture id). The document is marked modified when something was.
std::int32_t ApplyInsertedPicture(DocumentController& document, const PictureToInsert& picture,
                                  const InsertOptions& options);

class CardDocument;

// The text lines drawn with an opaque box in the card colour (a solid brush, or none): over a
// background picture each shows as a block of card colour, on screen and in every image made.
bool HasOpaqueTextLines(const CardDocument& info);
// Gives every such line a clear brush, as one undoable edit; the number of lines changed.
int MakeTextLinesTransparent(DocumentController& document);

}  // namespace quelda
