#pragma once

#include <optional>

#include "print/print_canvas.h"

namespace quelda {

class CardDocument;
struct CardObject;

// The background picture as one tile at printer size: its full-size copy (object 906) at the
// copy's scale with the copy's filter, else the background picture itself with the B-spline
// filter, both scaled by scaleX. Tiles are laid with one pixel of overlap, which is why a side
// of n card pixels becomes scaleX * (n - 1). Nothing when the card has no background picture or
// the tile would be under 2 pixels a side (it could not advance). A tile too large to make whole
// is made as far as one cell shows it.
std::optional<SheetImage> BackgroundTile(const CardDocument& info, const SheetPixels& sheet);

// A picture object made ready for every cell: the image, where its top-left corner lies from
// the cell's top-left, and the part of the cell it may cover (cell-relative, edges counted in).
struct PlacedPicture {
  SheetImage image;
  int offsetX = 0;
  int offsetY = 0;
  PixelRect visible;
  // Transparent pictures and pictures without a full-size copy are the slow ones: they are
  // printed column by column, with a chance to stop after each.
  bool columnByColumn = false;
};

// With a full-size copy (id + 10000) the copy is resampled at its scale and filter to printer
// size; without one, the picture's own pixels are repeated to printer size (nearest pixel). Either
// way the picture stays inside its rectangle on the card and inside the card, and a picture
// too large to resample whole is resampled as far as the card shows it. Nothing when no part of
// it shows.
std::optional<PlacedPicture> PreparePicture(const CardDocument& info, const CardObject& picture,
                                            const SheetPixels& sheet);

}  // namespace quelda
