// Enhanced metafiles: a header record, then records of 32-bit type and byte size, each a
// multiple of four bytes, up to the end-of-file record.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "metafile/metafile_bytes.h"
#include "metafile/metafile_dib.h"
#include "metafile/metafile_formats.h"
#include "metafile/metafile_text.h"

namespace quelda::metafile {

namespace {

// The type the first record must have; LooksLikeEmf checks it together with the signature at
// offset 40.
constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// The fixed part of the header record. ReadHeader reads fields up to offset 84, and ParseEmf
// refuses a shorter header.
constexpr std::size_t kHeaderMinSize = 88;
// Only headers at least this long carry the reference device size in micrometres at offsets 100
// and 104.
constexpr std::size_t kHeaderWithMicrometersSize = 108;
constexpr std::size_t kRecordHeaderSize = 8;
// The header's frame is in hundredths of a millimetre, 2540 to the inch, the ratio PixelsAt96Dpi
// is given.
constexpr double kHundredthsMmPerInch = 2540.0;

// The rectangle of a corner and a size as a record gives them; a far side past the 32-bit range
// stays at its end.
Rect CornerAndSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // Sums are taken in 64 bits and clamped, so x 2147483000 with width 1000 gives right 2147483647
  // instead of wrapping to a negative value.
  auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return Rect{x, y, clamp(std::int64_t{x} + width), clamp(std::int64_t{y} + height)};
}

// Record types this reader understands.
enum EmfRecord : std::uint32_t {
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetPixel = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveTo = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExt = 31,
  kScaleWindowExt = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kArcTo = 55,
  kSetArcDirection = 57,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
};

// With this option each character has two 32-bit values, dx then dy, so TextOut steps eight bytes
// and reads only the dx.
constexpr std::uint32_t kTextPairedAdvances = 0x2000;  // ETO_PDY: dx and dy per character
// The face name is 32 UTF-16 units (64 bytes), starting 28 bytes into the font description.
constexpr std::size_t kLogFontFaceOffset = 28;         // within LOGFONTW
constexpr std::size_t kLogFontFaceBytes = 64;
// An extended pen whose brush style at offset 36 has this value becomes a null pen.
constexpr std::uint32_t kBrushStyleNull = 1;

// Only the low 24 bits are kept, so 0x01FF0000 reads as 0xFF0000.
ColorRef ReadColor(const ByteReader& r, std::size_t at) {
  return static_cast<ColorRef>(r.U32(at) & 0xFFFFFF);
}
// Offsets count from the start of the record, so the first field after the 8-byte type and size
// sits at 8.
Point ReadPoint(const ByteReader& r, std::size_t at) { return {r.I32(at), r.I32(at + 4)}; }
Rect ReadRect(const ByteReader& r, std::size_t at) {
  return {r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12)};
}

// Reads the records of one file into commands. Every handler checks its record's length before
// reading; a handler that returns false has set `error_` and ends the reading.
class EmfRecordReader {
 public:
  // Holds references, so the metafile and the budget must outlive the reader; the budget is shared
  // by every bitmap of the file.
  EmfRecordReader(Metafile& metafile, BitmapBudget& budget) : out_(metafile), budget_(budget) {}

  // Returns true for a record it reads or skips. It returns false only for a malformed one, after
  // which Error gives the reason.
  bool Read(std::uint32_t type, const ByteReader& r);
  const std::string& Error() const { return error_; }

 private:
  // Always returns false, so handlers can return it directly or chain it after a check with ||.
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  // r spans the whole record, header included, so bytes counts from the record start. The message
  // names the type that Read stored in type_.
  bool Need(const ByteReader& r, std::size_t bytes) {
    return r.Size() >= bytes || Fail("a record of type " + std::to_string(type_) + " is too short");
  }
  // Slot 0 is refused, as is any slot at or past object_slots; with 4 slots only 1, 2 and 3 pass.
  bool NeedSlot(std::uint32_t slot) {
    return (slot > 0 && slot < out_.object_slots) ||
           Fail("object slot " + std::to_string(slot) + " is outside the object table");
  }
  // Commands are appended in record order.
  void Emit(Command command) { out_.commands.push_back(std::move(command)); }

