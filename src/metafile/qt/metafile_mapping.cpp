/*
 * Turns a metafile's window and viewport settings into Qt transforms. Initial seeds a
 * MetafileMapping from the metafile's starting mode, origin and extent. Each SetMapping or
 * ScaleExtent record then updates it through Apply. PageToDevice builds the page-to-device
 * transform from the current state, and DeviceToPicture stretches the metafile frame over the
 * picture. Every path that sets an extent first checks it with Usable, so the divisions by
 * window_extent in PageToDevice never divide by zero.
 */
#include "metafile/qt/metafile_mapping.h"

#include <algorithm>
#include <cmath>

namespace quelda {

namespace {

// Values are the mode numbers held in MetafileMapping::mode; kText matches the struct's default of
// 1.
enum MapMode {
  kText = 1,
  kLoMetric = 2,
  kHiMetric = 3,
  kLoEnglish = 4,
  kHiEnglish = 5,
  kTwips = 6,
  kIsotropic = 7,
  kAnisotropic = 8,
};

// Millimetres per logical unit of the fixed mapping modes.
double MillimetresPerUnit(int mode) {
  // Example: kTwips gives 25.4 / 1440, about 0.0176 mm per unit. Text, isotropic, anisotropic and
  // unknown modes return 0, which PageToDevice reads as "no fixed unit size".
  switch (mode) {
    case kLoMetric:
      return 0.1;
    case kHiMetric:
      return 0.01;
    case kLoEnglish:
      return 0.254;
    case kHiEnglish:
      return 0.0254;
    case kTwips:
      return 25.4 / 1440;
    default:
      return 0;
  }
}

// Both axes must be finite and non-zero. A rejected value leaves the previous extent in place.
bool Usable(QPointF extent) {
  return std::isfinite(extent.x()) && std::isfinite(extent.y()) && extent.x() != 0 &&
         extent.y() != 0;
}

}  // namespace

MetafileMapping MetafileMapping::Initial(const Metafile& metafile) {
  MetafileMapping mapping;
  mapping.mode = metafile.initial_map_mode;
  const QPointF origin(metafile.initial_origin.x, metafile.initial_origin.y);
  const QPointF extent(metafile.initial_extent.x, metafile.initial_extent.y);
  // Window and viewport start equal, so until a record changes one of them the scale is 1 and the
  // origins cancel.
  mapping.window_origin = mapping.viewport_origin = origin;
  if (Usable(extent)) mapping.window_extent = mapping.viewport_extent = extent;
  return mapping;
}

void MetafileMapping::Apply(const metafile::SetMapping& change, bool viewport_is_fixed) {
  const QPointF value(change.value.x, change.value.y);
  using metafile::MappingKind;
  switch (change.kind) {
    case MappingKind::kWindowOrg:
      window_origin = value;
      break;
    case MappingKind::kOffsetWindowOrg:
      // Offset records add to the current origin instead of replacing it.
      window_origin += value;
      break;
    case MappingKind::kWindowExt:
      if (Usable(value)) window_extent = value;
      break;
    case MappingKind::kViewportOrg:
      // While the player owns the viewport, all viewport records are dropped and the viewport
      // keeps its Initial values.
      if (!viewport_is_fixed) viewport_origin = value;
      break;
    case MappingKind::kOffsetViewportOrg:
      if (!viewport_is_fixed) viewport_origin += value;
      break;
    case MappingKind::kViewportExt:
      if (!viewport_is_fixed && Usable(value)) viewport_extent = value;
      break;
  }
}

void MetafileMapping::Apply(const metafile::ScaleExtent& change, bool viewport_is_fixed) {
  // A zero denominator would make the scaled extent infinite, so the whole record is skipped.
  if (change.x_denom == 0 || change.y_denom == 0) return;
  if (change.viewport && viewport_is_fixed) return;
  QPointF& extent = change.viewport ? viewport_extent : window_extent;
  // Example: extent (100, 50) with x 3/2 and y 1/1 becomes (150, 50).
  const QPointF scaled(extent.x() * change.x_num / change.x_denom,
                       extent.y() * change.y_num / change.y_denom);
  if (Usable(scaled)) extent = scaled;
}

QTransform MetafileMapping::PageToDevice(const Metafile& metafile) const {
  double scale_x = 1, scale_y = 1;
  // Fixed-size modes convert logical units to millimetres and then to device pixels. Example:
  // kLoMetric at 4 pixels per mm gives scale_x 0.4 and scale_y -0.4.
  if (const double mm = MillimetresPerUnit(mode); mm > 0) {
    scale_x = mm * metafile.device_pixels_per_mm_x;
    scale_y = -mm * metafile.device_pixels_per_mm_y;  // y grows upwards
  } else if (mode == kIsotropic || mode == kAnisotropic) {
    scale_x = viewport_extent.x() / window_extent.x();
    scale_y = viewport_extent.y() / window_extent.y();
    if (mode == kIsotropic) {
      // Both axes take the smaller scale, keeping their own directions.
      const double smaller = std::min(std::abs(scale_x), std::abs(scale_y));
      // Example: scales 2 and -0.5 both become magnitude 0.5, giving 0.5 and -0.5.
      scale_x = std::copysign(smaller, scale_x);
      scale_y = std::copysign(smaller, scale_y);
    }
  } else {
    // kText and unknown modes treat logical units as device pixels, so only the origins shift.
    return QTransform::fromTranslate(viewport_origin.x() - window_origin.x(),
                                     viewport_origin.y() - window_origin.y());
  }
  // Composed left to right: a point moves by -window_origin, is scaled, then moves by
  // viewport_origin. Example: window origin x 10, viewport origin x 100, scale 2 maps logical x 10
  // to 100.
  return QTransform::fromTranslate(-window_origin.x(), -window_origin.y()) *
         QTransform::fromScale(scale_x, scale_y) *
         QTransform::fromTranslate(viewport_origin.x(), viewport_origin.y());
}

QTransform DeviceToPicture(const Metafile& metafile, int width, int height) {
  const double frame_width = metafile.frame_right - metafile.frame_left;
  const double frame_height = metafile.frame_bottom - metafile.frame_top;
  // An empty or inverted frame yields the identity transform.
  if (frame_width <= 0 || frame_height <= 0) return {};
  // Example: a frame 200 units wide on a 400-pixel-wide picture scales x by 2.
  return QTransform::fromTranslate(-metafile.frame_left, -metafile.frame_top) *
         QTransform::fromScale(width / frame_width, height / frame_height);
}

}  // namespace quelda
