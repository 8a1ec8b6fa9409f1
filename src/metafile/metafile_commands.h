#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "imaging/bitmap.h"

// The drawing commands that the metafile reader makes of WMF and EMF records. They keep the
// records' own units and meaning (logical coordinates, object slots, device-context state), so the
// player decides how they become pixels; what differs between the two formats (parameter order,
// 16- or 32-bit coordinates, code pages) is settled by the reader.
namespace quelda::metafile {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// An affine map x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Transform {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Handles that name a stock object rather than a slot of the object table.
constexpr std::uint32_t kStockObjectFlag = 0x80000000u;

// Stock objects the player knows (the low bits of a stock handle).
enum StockObject : std::uint32_t {
  kWhiteBrush = 0,
  kLightGrayBrush = 1,
  kGrayBrush = 2,
  kDarkGrayBrush = 3,
  kBlackBrush = 4,
  kNullBrush = 5,
  kWhitePen = 6,
  kBlackPen = 7,
  kNullPen = 8,
  kDcBrush = 18,
  kDcPen = 19,
};

// --- Objects -------------------------------------------------------------------------------

enum PenStyle : std::uint32_t {
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenDashDot = 3,
  kPenDashDotDot = 4,
  kPenNull = 5,
  kPenInsideFrame = 6,
  kPenStyleMask = 0xF,
  kPenEndCapMask = 0xF00,   // round 0x000, square 0x100, flat 0x200
  kPenJoinMask = 0xF000,    // round 0x0000, bevel 0x1000, miter 0x2000
  kPenGeometric = 0x10000,  // width in logical units even when 1
};

struct Pen {
  std::uint32_t style = kPenSolid;
  std::int32_t width = 0;  // logical units; 0 draws one device pixel wide
  ColorRef color = 0;
};

enum BrushStyle : std::uint32_t {
  kBrushSolid = 0,
  kBrushNull = 1,
  kBrushHatched = 2,
  kBrushPattern = 3,
  kBrushDibPattern = 5,
};

struct Brush {
  std::uint32_t style = kBrushSolid;
  ColorRef color = 0;
  std::uint32_t hatch = 0;                // hatch kind for hatched brushes
  std::shared_ptr<const Bitmap> pattern;  // for pattern brushes, when the DIB could be read
};

struct Font {
  std::int32_t height = 0;  // < 0: character height, > 0: cell height, 0: default; logical units
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = 0;
  std::string face;  // UTF-8
};

// Object-table commands. WMF slots are assigned by the reader the way playback assigns them
// (lowest free slot); EMF slots come from the file. Every slot is below Metafile::object_slots.
struct CreatePen {
  std::uint32_t slot = 0;
  Pen pen;
};
struct CreateBrush {
  std::uint32_t slot = 0;
  Brush brush;
};
struct CreateFont {
  std::uint32_t slot = 0;
  Font font;
};
// Palettes, regions and other objects that are not drawn with but still take a slot.
struct CreateOtherObject {
  std::uint32_t slot = 0;
};
struct SelectObject {
  std::uint32_t handle = 0;  // a slot, or kStockObjectFlag | StockObject
};
struct DeleteObject {
  std::uint32_t slot = 0;
};

// --- Device-context state ------------------------------------------------------------------

enum class StateKind : std::uint8_t {
  kMapMode,    // 1 text .. 8 anisotropic
  kTextColor,  // ColorRef
  kBackgroundColor,
  kBackgroundMode,  // 1 transparent, 2 opaque
  kTextAlign,       // TA_* bits
  kPolyFillMode,    // 1 alternate, 2 winding
  kArcDirection,    // 1 counter-clockwise, 2 clockwise
};
struct SetState {
  StateKind kind = StateKind::kMapMode;
  std::int32_t value = 0;
};

enum class MappingKind : std::uint8_t {
  kWindowOrg,
  kWindowExt,
  kViewportOrg,
  kViewportExt,
  kOffsetWindowOrg,
  kOffsetViewportOrg,
};
struct SetMapping {
  MappingKind kind = MappingKind::kWindowOrg;
  Point value;
};
struct ScaleExtent {
  bool viewport = false;
  std::int32_t x_num = 1, x_denom = 1, y_num = 1, y_denom = 1;
};

enum class TransformMode : std::uint8_t {
  kIdentity = 1,
  kLeftMultiply = 2,
  kRightMultiply = 3,
  kSet = 4
};
struct SetWorldTransform {
  TransformMode mode = TransformMode::kSet;
  Transform transform;
};

struct SaveDc {};
struct RestoreDc {
  std::int32_t relative = -1;  // negative: that many saves back; positive: that saved state
};

// --- Drawing -------------------------------------------------------------------------------

struct MoveTo {
  Point to;
};
struct LineTo {
  Point to;
};

enum class PolyKind : std::uint8_t { kPolygon, kPolyline, kPolyBezier, kPolyBezierTo, kPolylineTo };
struct Poly {
  PolyKind kind = PolyKind::kPolyline;
  std::vector<Point> points;
};
struct PolyPoly {
  bool closed = true;  // polypolygon, or polypolyline when false
  std::vector<std::vector<Point>> parts;
};

enum class ShapeKind : std::uint8_t {
  kRectangle,
  kEllipse,
  kRoundRect,
  kArc,
  kArcTo,
  kChord,
  kPie
};
struct Shape {
  ShapeKind kind = ShapeKind::kRectangle;
  Rect box;
  Point first;   // round rect: corner width and height; arcs: start radial point
  Point second;  // arcs: end radial point
};

struct SetPixel {
  Point at;
  ColorRef color = 0;
};

enum TextOption : std::uint32_t { kTextOpaque = 0x2, kTextClipped = 0x4 };
struct Text {
  Point reference;
  std::string utf8;
  std::vector<std::int32_t> advances;  // per character in logical units, or empty
  std::uint32_t options = 0;
  std::optional<Rect> rect;  // the opaque/clip rectangle when the options ask for one
};

// Raster operations the player tells apart.
enum RasterOp : std::uint32_t {
  kRopSourceCopy = 0x00CC0020,
  kRopSourceAnd = 0x008800C6,
  kRopSourcePaint = 0x00EE0086,
  kRopSourceInvert = 0x00660046,
  kRopPatternCopy = 0x00F00021,
  kRopPatternInvert = 0x005A0049,
  kRopDestinationInvert = 0x00550009,
  kRopBlackness = 0x00000042,
  kRopWhiteness = 0x00FF0062,
};

// A block transfer: a decoded DIB (or none, for pattern and constant operations) stretched from
// its source rectangle onto a destination rectangle in logical units.
struct Blit {
  Rect destination;  // left, top, right, bottom
  Rect source;       // in the image's pixels, top-down
  std::uint32_t rop = kRopSourceCopy;
  std::shared_ptr<const Bitmap> image;
};

enum class PathStep : std::uint8_t {
  kBegin,
  kEnd,
  kCloseFigure,
  kAbort,
  kFill,
  kStroke,
  kStrokeAndFill,
  kSelectClip,  // uses mode
};
struct PathCommand {
  PathStep step = PathStep::kBegin;
  std::int32_t mode = 0;  // region mode for kSelectClip: 1 and, 2 or, 3 xor, 4 diff, 5 copy
};

struct ClipRect {
  bool exclude = false;  // exclude instead of intersect
  Rect rect;             // logical units
};
// A clip region given as device-unit rectangles. Mode 5 (copy) with no rectangles removes the
// clipping.
struct ClipRegion {
  std::int32_t mode = 5;
  std::vector<Rect> rects;
};

using Command = std::variant<CreatePen, CreateBrush, CreateFont, CreateOtherObject, SelectObject,
                             DeleteObject, SetState, SetMapping, ScaleExtent, SetWorldTransform,
                             SaveDc, RestoreDc, MoveTo, LineTo, Poly, PolyPoly, Shape, SetPixel,
                             Text, Blit, PathCommand, ClipRect, ClipRegion>;

}  // namespace quelda::metafile