  bool State(const ByteReader& r, StateKind kind);
  bool Color(const ByteReader& r, StateKind kind);
  bool Mapping(const ByteReader& r, MappingKind kind);
  bool Scale(const ByteReader& r, bool viewport);
  bool WorldTransform(const ByteReader& r, bool modify);
  bool Points(const ByteReader& r, PolyKind kind, bool small);
  bool PolyPoints(const ByteReader& r, bool closed, bool small);
  bool ReadPointList(const ByteReader& r, std::size_t at, std::size_t count, bool small,
                     std::vector<Point>& points);
  bool Box(const ByteReader& r, ShapeKind kind);
  bool Object(const ByteReader& r, bool select);
  bool Pen(const ByteReader& r);
  bool ExtPen(const ByteReader& r);
  bool SolidBrush(const ByteReader& r);
  bool PatternBrush(const ByteReader& r);
  bool FontW(const ByteReader& r);
  bool TextOut(const ByteReader& r, bool wide);
  bool ClipRectangle(const ByteReader& r, bool exclude);
  bool ClipRegionRects(const ByteReader& r);
  bool Path(const ByteReader& r, PathStep step);
  bool Bits(const ByteReader& r, std::size_t off_at, std::span<const std::uint8_t>& info,
            std::span<const std::uint8_t>& bits);
  bool BitBlt(const ByteReader& r, bool stretch);
  bool StretchDiBits(const ByteReader& r);
  bool SetDiBitsToDevice(const ByteReader& r);
  bool DibBlit(const ByteReader& r, Rect destination, std::int32_t sourceWidth,
               std::int32_t sourceHeight, std::uint32_t rop);

  Metafile& out_;
  BitmapBudget& budget_;
  // The type of the record being read, used in Need's message.
  std::uint32_t type_ = 0;
  std::string error_;
};

