/*
 * Plays a parsed metafile's command list onto a QImage. PaintMetafile builds a Player, which
 * visits each command in order. The Player keeps a device-context state in DcState (mapping, world
 * transform, selected pen, brush and font, colours, modes, current position and clip), plus a
 * stack for SaveDc/RestoreDc and an object table indexed by slot. Drawing commands build
 * QPainterPaths in logical units and map them through LogicalToPicture, which applies the world
 * transform, then page-to-device, then device-to-picture. While a path is being recorded, figures
 * are appended to path_ in picture pixels instead of drawn; later path commands fill or stroke it
 * or turn it into the clip, which is also kept in picture pixels.
 */
#include "metafile/qt/metafile_painter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

#include "imaging/qt/qimage_conversion.h"
#include "metafile/qt/metafile_mapping.h"
#include "metafile/qt/metafile_qt_objects.h"

namespace quelda {

namespace {

namespace mf = metafile;

// Default pen, text and background colours of a fresh DcState.
constexpr ColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
// Compared with the raw values SetState stores. Any other value takes the other branch; for
// example, any fill_mode but 2 fills odd-even.
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
constexpr int kWindingFill = 2;
constexpr int kClockwise = 2;
constexpr std::uint32_t kAlignUpdateCurrentPosition = 0x1;
// text_align holds a horizontal field (mask 0x6) and a vertical field (mask 0x18). A field value
// matching none of the constants below draws left- or top-aligned in DrawText.
constexpr std::uint32_t kAlignHorizontalMask = 0x6;
constexpr std::uint32_t kAlignRight = 0x2;
constexpr std::uint32_t kAlignCenter = 0x6;
constexpr std::uint32_t kAlignVerticalMask = 0x18;
constexpr std::uint32_t kAlignBottom = 0x8;
constexpr std::uint32_t kAlignBaseline = 0x18;
// A font of height 0 asks for the default size: about this many device pixels of character.
constexpr double kDefaultFontEmDevicePixels = 13;

// Modes for CombineClip; ClipRect uses only kRegionAnd and kRegionDiff.
enum RegionMode { kRegionAnd = 1, kRegionOr = 2, kRegionXor = 3, kRegionDiff = 4, kRegionCopy = 5 };

using GdiObject = std::variant<std::monostate, mf::Pen, mf::Brush, mf::Font>;

// Everything SaveDc copies and RestoreDc brings back, including clip and current position; path
// recording is not part of it.
struct DcState {
  MetafileMapping mapping;
  QTransform world;
  mf::Pen pen{mf::kPenSolid, 0, kBlack};
  mf::Brush brush{mf::kBrushSolid, kWhite, 0, nullptr};
  mf::Font font;
  ColorRef text_color = kBlack;
  ColorRef background_color = kWhite;
  int background_mode = kOpaque;
  std::uint32_t text_align = 0;
  // The default 1 gives odd-even filling and counter-clockwise arcs, since only 2 selects the
  // alternatives.
  int fill_mode = 1;
  int arc_direction = 1;
  QPointF position;                  // logical units
  std::optional<QPainterPath> clip;  // picture pixels; none: no clipping
};

// Normalised so a box given right-to-left or bottom-to-top still has positive size.
QRectF BoxOf(const mf::Rect& r) {
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

QPointF PointOf(const mf::Point& p) { return QPointF(p.x, p.y); }

// World transform records containing NaN or infinity are dropped whole.
bool IsFinite(const mf::Transform& t) {
  return std::isfinite(t.m11) && std::isfinite(t.m12) && std::isfinite(t.m21) &&
         std::isfinite(t.m22) && std::isfinite(t.dx) && std::isfinite(t.dy);
}

// The angle of an arc's radial point around the centre of its box, in Qt's degrees
// (counter-clockwise on a y-down page), the box's radii evening out ellipses.
double RadialAngle(const QRectF& box, const mf::Point& radial) {
  const double rx = box.width() / 2, ry = box.height() / 2;
  // A degenerate box gives angle 0 for every radial point.
  if (rx <= 0 || ry <= 0) return 0;
  const double dx = (radial.x - box.center().x()) / rx;
  const double dy = (radial.y - box.center().y()) / ry;
  // Dividing by the radii maps the ellipse onto a unit circle, and -dy converts y-down to
  // counter-clockwise. Example: box (0,0)-(200,100) with radial (100,0) gives dx 0, dy -1 and 90
  // degrees.
  return std::atan2(-dy, dx) * 180 / std::numbers::pi;
}

class Player {
 public:
  // device_ is fixed by the image size at construction. objects_ gets metafile.object_slots
  // default-constructed entries, all std::monostate.
  Player(const Metafile& metafile, QImage& image)
      : metafile_(metafile),
        image_(image),
        painter_(&image),
        device_(DeviceToPicture(metafile, image.width(), image.height())),
        objects_(metafile.object_slots) {
    state_.mapping = MetafileMapping::Initial(metafile);
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
  }

  void Play() {
    // std::visit dispatches each command to the matching operator() below, and state changes
    // affect only later commands.
    for (const mf::Command& command : metafile_.commands) std::visit(*this, command);
  }

  void operator()(const mf::CreatePen& c) { Store(c.slot, c.pen); }
  void operator()(const mf::CreateBrush& c) { Store(c.slot, c.brush); }
  void operator()(const mf::CreateFont& c) { Store(c.slot, c.font); }
  // Unsupported objects still occupy their slot, so a later select of that slot finds nothing to
  // apply.
  void operator()(const mf::CreateOtherObject& c) { Store(c.slot, std::monostate{}); }
  void operator()(const mf::DeleteObject& c) { Store(c.slot, std::monostate{}); }
  void operator()(const mf::SelectObject& c);
  void operator()(const mf::SetState& c);
  void operator()(const mf::SetMapping& c) { state_.mapping.Apply(c, metafile_.viewport_is_fixed); }
  void operator()(const mf::ScaleExtent& c) {
    state_.mapping.Apply(c, metafile_.viewport_is_fixed);
  }
  void operator()(const mf::SetWorldTransform& c);
  void operator()(const mf::SaveDc&) {
    // Saves beyond kMaxMetafileSavedStates are dropped, so later relative restores count only the
    // states kept.
    if (saved_.size() < kMaxMetafileSavedStates) saved_.push_back(state_);
  }
  void operator()(const mf::RestoreDc& c);
  void operator()(const mf::MoveTo& c);
  void operator()(const mf::LineTo& c);
  void operator()(const mf::Poly& c);
  void operator()(const mf::PolyPoly& c);
  void operator()(const mf::Shape& c);
  void operator()(const mf::SetPixel& c);
  void operator()(const mf::Text& c);
  void operator()(const mf::Blit& c);
  void operator()(const mf::PathCommand& c);
  void operator()(const mf::ClipRect& c);
  void operator()(const mf::ClipRegion& c);

 private:
  QTransform LogicalToPicture() const {
    // Rebuilt on every call so mapping and world changes apply at once; row-vector order applies
    // world first and device_ last.
    return state_.world * state_.mapping.PageToDevice(metafile_) * device_;
  }

  void Store(std::uint32_t slot, GdiObject object) {
    // Slots outside the table are ignored.
    if (slot < objects_.size()) objects_[slot] = std::move(object);
  }
  void SelectStock(std::uint32_t stock);

  // Draws a figure in logical units, or adds it to the path being recorded.
  void Draw(QPainterPath figure, bool fillable);
  // Draws lines that continue from the current position, or extends the recorded path.
  void Continue(const QPainterPath& figure);
  void Fill(const QPainterPath& path, const QTransform& transform);
  void Stroke(const QPainterPath& path, const QTransform& transform);
  QPen ScaledPen(const QTransform& transform) const;

  QPainterPath ShapePath(const mf::Shape& shape) const;
  void DrawText(const mf::Text& text, const QTransform& transform);
  void FillDestination(const QRectF& destination, std::uint32_t rop);

  QPainterPath PictureArea() const {
    QPainterPath area;
    // The picture plus a one-pixel margin stands for "no clip" when XOR or difference needs a base
    // region.
    area.addRect(QRectF(image_.rect()).adjusted(-1, -1, 1, 1));
    return area;
  }
  void CombineClip(const QPainterPath& region, int mode);
  void ApplyClip() {
    // The clip path is in picture pixels and setClipPath maps it through the current painter
    // transform, so the transform is reset first.
    painter_.setTransform(QTransform());
    if (state_.clip)
      painter_.setClipPath(*state_.clip);
    else
      painter_.setClipping(false);
  }

  const Metafile& metafile_;
  QImage& image_;
  QPainter painter_;
  QTransform device_;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<GdiObject> objects_;
  // path_ outlives recording: End keeps it until a fill, stroke or clip-select consumes it.
  bool recording_path_ = false;
  QPainterPath path_;  // picture pixels
};

void Player::operator()(const mf::SelectObject& c) {
  // Stock handles carry a flag bit and index the built-in objects, not the slot table.
  if ((c.handle & mf::kStockObjectFlag) != 0) {
    SelectStock(c.handle & ~mf::kStockObjectFlag);
    return;
  }
  // Other handles are slot indexes; whatever the slot holds replaces only the matching kind of
  // selection.
  if (c.handle >= objects_.size()) return;
  const GdiObject& object = objects_[c.handle];
  if (const auto* pen = std::get_if<mf::Pen>(&object)) state_.pen = *pen;
  if (const auto* brush = std::get_if<mf::Brush>(&object)) state_.brush = *brush;
  if (const auto* font = std::get_if<mf::Font>(&object)) state_.font = *font;
}

void Player::SelectStock(std::uint32_t stock) {
  auto solid = [this](ColorRef color) { state_.brush = {mf::kBrushSolid, color, 0, nullptr}; };
  switch (stock) {
    case mf::kWhiteBrush:
    // The DC brush and DC pen are treated as the white brush and the black pen.
    case mf::kDcBrush:
      solid(kWhite);
      break;
    case mf::kLightGrayBrush:
      solid(MakeColorRef(192, 192, 192));
      break;
    case mf::kGrayBrush:
      solid(MakeColorRef(128, 128, 128));
      break;
    case mf::kDarkGrayBrush:
      solid(MakeColorRef(64, 64, 64));
      break;
    case mf::kBlackBrush:
      solid(kBlack);
      break;
    case mf::kNullBrush:
      state_.brush = {mf::kBrushNull, 0, 0, nullptr};
      break;
    case mf::kWhitePen:
      state_.pen = {mf::kPenSolid, 0, kWhite};
      break;
    case mf::kBlackPen:
    case mf::kDcPen:
      state_.pen = {mf::kPenSolid, 0, kBlack};
      break;
    case mf::kNullPen:
      state_.pen = {mf::kPenNull, 0, kBlack};
      break;
    default:
      // Stock numbers 10 through 17 reset the font to a default-constructed Font; other unknown
      // numbers change nothing.
      if (stock >= 10 && stock <= 17) state_.font = mf::Font{};  // the stock fonts
      break;
  }
}

void Player::operator()(const mf::SetState& c) {
  switch (c.kind) {
    case mf::StateKind::kMapMode:
      // Map modes outside 1..8 are ignored and the previous mode stays.
      if (c.value >= 1 && c.value <= 8) state_.mapping.mode = c.value;
      break;
    case mf::StateKind::kTextColor:
      state_.text_color = c.value;
      break;
    case mf::StateKind::kBackgroundColor:
      state_.background_color = c.value;
      break;
    case mf::StateKind::kBackgroundMode:
      // Stored unchecked; unexpected values fall to the non-matching branch wherever they are
      // read.
      state_.background_mode = c.value;
      break;
    case mf::StateKind::kTextAlign:
      state_.text_align = static_cast<std::uint32_t>(c.value);
      break;
    case mf::StateKind::kPolyFillMode:
      state_.fill_mode = c.value;
      break;
    case mf::StateKind::kArcDirection:
      state_.arc_direction = c.value;
      break;
  }
}

void Player::operator()(const mf::SetWorldTransform& c) {
  if (!IsFinite(c.transform)) return;
  const mf::Transform& t = c.transform;
  const QTransform m(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy);
  switch (c.mode) {
    case mf::TransformMode::kIdentity:
      state_.world = QTransform();
      break;
    case mf::TransformMode::kLeftMultiply:
      // Row-vector order: left multiplying applies m before the existing world transform.
      state_.world = m * state_.world;
      break;
    case mf::TransformMode::kRightMultiply:
      state_.world = state_.world * m;
      break;
    case mf::TransformMode::kSet:
      state_.world = m;
      break;
  }
}

void Player::operator()(const mf::RestoreDc& c) {
  const auto depth = static_cast<std::int64_t>(saved_.size());
  // Negative values count back from the newest save, positive ones name a save from the oldest.
  // Example: depth 3 and relative -1 give keep 2, restoring and popping the newest; relative 2
  // gives keep 1, restoring the second save and leaving one.
  const std::int64_t keep = c.relative < 0 ? depth + c.relative : std::int64_t{c.relative} - 1;
  if (c.relative == 0 || keep < 0 || keep >= depth) return;  // no such saved state
  state_ = saved_[static_cast<std::size_t>(keep)];
  saved_.resize(static_cast<std::size_t>(keep));
  // The restored state may carry a different clip, so the painter is updated.
  ApplyClip();
}

void Player::operator()(const mf::MoveTo& c) {
  state_.position = PointOf(c.to);
  // During recording a move starts a new subpath in path_, in picture pixels.
  if (recording_path_) path_.moveTo(LogicalToPicture().map(state_.position));
}

void Player::operator()(const mf::LineTo& c) {
  // The line starts at the old position, and the position is updated only after Continue has used
  // it.
  QPainterPath line(state_.position);
  line.lineTo(PointOf(c.to));
  Continue(line);
  state_.position = PointOf(c.to);
}

void Player::operator()(const mf::Poly& c) {
  if (c.points.empty()) return;
  // The -To kinds start at the current position and use every point; the others start at the first
  // point.
  const bool continues =
      c.kind == mf::PolyKind::kPolyBezierTo || c.kind == mf::PolyKind::kPolylineTo;
  QPainterPath figure(continues ? state_.position : PointOf(c.points.front()));
  const std::size_t first = continues ? 0 : 1;
  if (c.kind == mf::PolyKind::kPolyBezier || c.kind == mf::PolyKind::kPolyBezierTo) {
    // Points go in groups of three, and one or two leftover points are ignored. Example:
    // PolyBezier with 7 points starts at point 0 and draws curves from i = 1 and i = 4.
    for (std::size_t i = first; i + 2 < c.points.size(); i += 3)
      figure.cubicTo(PointOf(c.points[i]), PointOf(c.points[i + 1]), PointOf(c.points[i + 2]));
  } else {
    for (std::size_t i = first; i < c.points.size(); ++i) figure.lineTo(PointOf(c.points[i]));
  }
  if (continues) {
    Continue(figure);
    state_.position = figure.currentPosition();
    return;
  }
  if (c.kind == mf::PolyKind::kPolygon) figure.closeSubpath();
  // Only polygons are filled; polylines and beziers are only stroked.
  Draw(figure, c.kind == mf::PolyKind::kPolygon);
}

void Player::operator()(const mf::PolyPoly& c) {
  QPainterPath figure;
  for (const std::vector<mf::Point>& part : c.parts) {
    // Empty parts are skipped. All parts form one path, so the fill rule applies across parts.
    if (part.empty()) continue;
    figure.moveTo(PointOf(part.front()));
    for (std::size_t i = 1; i < part.size(); ++i) figure.lineTo(PointOf(part[i]));
    if (c.closed) figure.closeSubpath();
  }
  Draw(figure, c.closed);
}

QPainterPath Player::ShapePath(const mf::Shape& shape) const {
  const QRectF box = BoxOf(shape.box);
  QPainterPath path;
  switch (shape.kind) {
    case mf::ShapeKind::kRectangle:
      path.addRect(box);
      return path;
    case mf::ShapeKind::kEllipse:
      path.addEllipse(box);
      return path;
    case mf::ShapeKind::kRoundRect:
      // first holds the corner ellipse's width and height, so half of each is the radius.
      path.addRoundedRect(box, std::abs(shape.first.x) / 2.0, std::abs(shape.first.y) / 2.0);
      return path;
    default:
      break;
  }
  const double start = RadialAngle(box, shape.first);
  double sweep = RadialAngle(box, shape.second) - start;
  // The sweep is brought into (-360, 0) for clockwise and (0, 360] otherwise. Example: start 90
  // and end 0 counter-clockwise gives -90, then 270. Equal angles give a full turn.
  if (state_.arc_direction == kClockwise) {
    while (sweep >= 0) sweep -= 360;
  } else {
    while (sweep <= 0) sweep += 360;
  }
  if (shape.kind == mf::ShapeKind::kPie) {
    // A pie starts at the centre, so arcTo adds the radius line to the arc's start.
    path.moveTo(box.center());
  } else {
    path.arcMoveTo(box, start);
    if (shape.kind == mf::ShapeKind::kArcTo) {
      // ArcTo prefixes a straight line from the current position to the arc's start.
      QPainterPath joined(state_.position);
      joined.lineTo(path.currentPosition());
      path = joined;
    }
  }
  path.arcTo(box, start, sweep);
  // Closing draws the chord across, or for a pie the second radius back to the centre.
  if (shape.kind == mf::ShapeKind::kPie || shape.kind == mf::ShapeKind::kChord) path.closeSubpath();
  return path;
}

void Player::operator()(const mf::Shape& c) {
  const QPainterPath path = ShapePath(c);
  if (c.kind == mf::ShapeKind::kArcTo) {
    Continue(path);
    // The current position moves to the end of the arc.
    state_.position = path.currentPosition();
    return;
  }
  // Every closed shape is filled; only a plain arc is just stroked.
  Draw(path, c.kind != mf::ShapeKind::kArc);
}

void Player::operator()(const mf::SetPixel& c) {
  // Always exactly one picture pixel whatever the scale, snapped by floor to the pixel grid. It is
  // drawn even while a path is being recorded.
  const QPointF at = LogicalToPicture().map(PointOf(c.at));
  painter_.setTransform(QTransform());
  painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), ToQColor(c.color));
}

// The pen in picture pixels. Like the system the files come from, no line is drawn thinner
// than one pixel, however far the picture is scaled down.
QPen Player::ScaledPen(const QTransform& transform) const {
  QPen pen = ToQPen(state_.pen);
  // A cosmetic pen's width is already in picture pixels.
  if (pen.isCosmetic()) return pen;
  // The square root of |determinant| is the mean scale of both axes. Example: width 10 under a
  // 0.05 scale gives 0.5, so a 1-pixel cosmetic pen is used.
  const double width = pen.widthF() * std::sqrt(std::abs(transform.determinant()));
  if (width < 1) {
    pen.setCosmetic(true);
    pen.setWidthF(1);
  } else {
    pen.setWidthF(width);
  }
  return pen;
}

void Player::Fill(const QPainterPath& path, const QTransform& transform) {
  if (state_.brush.style == mf::kBrushNull) return;
  QPainterPath filled = path;
  // The fill rule is set on a copy, leaving the caller's path untouched.
  filled.setFillRule(state_.fill_mode == kWindingFill ? Qt::WindingFill : Qt::OddEvenFill);
  painter_.setTransform(transform);
  QBrush brush = ToQBrush(state_.brush);
  if (brush.style() != Qt::SolidPattern && transform.isInvertible()) {
    // The inverse transform cancels the painter's, so patterns are not scaled by the mapping.
    // Opaque hatches get the background colour underneath first.
    brush.setTransform(transform.inverted());  // patterns stay in picture pixels
    if (state_.brush.style == mf::kBrushHatched && state_.background_mode == kOpaque)
      painter_.fillPath(filled, ToQColor(state_.background_color));
  }
  painter_.fillPath(filled, brush);
}

void Player::Stroke(const QPainterPath& path, const QTransform& transform) {
  if ((state_.pen.style & mf::kPenStyleMask) == mf::kPenNull) return;
  // The path is mapped to picture pixels and stroked without a transform, so the pixel width from
  // ScaledPen is not stretched unevenly.
  painter_.setTransform(QTransform());
  painter_.strokePath(transform.map(path), ScaledPen(transform));
}

void Player::Draw(QPainterPath figure, bool fillable) {
  const QTransform transform = LogicalToPicture();
  // While recording, only geometry is kept; nothing is filled or stroked.
  if (recording_path_) {
    path_.addPath(transform.map(figure));
    return;
  }
  // Filling first keeps the outline on top.
  if (fillable) Fill(figure, transform);
  Stroke(figure, transform);
}

void Player::Continue(const QPainterPath& figure) {
  const QTransform transform = LogicalToPicture();
  if (!recording_path_) {
    Stroke(figure, transform);
    return;
  }
  const QPainterPath mapped = transform.map(figure);
  // An empty path takes the whole figure, including its opening move.
  if (path_.elementCount() == 0) {
    path_.addPath(mapped);
    return;
  }
  // Extend the current figure: every element after the first move.
  for (int i = 1; i < mapped.elementCount(); ++i) {
    const QPainterPath::Element e = mapped.elementAt(i);
    if (e.isLineTo()) {
      path_.lineTo(e.x, e.y);
    } else if (e.isCurveTo() && i + 2 < mapped.elementCount()) {
      const QPainterPath::Element c2 = mapped.elementAt(i + 1), end = mapped.elementAt(i + 2);
      path_.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
      i += 2;
    } else if (e.isMoveTo()) {
      path_.moveTo(e.x, e.y);
    }
  }
}

void Player::operator()(const mf::PathCommand& c) {
  switch (c.step) {
    case mf::PathStep::kBegin:
      path_ = QPainterPath();
      // The path starts at the current position, so a first LineTo continues from it.
      path_.moveTo(LogicalToPicture().map(state_.position));
      recording_path_ = true;
      break;
    case mf::PathStep::kEnd:
      // End stops recording but keeps path_ for the fill, stroke or clip command that follows.
      recording_path_ = false;
      break;
    case mf::PathStep::kCloseFigure:
      if (recording_path_) path_.closeSubpath();
      break;
    case mf::PathStep::kAbort:
      recording_path_ = false;
      path_ = QPainterPath();
      break;
    case mf::PathStep::kFill:
    case mf::PathStep::kStroke:
    case mf::PathStep::kStrokeAndFill: {
      // These only act after End; during recording they are ignored.
      if (recording_path_) break;
      const QTransform transform = LogicalToPicture();
      // path_ is already in picture pixels, so it is filled untransformed; the pen width still
      // follows the current logical transform.
      if (c.step != mf::PathStep::kStroke) Fill(path_, QTransform());
      if (c.step != mf::PathStep::kFill) {
        painter_.setTransform(QTransform());
        if ((state_.pen.style & mf::kPenStyleMask) != mf::kPenNull)
          painter_.strokePath(path_, ScaledPen(transform));
      }
      // The path is consumed, so a second fill finds an empty path.
      path_ = QPainterPath();
      break;
    }
    case mf::PathStep::kSelectClip:
      if (recording_path_) break;
      // The fill rule decides which parts of the path count as inside the clip.
      path_.setFillRule(state_.fill_mode == kWindingFill ? Qt::WindingFill : Qt::OddEvenFill);
      CombineClip(path_, c.mode);
      path_ = QPainterPath();
      break;
  }
}

void Player::CombineClip(const QPainterPath& region, int mode) {
  switch (mode) {
    case kRegionAnd:
      // No clip means everything, so AND yields the region itself, while OR leaves clipping off.
      state_.clip = state_.clip ? state_.clip->intersected(region) : region;
      break;
    case kRegionOr:
      if (state_.clip) state_.clip = state_.clip->united(region);
      break;
    case kRegionXor: {
      const QPainterPath base = state_.clip ? *state_.clip : PictureArea();
      // XOR is (base minus region) united with (region minus base).
      state_.clip = base.subtracted(region).united(region.subtracted(base));
      break;
    }
    case kRegionDiff:
      state_.clip = (state_.clip ? *state_.clip : PictureArea()).subtracted(region);
      break;
    case kRegionCopy:
      state_.clip = region;
      break;
    default:
      // Unknown modes change nothing and skip re-applying the clip.
      return;
  }
  ApplyClip();
}

void Player::operator()(const mf::ClipRect& c) {
  QPainterPath rect;
  rect.addRect(BoxOf(c.rect));
  // The logical rectangle is mapped to picture pixels; exclude subtracts it instead of
  // intersecting.
  CombineClip(LogicalToPicture().map(rect), c.exclude ? kRegionDiff : kRegionAnd);
}

void Player::operator()(const mf::ClipRegion& c) {
  // An empty region clears the clip only in copy mode; in other modes it is a no-op.
  if (c.rects.empty()) {
    if (c.mode == kRegionCopy) {
      state_.clip.reset();
      ApplyClip();
    }
    return;
  }
  QPainterPath region;
  for (const mf::Rect& r : c.rects) region.addRect(BoxOf(r));
  // Region rectangles are in device units, so only device_ applies, not the world transform or the
  // mapping.
  CombineClip(device_.map(region.simplified()), c.mode);
}

void Player::operator()(const mf::Text& c) {
  const QTransform transform = LogicalToPicture();
  // save/restore keeps the clip rectangle and transform local to this record.
  painter_.save();
  painter_.setTransform(transform);
  if (c.rect && (c.options & mf::kTextOpaque) != 0)
    painter_.fillRect(BoxOf(*c.rect), ToQColor(state_.background_color));
  if (c.rect && (c.options & mf::kTextClipped) != 0)
    painter_.setClipRect(BoxOf(*c.rect), Qt::IntersectClip);
  // Empty text still gets its opaque and clipping rectangle handling.
  if (!c.utf8.empty()) DrawText(c, transform);
  painter_.restore();
}

// Text stands upright whatever the mapping mode's axis directions; only the world transform
// and the font's escapement turn it.
void Player::DrawText(const mf::Text& c, const QTransform& transform) {
  // With the update flag, text starts at the current position instead of the record's reference
  // and advances it afterwards.
  const bool update_position = (state_.text_align & kAlignUpdateCurrentPosition) != 0;
  const QPointF reference = update_position ? state_.position : PointOf(c.reference);
  // along and up are picture pixels per logical unit along each axis.
  const double along = QLineF(transform.map(QPointF(0, 0)), transform.map(QPointF(1, 0))).length();
  const double up = QLineF(transform.map(QPointF(0, 0)), transform.map(QPointF(0, 1))).length();

  const mf::Font& font = state_.font;
  // A negative height is used as the em size directly; a positive one is scaled by
  // EmPerCellHeight.
  double em = std::abs(font.height) * up;
  if (font.height > 0) em *= EmPerCellHeight(font);
  // Height 0 uses a default size scaled by device_'s vertical scale, so it grows with the picture.
  if (font.height == 0) em = kDefaultFontEmDevicePixels * std::abs(device_.m22());
  const QFont qfont = ToQFont(font, em, image_.logicalDpiY());
  const QFontMetricsF metrics(qfont, &image_);

  const QList<uint> characters = QString::fromStdString(c.utf8).toUcs4();
  // Record advances are used only when there is exactly one per code point; otherwise font metrics
  // space the text.
  const bool spaced = c.advances.size() == static_cast<std::size_t>(characters.size());
  std::vector<double> offsets;
  double width = 0;
  for (qsizetype i = 0; i < characters.size(); ++i) {
    offsets.push_back(width);
    const char32_t ch = characters[i];
    // Example: an advance of 10 logical units with along 0.5 moves the next character 5 pixels.
    width += spaced ? c.advances[static_cast<std::size_t>(i)] * along
                    : metrics.horizontalAdvance(QString::fromUcs4(&ch, 1));
  }
  double x = 0;
  // Right alignment ends the text at the reference; centre alignment straddles it.
  if ((state_.text_align & kAlignHorizontalMask) == kAlignRight) x = -width;
  if ((state_.text_align & kAlignHorizontalMask) == kAlignCenter) x = -width / 2;
  // By default the top sits on the reference, so the baseline lies one ascent below. Bottom
  // alignment puts it one descent above, and baseline alignment puts it on the reference.
  double baseline = metrics.ascent();
  if ((state_.text_align & kAlignVerticalMask) == kAlignBottom) baseline = -metrics.descent();
  if ((state_.text_align & kAlignVerticalMask) == kAlignBaseline) baseline = 0;

  const QTransform world_axis = state_.world;
  // Escapement is in tenths of a degree and subtracted: 900 gives -90, counter-clockwise on the
  // y-down picture.
  const double turn = std::atan2(world_axis.m12(), world_axis.m11()) * 180 / std::numbers::pi -
                      font.escapement / 10.0;
  QTransform place;
  place.rotate(turn);
  // The reference is placed in picture pixels with only rotation, so axis flips from the mapping
  // never mirror the glyphs.
  painter_.setTransform(place * QTransform::fromTranslate(transform.map(reference).x(),
                                                          transform.map(reference).y()));
  // Opaque background mode fills the text box unless the opaque rectangle has already been filled.
  if (state_.background_mode == kOpaque && (c.options & mf::kTextOpaque) == 0)
    painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                      ToQColor(state_.background_color));
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(state_.text_color));
  if (spaced) {
    // Each character is drawn at its own precomputed offset.
    for (qsizetype i = 0; i < characters.size(); ++i) {
      const char32_t ch = characters[i];
      painter_.drawText(QPointF(x + offsets[static_cast<std::size_t>(i)], baseline),
                        QString::fromUcs4(&ch, 1));
    }
  } else {
    painter_.drawText(QPointF(x, baseline), QString::fromStdString(c.utf8));
  }
  // The position moves along logical x only, by the pixel width converted back through along.
  if (update_position && along > 0) state_.position.rx() += width / along;
}

