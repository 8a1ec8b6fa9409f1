/*
 * Converts metafile drawing objects into their Qt counterparts for the player. Pen style bits are
 * split by mask into dash, cap and join parts, and brushes pick solid, hatched, pattern or no fill
 * by style. Fonts get a point size from a pixel height and a dots-per-inch value, and
 * EmPerCellHeight measures a reference font built through ToQFont.
 */
#include "metafile/qt/metafile_qt_objects.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

namespace quelda {

namespace {

constexpr int kDefaultWeight = 400;
constexpr int kMaxWeight = 1000;
constexpr double kFontSizeReference = 100.0;  // pixels, for measuring proportions
constexpr double kPointsPerInch = 72.0;
constexpr double kMinPointSize = 0.1;

Qt::PenStyle ToQtPenStyle(std::uint32_t style) {
  // Only the bits under the style mask choose the dash pattern; any value not listed draws solid.
  switch (style & metafile::kPenStyleMask) {
    case metafile::kPenDash:
      return Qt::DashLine;
    case metafile::kPenDot:
      return Qt::DotLine;
    case metafile::kPenDashDot:
      return Qt::DashDotLine;
    case metafile::kPenDashDotDot:
      return Qt::DashDotDotLine;
    case metafile::kPenNull:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

Qt::PenCapStyle ToQtCap(std::uint32_t style) {
  // The code maps cap bits 0x100 to square and 0x200 to flat; zero or any other value gives round
  // caps.
  switch (style & metafile::kPenEndCapMask) {
    case 0x100:
      return Qt::SquareCap;
    case 0x200:
      return Qt::FlatCap;
    default:
      return Qt::RoundCap;
  }
}

Qt::PenJoinStyle ToQtJoin(std::uint32_t style) {
  switch (style & metafile::kPenJoinMask) {
    case 0x1000:
      return Qt::BevelJoin;
    case 0x2000:
      return Qt::MiterJoin;
    default:
      return Qt::RoundJoin;
  }
}

Qt::BrushStyle ToQtHatch(std::uint32_t hatch) {
  switch (hatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    // Any hatch index above 4 falls to the diagonal cross.
    default:
      return Qt::DiagCrossPattern;
  }
}

QImage ToQImage(const Bitmap& bitmap) {
  // Copies row by row because QImage pads each scan line to 32 bits, while a bitmap row is taken
  // as width × 3 bytes.
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.Height(); ++y)
    std::copy_n(bitmap.Row(y), static_cast<std::size_t>(bitmap.Width()) * 3, image.scanLine(y));
  return image;
}

}  // namespace

QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QPen ToQPen(const metafile::Pen& pen) {
  QPen result(ToQColor(pen.color));
  result.setStyle(ToQtPenStyle(pen.style));
  result.setCapStyle(ToQtCap(pen.style));
  result.setJoinStyle(ToQtJoin(pen.style));
  const bool geometric = (pen.style & metafile::kPenGeometric) != 0;
  // A width of zero or less, or a width of one on a non-geometric pen, becomes a cosmetic
  // one-pixel pen that ignores the painter's scaling. A geometric pen of width 1 stays one logical
  // unit and scales.
  if (pen.width <= 0 || (pen.width == 1 && !geometric)) {
    result.setCosmetic(true);
    result.setWidthF(1);
  } else {
    result.setWidthF(pen.width);
  }
  return result;
}

QBrush ToQBrush(const metafile::Brush& brush) {
  switch (brush.style) {
    case metafile::kBrushSolid:
      return QBrush(ToQColor(brush.color));
    case metafile::kBrushHatched:
      return QBrush(ToQColor(brush.color), ToQtHatch(brush.hatch));
    case metafile::kBrushPattern:
    case metafile::kBrushDibPattern:
      // A missing or empty pattern falls back to plain gray rather than no fill.
      if (brush.pattern && !brush.pattern->Empty()) return QBrush(ToQImage(*brush.pattern));
      return QBrush(Qt::gray);
    default:
      return QBrush(Qt::NoBrush);
  }
}

QFont ToQFont(const metafile::Font& font, double em_pixels, double dots_per_inch) {
  QFont result(font.face.empty() ? QStringLiteral("Arial") : QString::fromStdString(font.face));
  // Points = pixels × 72 / dpi, so 16 pixels at 96 dpi gives 12 points. The 0.1 floor keeps zero
  // or negative heights from giving an invalid size.
  result.setPointSizeF(std::max(kMinPointSize, em_pixels * kPointsPerInch / dots_per_inch));
  const int weight = font.weight <= 0 ? kDefaultWeight : std::min(font.weight, kMaxWeight);
  result.setWeight(static_cast<QFont::Weight>(weight));
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strike_out);
  result.setKerning(false);
  return result;
}

double EmPerCellHeight(const metafile::Font& font) {
  // At 72 dpi the point size equals the 100-pixel reference; the pixel size is then set so the
  // metrics come out in pixels.
  QFont reference = ToQFont(font, kFontSizeReference, kPointsPerInch);
  reference.setPixelSize(static_cast<int>(kFontSizeReference));
  const QFontMetricsF metrics(reference);
  const double cell = metrics.ascent() + metrics.descent();
  // If ascent plus descent is 125 pixels for a 100-pixel font, the ratio is 0.8. A zero cell gives
  // 1.
  return cell > 0 ? kFontSizeReference / cell : 1.0;
}

}  // namespace quelda