// type_ is set before dispatching, so a failing handler's message names this record.
bool EmfRecordReader::Read(std::uint32_t type, const ByteReader& r) {
  type_ = type;
  switch (type) {
    // The 32-bit and 16-bit variants of each point record share one handler; only the coordinate
    // width differs.
    case kPolyBezier:
      return Points(r, PolyKind::kPolyBezier, false);
    case kPolygon:
      return Points(r, PolyKind::kPolygon, false);
    case kPolyline:
      return Points(r, PolyKind::kPolyline, false);
    case kPolyBezierTo:
      return Points(r, PolyKind::kPolyBezierTo, false);
    case kPolylineTo:
      return Points(r, PolyKind::kPolylineTo, false);
    case kPolyBezier16:
      return Points(r, PolyKind::kPolyBezier, true);
    case kPolygon16:
      return Points(r, PolyKind::kPolygon, true);
    case kPolyline16:
      return Points(r, PolyKind::kPolyline, true);
    case kPolyBezierTo16:
      return Points(r, PolyKind::kPolyBezierTo, true);
    case kPolylineTo16:
      return Points(r, PolyKind::kPolylineTo, true);
    case kPolyPolyline:
      return PolyPoints(r, false, false);
    case kPolyPolygon:
      return PolyPoints(r, true, false);
    case kPolyPolyline16:
      return PolyPoints(r, false, true);
    case kPolyPolygon16:
      return PolyPoints(r, true, true);
    case kSetWindowExt:
      return Mapping(r, MappingKind::kWindowExt);
    case kSetWindowOrg:
      return Mapping(r, MappingKind::kWindowOrg);
    case kSetViewportExt:
      return Mapping(r, MappingKind::kViewportExt);
    case kSetViewportOrg:
      return Mapping(r, MappingKind::kViewportOrg);
    case kScaleViewportExt:
      return Scale(r, true);
    case kScaleWindowExt:
      return Scale(r, false);
    case kSetWorldTransform:
      return WorldTransform(r, false);
    case kModifyWorldTransform:
      return WorldTransform(r, true);
    case kSetMapMode:
      return State(r, StateKind::kMapMode);
    case kSetBkMode:
      return State(r, StateKind::kBackgroundMode);
    case kSetPolyFillMode:
      return State(r, StateKind::kPolyFillMode);
    case kSetTextAlign:
      return State(r, StateKind::kTextAlign);
    case kSetArcDirection:
      return State(r, StateKind::kArcDirection);
    case kSetTextColor:
      return Color(r, StateKind::kTextColor);
    case kSetBkColor:
      return Color(r, StateKind::kBackgroundColor);
    case kSaveDc:
      Emit(SaveDc{});
      return true;
    case kRestoreDc:
      // The saved-state index at 8, negative when counting back from the latest save.
      if (!Need(r, 12)) return false;
      Emit(RestoreDc{r.I32(8)});
      return true;
    case kMoveTo:
      if (!Need(r, 16)) return false;
      Emit(MoveTo{ReadPoint(r, 8)});
      return true;
    case kLineTo:
      if (!Need(r, 16)) return false;
      Emit(LineTo{ReadPoint(r, 8)});
      return true;
    case kSetPixel:
      if (!Need(r, 20)) return false;
      // The point at 8 and 12, the colour at 16.
      Emit(SetPixel{ReadPoint(r, 8), ReadColor(r, 16)});
      return true;
    case kRectangle:
      return Box(r, ShapeKind::kRectangle);
    case kEllipse:
      return Box(r, ShapeKind::kEllipse);
    case kRoundRect:
      return Box(r, ShapeKind::kRoundRect);
    case kArc:
      return Box(r, ShapeKind::kArc);
    case kArcTo:
      return Box(r, ShapeKind::kArcTo);
    case kChord:
      return Box(r, ShapeKind::kChord);
    case kPie:
      return Box(r, ShapeKind::kPie);
    case kSelectObject:
      return Object(r, true);
    case kDeleteObject:
      return Object(r, false);
    case kCreatePen:
      return Pen(r);
    case kExtCreatePen:
      return ExtPen(r);
    case kCreateBrushIndirect:
      return SolidBrush(r);
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      return PatternBrush(r);
    case kExtCreateFontIndirectW:
      return FontW(r);
    case kCreatePalette:
      // A palette is never drawn with, but it takes a slot, so later selections and deletions of
      // that slot pass NeedSlot.
      if (!Need(r, 12) || !NeedSlot(r.U32(8))) return false;
      Emit(CreateOtherObject{r.U32(8)});
      return true;
    case kExtTextOutA:
      return TextOut(r, false);
    case kExtTextOutW:
      return TextOut(r, true);
    case kExcludeClipRect:
      return ClipRectangle(r, true);
    case kIntersectClipRect:
      return ClipRectangle(r, false);
    case kExtSelectClipRgn:
      return ClipRegionRects(r);
    case kBeginPath:
      return Path(r, PathStep::kBegin);
    case kEndPath:
      return Path(r, PathStep::kEnd);
    case kCloseFigure:
      return Path(r, PathStep::kCloseFigure);
    case kAbortPath:
      return Path(r, PathStep::kAbort);
    case kFillPath:
      return Path(r, PathStep::kFill);
    case kStrokePath:
      return Path(r, PathStep::kStroke);
    case kStrokeAndFillPath:
      return Path(r, PathStep::kStrokeAndFill);
    case kSelectClipPath:
      return Path(r, PathStep::kSelectClip);
    case kBitBlt:
      return BitBlt(r, false);
    case kStretchBlt:
      return BitBlt(r, true);
    case kStretchDiBits:
      return StretchDiBits(r);
    case kSetDiBitsToDevice:
      return SetDiBitsToDevice(r);
    default:
      return true;  // comments, palettes, EMF+ and other records we do not draw
  }
}

// Each state record holds a single 32-bit value at offset 8.
bool EmfRecordReader::State(const ByteReader& r, StateKind kind) {
  if (!Need(r, 12)) return false;
  Emit(SetState{kind, r.I32(8)});
  return true;
}

bool EmfRecordReader::Color(const ByteReader& r, StateKind kind) {
  if (!Need(r, 12)) return false;
  Emit(SetState{kind, ReadColor(r, 8)});
  return true;
}

bool EmfRecordReader::Mapping(const ByteReader& r, MappingKind kind) {
  if (!Need(r, 16)) return false;
  Emit(SetMapping{kind, ReadPoint(r, 8)});
  return true;
}

bool EmfRecordReader::Scale(const ByteReader& r, bool viewport) {
  if (!Need(r, 24)) return false;
  // The fields from 8 are the x numerator, x denominator, y numerator and y denominator.
  Emit(ScaleExtent{viewport, r.I32(8), r.I32(12), r.I32(16), r.I32(20)});
  return true;
}