void Player::FillDestination(const QRectF& destination, std::uint32_t rop) {
  // Only these raster ops are painted; any other leaves the destination untouched. The composition
  // mode is reset afterwards.
  switch (rop) {
    case mf::kRopPatternCopy:
      painter_.fillRect(destination, ToQBrush(state_.brush));
      break;
    case mf::kRopBlackness:
      painter_.fillRect(destination, Qt::black);
      break;
    case mf::kRopWhiteness:
      painter_.fillRect(destination, Qt::white);
      break;
    case mf::kRopDestinationInvert:
      painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
      painter_.fillRect(destination, Qt::white);
      break;
    case mf::kRopPatternInvert:
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter_.fillRect(destination, ToQBrush(state_.brush));
      break;
    default:
      break;
  }
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QPainter::CompositionMode CompositionFor(std::uint32_t rop) {
  // Source raster ops map to Qt raster modes; anything else draws normally.
  switch (rop) {
    case mf::kRopSourceAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case mf::kRopSourcePaint:
      return QPainter::RasterOp_SourceOrDestination;
    case mf::kRopSourceInvert:
      return QPainter::RasterOp_SourceXorDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

void Player::operator()(const mf::Blit& c) {
  const QTransform transform = LogicalToPicture();
  const QRectF destination(QPointF(c.destination.left, c.destination.top),
                           QPointF(c.destination.right, c.destination.bottom));
  if (!c.image) {
    // Without an image, the destination is filled in logical coordinates according to the raster
    // op.
    painter_.setTransform(transform);
    FillDestination(destination.normalized(), c.rop);
    return;
  }
  const QRectF source(QPointF(c.source.left, c.source.top),
                      QPointF(c.source.right, c.source.bottom));
  // A zero-sized source would divide by zero in placement below, so nothing is drawn.
  if (source.width() == 0 || source.height() == 0 || c.image->Empty()) return;
  const QImage image = ToQImage(*c.image);
  // Source pixels onto the destination, flipping where either rectangle runs backwards.
  const QTransform placement = QTransform::fromTranslate(-source.left(), -source.top()) *
                               QTransform::fromScale(destination.width() / source.width(),
                                                     destination.height() / source.height()) *
                               QTransform::fromTranslate(destination.left(), destination.top());
  // Example: source width 10 with destination left 50 and right 30 gives x scale -2, so source x 0
  // lands at 50 and x 10 at 30, mirrored.
  painter_.setTransform(placement * transform);
  painter_.setCompositionMode(CompositionFor(c.rop));
  // The source rectangle is drawn onto itself, and placement carries it to the destination.
  painter_.drawImage(source.normalized(), image, source.normalized());
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

void PaintMetafile(const Metafile& metafile, QImage& image) {
  // A null image cannot be painted on, so nothing happens; painting ends when player goes out of
  // scope.
  if (image.isNull()) return;
  Player player(metafile, image);
  player.Play();
}

}  // namespace quelda
