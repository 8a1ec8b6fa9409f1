#pragma once

#include "imaging/bitmap.h"

namespace quelda {

// A picture on the card: the pixels, and whether one colour of it lets what lies behind show
// through. The transparent colour is kept even while the picture is opaque, since the card file
// stores it either way.
struct Picture {
  Bitmap bitmap;
  bool transparent = false;
  ColorRef transparentColour = 0;

  bool operator==(const Picture&) const = default;
};

// A new picture takes its bottom-left pixel as its transparent colour.
Picture MakePicture(Bitmap bitmap, bool transparent);

}  // namespace quelda