bool EmfRecordReader::WorldTransform(const ByteReader& r, bool modify) {
  // Six floats follow at 8: m11, m12, m21, m22, dx, dy. The modifying record adds its mode at 32
  // and so needs four more bytes. A plain set record always emits kSet.
  if (!Need(r, modify ? 36 : 32)) return false;
  const Transform t{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
  TransformMode mode = TransformMode::kSet;
  if (modify) {
    const std::uint32_t raw = r.U32(32);
    if (raw < 1 || raw > 4) return true;  // an unknown mode changes nothing
    mode = static_cast<TransformMode>(raw);
  }
  Emit(SetWorldTransform{mode, t});
  return true;
}

bool EmfRecordReader::ReadPointList(const ByteReader& r, std::size_t at, std::size_t count,
                                    bool small, std::vector<Point>& points) {
  // Points are 4 bytes (two 16-bit values) or 8 (two 32-bit values). The count is checked by
  // dividing the bytes left after at, never by multiplying, so a huge count cannot overflow.
  // std::min keeps the subtraction from wrapping when at lies past the record. A 36-byte record
  // with 16-bit points at 28 holds at most 2.
  const std::size_t point_size = small ? 4 : 8;
  if (count > (r.Size() - std::min(at, r.Size())) / point_size)
    return Fail("a point count runs past its record");
  // Points are appended to whatever the vector already holds. The check above bounds the
  // reservation by the record size.
  points.reserve(points.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = at + i * point_size;
    points.push_back(small ? Point{r.I16(p), r.I16(p + 2)} : ReadPoint(r, p));
  }
  return true;
}

bool EmfRecordReader::Points(const ByteReader& r, PolyKind kind, bool small) {
  // The bounding rectangle at 8 to 24 is skipped; the count is at 24 and the points start at 28.
  if (!Need(r, 28)) return false;
  Poly poly{kind, {}};
  if (!ReadPointList(r, 28, r.U32(24), small, poly.points)) return false;
  Emit(std::move(poly));
  return true;
}

bool EmfRecordReader::PolyPoints(const ByteReader& r, bool closed, bool small) {
  if (!Need(r, 32)) return false;
  // The part count is at 24 and the total point count at 28. One 32-bit count per part follows
  // from 32, then the points.
  const std::uint32_t parts = r.U32(24);
  const std::uint32_t total = r.U32(28);
  // The part count is checked before points_at is computed, so that offset stays inside the
  // record.
  if (parts > (r.Size() - 32) / 4) return Fail("a polygon count runs past its record");
  const std::size_t points_at = 32 + std::size_t{parts} * 4;
  std::vector<Point> all;
  if (!ReadPointList(r, points_at, total, small, all)) return false;
  PolyPoly poly{closed, {}};
  std::size_t next = 0;
  // next never exceeds all.size(), so the subtraction in the check cannot wrap. Counts 3 and 4
  // over 7 points give parts 0 to 2 and 3 to 6. Points beyond the sum of the counts are ignored,
  // while counts summing past the total fail.
  for (std::uint32_t i = 0; i < parts; ++i) {
    const std::uint32_t count = r.U32(32 + std::size_t{i} * 4);
    if (count > all.size() - next) return Fail("polygon point counts exceed the points given");
    poly.parts.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(next),
                            all.begin() + static_cast<std::ptrdiff_t>(next + count));
    next += count;
  }
  Emit(std::move(poly));
  return true;
}

bool EmfRecordReader::Box(const ByteReader& r, ShapeKind kind) {
  // Rectangle and ellipse have only the box at 8 (24 bytes). A round rect adds the corner width
  // and height at 24 (32 bytes). Arcs, chords and pies add start and end points at 24 and 32 (40
  // bytes).
  const bool radial = kind != ShapeKind::kRectangle && kind != ShapeKind::kEllipse;
  const bool round = kind == ShapeKind::kRoundRect;
  if (!Need(r, round ? 32 : (radial ? 40 : 24))) return false;
  Shape shape{kind, ReadRect(r, 8), {}, {}};
  if (radial) shape.first = ReadPoint(r, 24);
  if (radial && !round) shape.second = ReadPoint(r, 32);
  Emit(shape);
  return true;
}

bool EmfRecordReader::Object(const ByteReader& r, bool select) {
  if (!Need(r, 12)) return false;
  const std::uint32_t handle = r.U32(8);
  // A stock handle passes unchecked only for selection. For deletion it goes through NeedSlot,
  // which a handle with the high bit set never passes, since object_slots comes from a 16-bit
  // header field.
  if (select && (handle & kStockObjectFlag) != 0) {
    Emit(SelectObject{handle});
    return true;
  }
  if (!NeedSlot(handle)) return false;
  if (select)
    Emit(SelectObject{handle});
  else
    Emit(DeleteObject{handle});
  return true;
}

