#pragma once

#include "imaging/bitmap.h"

namespace quelda {

// The pictures of the gallery's designs, drawn in code so that the designs can be made again
// byte for byte: no photograph or logo file of anyone's is involved.

// A band shading from one colour to the other, left to right.
Bitmap ShadedBand(int width, int height, ColorRef from, ColorRef to);
// A head-and-shoulders silhouette on a soft background, as a placeholder photo.
Bitmap PortraitPlaceholder(int width, int height);
// A round mark: a sun over a mountain, on white.
Bitmap MountainLogo(int size);

}  // namespace quelda
