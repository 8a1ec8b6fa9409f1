/*
 * Builds a Picture, reading its transparent colour from the bitmap before moving the bitmap in.
 */
#include "document/picture.h"

#include <utility>

namespace quelda {

Picture MakePicture(Bitmap bitmap, bool transparent) {
  Picture picture;
  // An empty bitmap has no pixel to read, so the colour is 0.
  picture.transparentColour = bitmap.Empty() ? 0 : bitmap.Pixel(0, bitmap.Height() - 1);
  picture.bitmap = std::move(bitmap);
  picture.transparent = transparent;
  return picture;
}

}  // namespace quelda