bool EmfRecordReader::Pen(const ByteReader& r) {
  // Slot at 8 and style at 12. The width is the x at 16; the four bytes at 20 are not read, and
  // the colour is at 24.
  if (!Need(r, 28) || !NeedSlot(r.U32(8))) return false;
  Emit(CreatePen{r.U32(8), metafile::Pen{r.U32(12), r.I32(16), ReadColor(r, 24)}});
  return true;
}

bool EmfRecordReader::ExtPen(const ByteReader& r) {
  if (!Need(r, 52) || !NeedSlot(r.U32(8))) return false;
  // Style at 28, width at 32, brush style at 36, colour at 40.
  metafile::Pen pen{r.U32(28), r.I32(32), ReadColor(r, 40)};
  if (r.U32(36) == kBrushStyleNull)
    pen.style = (pen.style & ~std::uint32_t{kPenStyleMask}) | kPenNull;
  Emit(CreatePen{r.U32(8), pen});
  return true;
}

bool EmfRecordReader::SolidBrush(const ByteReader& r) {
  if (!Need(r, 24) || !NeedSlot(r.U32(8))) return false;
  // Style at 12, colour at 16, hatch at 20.
  Emit(CreateBrush{r.U32(8), Brush{r.U32(12), ReadColor(r, 16), r.U32(20), nullptr}});
  return true;
}

bool EmfRecordReader::PatternBrush(const ByteReader& r) {
  if (!Need(r, 32) || !NeedSlot(r.U32(8))) return false;
  std::span<const std::uint8_t> info, bits;
  if (!Bits(r, 16, info, bits)) return false;
  // Mono and DIB pattern brushes both become DIB pattern brushes. The brush is created even when
  // the bitmap is missing or cannot be decoded within budget, with a null pattern, so its slot
  // still exists.
  Brush brush{kBrushDibPattern, 0, 0, DecodeDib(info, bits, budget_)};
  Emit(CreateBrush{r.U32(8), std::move(brush)});
  return true;
}

bool EmfRecordReader::FontW(const ByteReader& r) {
  constexpr std::size_t kLogFont = 12;
  // The font description starts at 12, after the slot, and only the fields before its face name
  // are required.
  if (!Need(r, kLogFont + kLogFontFaceOffset) || !NeedSlot(r.U32(8))) return false;
  metafile::Font font;
  // The orientation at 12 within the description is not read.
  font.height = r.I32(kLogFont);
  font.width = r.I32(kLogFont + 4);
  font.escapement = r.I32(kLogFont + 8);
  font.weight = r.I32(kLogFont + 16);
  font.italic = r.U8(kLogFont + 20) != 0;
  font.underline = r.U8(kLogFont + 21) != 0;
  font.strike_out = r.U8(kLogFont + 22) != 0;
  font.charset = r.U8(kLogFont + 23);
  const std::size_t face_at = kLogFont + kLogFontFaceOffset;
  // The Need check above keeps this subtraction non-negative. The face takes whatever of its 64
  // bytes the record holds: an 80-byte record gives 40 bytes, 20 UTF-16 units.
  const std::size_t face_bytes = std::min(kLogFontFaceBytes, r.Size() - face_at);
  font.face = DecodeUtf16(r.Slice(face_at, face_bytes)).utf8;
  Emit(CreateFont{r.U32(8), std::move(font)});
  return true;
}

