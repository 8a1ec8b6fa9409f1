/*
 * Draws simple artwork into bitmaps: a horizontal colour band, a placeholder portrait and a
 * mountain logo. Shapes are predicates on pixel coordinates built by Ellipse and Triangle and
 * passed to Paint. Paint supersamples each pixel and blends the shape's colour over what is
 * already there, so the order of the Paint calls is the stacking order, and later shapes cover
 * earlier ones.
 */
#include "gallery_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quelda {

namespace {

// Anti-aliased shapes: each pixel takes the shape's colour in proportion to how many of its
// 4 x 4 sample points lie inside.
constexpr int kSamples = 4;

using Inside = std::function<bool(double x, double y)>;

// Blends each channel linearly and rounds it: amount 0 gives under and 1 gives over. For example,
// red 100 under 200 at 0.25 gives 100 + 100 × 0.25 = 125.
ColorRef Mix(ColorRef under, ColorRef over, double amount) {
  auto channel = [amount](int a, int b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * amount));
  };
  return MakeColorRef(channel(RedOf(under), RedOf(over)), channel(GreenOf(under), GreenOf(over)),
                      channel(BlueOf(under), BlueOf(over)));
}

// With 16 samples, a pixel with 4 samples inside gets a quarter of the colour over its old one.
// Pixels with no hits are left untouched, so the background shows around the shape.
void Paint(Bitmap& bitmap, const Inside& inside, ColorRef colour) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
      if (hits > 0)
        bitmap.SetPixel(
            x, y,
            Mix(bitmap.Pixel(x, y), colour, static_cast<double>(hits) / (kSamples * kSamples)));
    }
  }
}

// A point is inside when its distance from the centre, scaled by each radius, is at most 1, so the
// boundary itself counts.
Inside Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
}

// Left of the directed edge from (ax, ay) to (bx, by), for the three edges of a triangle.
Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    auto side = [&](double px, double py, double qx, double qy) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double a = side(ax, ay, bx, by), b = side(bx, by, cx, cy), c = side(cx, cy, ax, ay);
    // Accepting all three signs alike makes the test work whichever way the corners wind, and
    // points on an edge count as inside.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
  };
}

}  // namespace

Bitmap ShadedBand(int width, int height, ColorRef from, ColorRef to) {
  Bitmap band(width, height);
  for (int x = 0; x < width; ++x) {
    // x = 0 gives from and x = width − 1 gives to. A band one pixel wide takes from, which avoids
    // dividing by zero.
    const ColorRef colour = Mix(from, to, width > 1 ? static_cast<double>(x) / (width - 1) : 0);
    for (int y = 0; y < height; ++y) band.SetPixel(x, y, colour);
  }
  return band;
}

Bitmap PortraitPlaceholder(int width, int height) {
  Bitmap photo(width, height);
  const ColorRef top = MakeColorRef(196, 210, 222), bottom = MakeColorRef(150, 170, 190);
  for (int y = 0; y < height; ++y) {
    const ColorRef colour = Mix(top, bottom, static_cast<double>(y) / (height - 1));
    for (int x = 0; x < width; ++x) photo.SetPixel(x, y, colour);
  }
  const double cx = width / 2.0, w = width, h = height;
  // The centre is at 1.02 h with a 0.30 h radius, so only the part above 0.72 h falls inside the
  // bitmap, as shoulders.
  Paint(photo, Ellipse(cx, h * 1.02, w * 0.48, h * 0.30), MakeColorRef(44, 58, 84));  // jacket
  Paint(photo, Triangle(cx - w * 0.13, h * 0.73, cx + w * 0.13, h * 0.73, cx, h * 0.90),
        MakeColorRef(240, 240, 236));                                                      // collar
  Paint(photo, Ellipse(cx, h * 0.66, w * 0.10, h * 0.09), MakeColorRef(214, 170, 140));    // neck
  Paint(photo, Ellipse(cx, h * 0.41, w * 0.235, h * 0.175), MakeColorRef(70, 48, 36));     // hair
  Paint(photo, Ellipse(cx, h * 0.465, w * 0.19, h * 0.155), MakeColorRef(226, 184, 152));  // face
  return photo;
}

Bitmap MountainLogo(int size) {
  // A white background, so the corners outside the disc stay white.
  Bitmap logo(size, size, MakeColorRef(255, 255, 255));
  const double s = size;
  // A radius of 0.48 s leaves a small white margin around the disc.
  Paint(logo, Ellipse(s / 2, s / 2, s * 0.48, s * 0.48), MakeColorRef(238, 122, 48));
  Paint(logo, Ellipse(s * 0.64, s * 0.34, s * 0.11, s * 0.11), MakeColorRef(255, 214, 120));
  Paint(logo, Triangle(s * 0.14, s * 0.74, s * 0.42, s * 0.36, s * 0.70, s * 0.74),
        MakeColorRef(255, 255, 255));
  // The smaller peak is painted after the larger one and covers it where the two overlap.
  Paint(logo, Triangle(s * 0.46, s * 0.74, s * 0.64, s * 0.50, s * 0.86, s * 0.74),
        MakeColorRef(250, 232, 218));
  return logo;
}

}  // namespace quelda
