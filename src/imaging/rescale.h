#pragma once

#include "imaging/bitmap.h"

namespace quelda {

// The resize methods offered by the picture bar and the insert-picture panel, in the order of
// their method index. The index is stored in card files, so the order never changes.
enum class RescaleMethod { Box, Triangle, Hermite, Bell, Spline, Lanczos, Mitchell };

constexpr int kRescaleMethodCount = 7;

// Neither side of a rescaled picture may exceed this, and neither may its area (nor the area of the
// intermediate picture, source height x target width); a percentage of up to 100000 would otherwise
// ask for gigabytes.
constexpr int kMaxRescaleSide = 16384;
constexpr long long kMaxRescalePixels = 64LL * 1024 * 1024;

// Filtered two-pass rescaling (horizontal pass, then vertical) with integer weights, so that a
// picture rescaled on one machine has the same pixels on every other.
//
// methodIndex selects the filter (see RescaleMethod); an index outside 0 to 6 means Box, as the
// stored method of a picture does everywhere else in the program.
//
// Results for unusable input:
// - target width or height of 0 or less, or beyond the limits above: an empty bitmap;
// - an empty source with a usable target: a black bitmap of the target size (nothing to draw).
Bitmap Rescale(const Bitmap& source, int targetWidth, int targetHeight, int methodIndex);

}  // namespace quelda