bool EmfRecordReader::TextOut(const ByteReader& r, bool wide) {
  // The fixed part holds the reference point at 36, character count at 44, string offset at 48,
  // options at 52, rectangle at 56 and advance offset at 72.
  constexpr std::size_t kFixedSize = 76;
  if (!Need(r, kFixedSize)) return false;
  const std::uint32_t chars = r.U32(44);
  const std::uint32_t string_at = r.U32(48);
  const std::uint32_t options = r.U32(52);
  const std::uint32_t dx_at = r.U32(72);
  const std::size_t unit = wide ? 2 : 1;
  // The first test bounds chars before it is multiplied. A non-empty string must start after the
  // fixed part.
  if (chars > r.Size() / unit || !r.Has(string_at, chars * unit) ||
      (chars > 0 && string_at < kFixedSize))
    return Fail("the text of a text record lies outside it");
  Text text;
  text.reference = ReadPoint(r, 36);
  text.options = options;
  // The rectangle is kept only when an option asks for it.
  if ((options & (kTextOpaque | kTextClipped)) != 0) text.rect = ReadRect(r, 56);
  const std::span<const std::uint8_t> raw = r.Slice(string_at, chars * unit);
  const DecodedText decoded = wide ? DecodeUtf16(raw) : DecodeWindows1252(raw);
  text.utf8 = decoded.utf8;
  const std::size_t per_unit = (options & kTextPairedAdvances) != 0 ? 2 : 1;
  // Advances are read only when their offset lies past the fixed part and a value, or pair, for
  // every source unit fits in the record.
  if (dx_at != 0 && dx_at >= kFixedSize && r.Has(dx_at, std::size_t{chars} * 4 * per_unit)) {
    std::size_t unit_index = 0;
    // A decoded character may span several source units, whose advances are summed. For a letter
    // followed by a surrogate pair with advances 10, 7 and 7, the result is 10 and 14.
    for (const std::uint8_t units : decoded.source_units) {
      std::int32_t advance = 0;
      for (std::uint8_t u = 0; u < units; ++u, ++unit_index)
        advance += r.I32(dx_at + unit_index * 4 * per_unit);
      text.advances.push_back(advance);
    }
  }
  // A record with no text is kept only when it carries a rectangle.
  if (!text.utf8.empty() || text.rect) Emit(std::move(text));
  return true;
}

bool EmfRecordReader::ClipRectangle(const ByteReader& r, bool exclude) {
  // The rectangle at 8, in logical units.
  if (!Need(r, 24)) return false;
  Emit(ClipRect{exclude, ReadRect(r, 8)});
  return true;
}

bool EmfRecordReader::ClipRegionRects(const ByteReader& r) {
  constexpr std::size_t kRegionAt = 16;
  constexpr std::size_t kRegionHeaderSize = 32;
  // Region byte count at 8, mode at 12, region data from 16.
  if (!Need(r, 16)) return false;
  const std::uint32_t region_bytes = r.U32(8);
  ClipRegion region{r.I32(12), {}};
  if (region_bytes == 0) {
    Emit(std::move(region));  // with the copy mode: no clipping any more
    return true;
  }
  // The region is a 32-byte header holding the rectangle count at its offset 8, followed by
  // 16-byte rectangles; 64 region bytes allow at most 2.
  if (!r.Has(kRegionAt, region_bytes) || region_bytes < kRegionHeaderSize)
    return Fail("a clip region runs past its record");
  const std::uint32_t count = r.U32(kRegionAt + 8);
  if (count > (region_bytes - kRegionHeaderSize) / 16)
    return Fail("a clip region has more rectangles than bytes");
  for (std::uint32_t i = 0; i < count; ++i)
    region.rects.push_back(ReadRect(r, kRegionAt + kRegionHeaderSize + std::size_t{i} * 16));
  Emit(std::move(region));
  return true;
}

bool EmfRecordReader::Path(const ByteReader& r, PathStep step) {
  // Only selecting the path as a clip carries a field, the region mode at 8.
  std::int32_t mode = 0;
  if (step == PathStep::kSelectClip) {
    if (!Need(r, 12)) return false;
    mode = r.I32(8);
  }
  Emit(PathCommand{step, mode});
  return true;
}

// Reads the offBmi, cbBmi, offBits, cbBits quadruple at `off_at`; both blocks must lie inside
// the record. Empty spans mean no bitmap.
bool EmfRecordReader::Bits(const ByteReader& r, std::size_t off_at,
                           std::span<const std::uint8_t>& info,
                           std::span<const std::uint8_t>& bits) {
  // An info size of 0 returns early with both spans left empty and the bits fields unchecked.
  const std::uint32_t info_at = r.U32(off_at), info_size = r.U32(off_at + 4);
  const std::uint32_t bits_at = r.U32(off_at + 8), bits_size = r.U32(off_at + 12);
  if (info_size == 0) return true;
  if (!r.Has(info_at, info_size) || !r.Has(bits_at, bits_size))
    return Fail("a bitmap lies outside its record");
  info = r.Slice(info_at, info_size);
  bits = r.Slice(bits_at, bits_size);
  return true;
}

bool EmfRecordReader::BitBlt(const ByteReader& r, bool stretch) {
  // Destination corner and size at 24 to 36, raster operation at 40, source corner at 44 and 48,
  // bitmap offsets at 84. Stretching adds the source size at 100 and 104. Bytes 52 to 84 are not
  // read.
  if (!Need(r, stretch ? 108 : 100)) return false;
  std::span<const std::uint8_t> info, bits;
  if (!Bits(r, 84, info, bits)) return false;
  const std::int32_t x = r.I32(24), y = r.I32(28), width = r.I32(32), height = r.I32(36);
  const std::int32_t source_x = r.I32(44), source_y = r.I32(48);
  // Without stretching, the source takes the destination's size.
  const std::int32_t source_width = stretch ? r.I32(100) : width;
  const std::int32_t source_height = stretch ? r.I32(104) : height;
  Blit blit;
  blit.destination = CornerAndSize(x, y, width, height);
  // The source corner is used as given, without DibSourceToTopDown.
  blit.source = CornerAndSize(source_x, source_y, source_width, source_height);
  blit.rop = r.U32(40);
  // A record without a bitmap is still emitted with no image, for pattern and constant operations.
  if (!info.empty()) {
    blit.image = DecodeDib(info, bits, budget_);
    if (!blit.image) return true;  // an unreadable bitmap is left out
  }
  Emit(std::move(blit));
  return true;
}

bool EmfRecordReader::StretchDiBits(const ByteReader& r) {
  if (!Need(r, 80)) return false;
  const std::int32_t x = r.I32(24), y = r.I32(28);
  // Destination corner at 24 and 28, source size at 40 and 44, raster operation at 68, destination
  // size at 72 and 76.
  return DibBlit(r, CornerAndSize(x, y, r.I32(72), r.I32(76)), r.I32(40), r.I32(44), r.U32(68));
}

bool EmfRecordReader::SetDiBitsToDevice(const ByteReader& r) {
  if (!Need(r, 76)) return false;
  // The source size at 40 and 44 also sizes the destination, and the transfer always copies.
  const std::int32_t x = r.I32(24), y = r.I32(28), width = r.I32(40), height = r.I32(44);
  return DibBlit(r, CornerAndSize(x, y, width, height), width, height, kRopSourceCopy);
}

// Both records keep the picture's header and bits from offset 48 and the source corner at 32.
bool EmfRecordReader::DibBlit(const ByteReader& r, Rect destination, std::int32_t sourceWidth,
                              std::int32_t sourceHeight, std::uint32_t rop) {
  std::span<const std::uint8_t> info, bits;
  if (!Bits(r, 48, info, bits)) return false;
  // Unlike BitBlt, a record with no bitmap emits nothing.
  if (info.empty()) return true;
  Blit blit;
  blit.image = DecodeDib(info, bits, budget_);
  if (!blit.image) return true;  // an unreadable bitmap is left out
  blit.destination = destination;
  // The source corner at 32 and 36 is in DIB coordinates and becomes top-down rows of the decoded
  // image.
  blit.source =
      DibSourceToTopDown(info, *blit.image, r.I32(32), r.I32(36), sourceWidth, sourceHeight);
  blit.rop = rop;
  Emit(std::move(blit));
  return true;
}

// A result with no metafile, carrying the reason.
MetafileParseResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// Checks the header record and fills the picture's size and playback geometry.
std::optional<std::string> ReadHeader(const ByteReader& file, std::size_t header_size,
                                      Metafile& metafile) {
  // The header is read through a view cut to its own size, so fields past a shorter header read as
  // 0.
  const ByteReader h(file.Slice(0, header_size));
  // The description is UTF-16, two bytes a character. When present, it must start after the
  // 88-byte fixed part and lie inside the header.
  const std::uint32_t description_chars = h.U32(60);
  const std::uint32_t description_at = h.U32(64);
  if (description_chars != 0 && (description_at < kHeaderMinSize ||
                                 !h.Has(description_at, std::size_t{description_chars} * 2)))
    return "the description lies outside the header";
  // The handle count is a 16-bit field at 56 and sizes the object table; NeedSlot later refuses
  // slots at or past it.
  const std::uint32_t handles = h.U16(56);
  if (handles == 0) return "the header announces no object table";
  metafile.object_slots = handles;

  const Rect frame = ReadRect(h, 24);
  // Differences are taken in 64 bits, so an extreme frame cannot overflow.
  const std::int64_t frame_width = std::int64_t{frame.right} - frame.left;
  const std::int64_t frame_height = std::int64_t{frame.bottom} - frame.top;
  metafile.width = PixelsAt96Dpi(frame_width, kHundredthsMmPerInch);
  metafile.height = PixelsAt96Dpi(frame_height, kHundredthsMmPerInch);
  // A picture with either side 0 gets both sides 0.
  if (metafile.width == 0 || metafile.height == 0) metafile.width = metafile.height = 0;
  if (metafile.width > kMaxMetafilePictureSide || metafile.height > kMaxMetafilePictureSide)
    return "the picture is too large";

  // Reference-device pixels per millimetre, from micrometres when the header has them.
  const double device_x = h.I32(72), device_y = h.I32(76);
  double mm_x = h.I32(80), mm_y = h.I32(84);
  // When the longer header has both micrometre sizes positive, they replace the millimetre sizes:
  // 1000000 becomes 1000 mm.
  if (header_size >= kHeaderWithMicrometersSize && h.I32(100) > 0 && h.I32(104) > 0) {
    mm_x = h.I32(100) / 1000.0;
    mm_y = h.I32(104) / 1000.0;
  }
  // When any of the four values is not positive, the scale keeps what the Metafile already holds.
  // A device 1920 pixels and 508 mm wide gives about 3.78 pixels per millimetre.
  if (device_x > 0 && device_y > 0 && mm_x > 0 && mm_y > 0) {
    metafile.device_pixels_per_mm_x = device_x / mm_x;
    metafile.device_pixels_per_mm_y = device_y / mm_y;
  }
  // The frame is turned from hundredths of a millimetre into reference-device pixels: a left of
  // 2540 is 25.4 mm, about 96 pixels at that scale.
  metafile.frame_left = frame.left / 100.0 * metafile.device_pixels_per_mm_x;
  metafile.frame_right = frame.right / 100.0 * metafile.device_pixels_per_mm_x;
  metafile.frame_top = frame.top / 100.0 * metafile.device_pixels_per_mm_y;
  metafile.frame_bottom = frame.bottom / 100.0 * metafile.device_pixels_per_mm_y;
  return std::nullopt;
}

}  // namespace

bool LooksLikeEmf(std::span<const std::uint8_t> file) {
  const ByteReader r(file);
  // Needs 44 bytes: the first record must be a header and carry the signature at 40.
  return r.Has(0, 44) && r.U32(0) == kHeaderRecord && r.U32(40) == kEmfSignature;
}

MetafileParseResult ParseEmf(std::span<const std::uint8_t> file) {
  const ByteReader r(file);
  // The header record's size at 4 must cover the fixed part, be a multiple of four and lie in the
  // file.
  const std::uint32_t header_size = r.U32(4);
  if (header_size < kHeaderMinSize || header_size % 4 != 0 || !r.Has(0, header_size))
    return Refuse("the header record has a wrong size");
  Metafile metafile;
  metafile.format = MetafileFormat::kEmf;
  if (auto error = ReadHeader(r, header_size, metafile)) return Refuse(*error);
  // The slot limit is checked after ReadHeader has taken the count from the file.
  if (metafile.object_slots > kMaxMetafileObjectSlots)
    return Refuse("the header announces too many objects");

  // One budget for every bitmap of the file.
  BitmapBudget budget{kMaxMetafileBitmapPixels};
  EmfRecordReader reader(metafile, budget);
  std::size_t at = header_size;
  // The header is record 1, so the counter starts there and the header counts toward the limit.
  for (std::size_t records = 1;; ++records) {
    if (records >= kMaxMetafileRecords) {
      // A damaged file is not refused: the commands read so far are kept, and damage says why
      // reading stopped.
      metafile.damage = "too many records";
      break;
    }
    if (!r.Has(at, kRecordHeaderSize)) {
      metafile.damage = "the file ends before its end-of-file record";
      break;
    }
    const std::uint32_t type = r.U32(at);
    const std::uint32_t size = r.U32(at + 4);
    // A size of at least 8 also guarantees that at moves forward each time.
    if (size < kRecordHeaderSize || size % 4 != 0 || !r.Has(at, size)) {
      metafile.damage = "record " + std::to_string(records) + " has a wrong size";
      break;
    }
    // The end-of-file record ends the reading without being handed to the reader.
    if (type == kEof) break;
    // Each record is read through a view of its own bytes, so a handler reading past its record
    // gets zeros rather than the next record.
    if (!reader.Read(type, ByteReader(r.Slice(at, size)))) {
      metafile.damage = "record " + std::to_string(records) + ": " + reader.Error();
      break;
    }
    at += size;
  }
  // A metafile, damaged or not, with an empty error.
  return {std::move(metafile), {}};
}

}  // namespace quelda::metafile
