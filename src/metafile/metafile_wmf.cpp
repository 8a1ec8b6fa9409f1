// Old-style metafiles: an optional placeable header (bounding box and units per inch), the
// metafile header, then records whose size counts 16-bit words. Most records store their
// parameters last to first, so y comes before x and bottom-right before top-left.
#include <string>
#include <utility>

#include "metafile/metafile_bytes.h"
#include "metafile/metafile_dib.h"
#include "metafile/metafile_formats.h"
#include "metafile/metafile_text.h"

namespace quelda::metafile {

namespace {

// A file whose first 32-bit value equals this carries the placeable header.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// ReadPlaceable reads the box from bytes 6 to 13 and the units per inch from bytes 14 and 15; the
// remaining bytes are not examined.
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint16_t kHeaderWords = 9;
// The size counts 16-bit words including these 6 bytes, so a record of size 3 has no parameters.
constexpr std::size_t kRecordHeaderSize = 6;  // size in words (32 bits), function (16 bits)
constexpr std::uint16_t kFaceNameBytes = 32;

// Function numbers not listed here reach the default case of Read and are skipped.
enum WmfRecord : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRealizePalette = 0x0035,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

// The parameters of one record, addressed by 16-bit word.
class Params {
 public:
  explicit Params(std::span<const std::uint8_t> bytes) : r_(bytes) {}
  std::size_t Words() const { return r_.Size() / 2; }
  std::int16_t Word(std::size_t i) const { return r_.I16(2 * i); }
  std::uint16_t Unsigned(std::size_t i) const { return r_.U16(2 * i); }
  std::uint32_t Dword(std::size_t i) const { return r_.U32(2 * i); }
  ColorRef Color(std::size_t i) const { return static_cast<ColorRef>(Dword(i) & 0xFFFFFF); }
  // Reversed y, x pair at word i.
  Point YX(std::size_t i) const { return {Word(i + 1), Word(i)}; }
  // Reversed bottom, right, top, left at word i.
  Rect BottomRightTopLeft(std::size_t i) const {
    return {Word(i + 3), Word(i + 2), Word(i + 1), Word(i)};
  }
  std::span<const std::uint8_t> BytesFrom(std::size_t word, std::size_t count) const {
    return r_.Slice(2 * word, count);
  }
  std::span<const std::uint8_t> Rest(std::size_t word) const {
    return 2 * word <= r_.Size() ? r_.Bytes().subspan(2 * word) : std::span<const std::uint8_t>();
  }

 private:
  ByteReader r_;
};

// Turns one record at a time into Commands appended to the given Metafile and tracks which object
// slots are taken. Read returns false, with the reason in Error, when a record is too short or
// names a slot outside the table. The slot table is sized from metafile.object_slots at
// construction, so that count must be set first. One BitmapBudget serves every bitmap the records
// decode.
class WmfRecordReader {
 public:
  WmfRecordReader(Metafile& metafile, BitmapBudget& budget)
      : out_(metafile), budget_(budget), used_(metafile.object_slots, false) {}

  bool Read(std::uint16_t function, const Params& p);
  const std::string& Error() const { return error_; }

 private:
  // Always false, so checks can be written as condition || Fail(...) and returned directly.
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  bool Need(const Params& p, std::size_t words) {
    return p.Words() >= words ||
           Fail("a record of function " + std::to_string(function_) + " is too short");
  }
  void Emit(Command command) { out_.commands.push_back(std::move(command)); }
  // Objects take the lowest free slot of the table, as playback assigns them.
  bool TakeSlot(std::uint32_t& slot);

  bool State(const Params& p, StateKind kind);
  bool Mapping(const Params& p, MappingKind kind);
  bool Scale(const Params& p, bool viewport);
  bool Box(const Params& p, ShapeKind kind);
  bool Points(const Params& p, PolyKind kind);
  bool PolyPolygon(const Params& p);
  bool Object(const Params& p, bool select);
  bool Pen(const Params& p);
  bool SolidBrush(const Params& p);
  bool PatternBrush(const Params& p);
  bool FontIndirect(const Params& p);
  bool OtherObject();
  bool TextOut(const Params& p);
  bool ExtTextOut(const Params& p);
  bool PatBlt(const Params& p);
  bool DibBlt(const Params& p, bool stretch);
  bool StretchDib(const Params& p);
  bool SetDibToDev(const Params& p);

  Metafile& out_;
  BitmapBudget& budget_;
  // True for each taken slot; creation records set the lowest free one and DeleteObject clears it.
  std::vector<bool> used_;
  std::uint16_t function_ = 0;
  std::string error_;
};

bool WmfRecordReader::Read(std::uint16_t function, const Params& p) {
  function_ = function;
  switch (function) {
    case kSaveDc:
      Emit(SaveDc{});
      return true;
    case kRestoreDc:
      if (!Need(p, 1)) return false;
      Emit(RestoreDc{p.Word(0)});
      return true;
    case kSetBkMode:
      return State(p, StateKind::kBackgroundMode);
    case kSetMapMode:
      return State(p, StateKind::kMapMode);
    case kSetPolyFillMode:
      return State(p, StateKind::kPolyFillMode);
    case kSetTextAlign:
      if (!Need(p, 1)) return false;
      Emit(SetState{StateKind::kTextAlign, p.Unsigned(0)});
      return true;
    case kSetBkColor:
    case kSetTextColor:
      if (!Need(p, 2)) return false;
      Emit(SetState{function == kSetBkColor ? StateKind::kBackgroundColor : StateKind::kTextColor,
                    p.Color(0)});
      return true;
    case kSetWindowOrg:
      return Mapping(p, MappingKind::kWindowOrg);
    case kSetWindowExt:
      return Mapping(p, MappingKind::kWindowExt);
    case kSetViewportOrg:
      return Mapping(p, MappingKind::kViewportOrg);
    case kSetViewportExt:
      return Mapping(p, MappingKind::kViewportExt);
    case kOffsetWindowOrg:
      return Mapping(p, MappingKind::kOffsetWindowOrg);
    case kOffsetViewportOrg:
      return Mapping(p, MappingKind::kOffsetViewportOrg);
    case kScaleWindowExt:
      return Scale(p, false);
    case kScaleViewportExt:
      return Scale(p, true);
    case kLineTo:
    case kMoveTo:
      if (!Need(p, 2)) return false;
      if (function == kLineTo)
        Emit(LineTo{p.YX(0)});
      else
        Emit(MoveTo{p.YX(0)});
      return true;
    case kExcludeClipRect:
    case kIntersectClipRect:
      if (!Need(p, 4)) return false;
      // True means exclude; the rectangle is stored bottom, right, top, left.
      Emit(ClipRect{function == kExcludeClipRect, p.BottomRightTopLeft(0)});
      return true;
    case kEllipse:
      return Box(p, ShapeKind::kEllipse);
    case kRectangle:
      return Box(p, ShapeKind::kRectangle);
    case kRoundRect:
      return Box(p, ShapeKind::kRoundRect);
    case kArc:
      return Box(p, ShapeKind::kArc);
    case kPie:
      return Box(p, ShapeKind::kPie);
    case kChord:
      return Box(p, ShapeKind::kChord);
    case kSetPixel:
      if (!Need(p, 4)) return false;
      // The colour comes first, in words 0 and 1, then the point.
      Emit(SetPixel{p.YX(2), p.Color(0)});
      return true;
    case kPolygon:
      return Points(p, PolyKind::kPolygon);
    case kPolyline:
      return Points(p, PolyKind::kPolyline);
    case kPolyPolygon:
      return PolyPolygon(p);
    case kSelectObject:
      return Object(p, true);
    case kDeleteObject:
      return Object(p, false);
    case kCreatePenIndirect:
      return Pen(p);
    case kCreateBrushIndirect:
      return SolidBrush(p);
    case kDibCreatePatternBrush:
      return PatternBrush(p);
    case kCreateFontIndirect:
      return FontIndirect(p);
    // These are not drawn but still take a slot; otherwise every later object would land one slot
    // lower than the file's select and delete records expect.
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion:
      return OtherObject();
    case kTextOut:
      return TextOut(p);
    case kExtTextOut:
      return ExtTextOut(p);
    case kPatBlt:
      return PatBlt(p);
    case kDibBitBlt:
      return DibBlt(p, false);
    case kDibStretchBlt:
      return DibBlt(p, true);
    case kStretchDib:
      return StretchDib(p);
    case kSetDibToDev:
      return SetDibToDev(p);
    default:
      return true;  // escapes, palettes, regions and other records we do not draw
  }
}

// With slots 0 and 1 taken and slot 0 then deleted, the next object gets slot 0. A header
// declaring no slots makes any creation record end the reading.
bool WmfRecordReader::TakeSlot(std::uint32_t& slot) {
  for (std::size_t i = 0; i < used_.size(); ++i) {
    if (!used_[i]) {
      used_[i] = true;
      slot = static_cast<std::uint32_t>(i);
      return true;
    }
  }
  return Fail("the object table is full");
}

bool WmfRecordReader::State(const Params& p, StateKind kind) {
  if (!Need(p, 1)) return false;
  Emit(SetState{kind, p.Word(0)});
  return true;
}

bool WmfRecordReader::Mapping(const Params& p, MappingKind kind) {
  if (!Need(p, 2)) return false;
  Emit(SetMapping{kind, p.YX(0)});
  return true;
}

bool WmfRecordReader::Scale(const Params& p, bool viewport) {
  if (!Need(p, 4)) return false;
  // The words are passed in reverse of their storage order, the word stored last first.
  Emit(ScaleExtent{viewport, p.Word(3), p.Word(2), p.Word(1), p.Word(0)});
  return true;
}

bool WmfRecordReader::Box(const Params& p, ShapeKind kind) {
  // A rectangle or ellipse holds only the box; a round rectangle puts the corner height and width
  // before it, so the box is at word 2; an arc, pie or chord puts the end and start points before
  // it, so the box is at word 4 and the record needs 8 words.
  const bool radial = kind != ShapeKind::kRectangle && kind != ShapeKind::kEllipse;
  const bool round = kind == ShapeKind::kRoundRect;
  const std::size_t box_at = round ? 2 : (radial ? 4 : 0);
  if (!Need(p, box_at + 4)) return false;
  Shape shape{kind, p.BottomRightTopLeft(box_at), {}, {}};
  if (round) {
    shape.first = p.YX(0);  // height, width
  } else if (radial) {
    shape.first = p.YX(2);   // start
    shape.second = p.YX(0);  // end
  }
  Emit(shape);
  return true;
}

bool WmfRecordReader::Points(const Params& p, PolyKind kind) {
  if (!Need(p, 1)) return false;
  // Points here are stored x before y, so they are read directly rather than through YX. A count
  // of 3 needs 7 words.
  const std::size_t count = p.Unsigned(0);
  if (!Need(p, 1 + 2 * count)) return false;
  Poly poly{kind, {}};
  poly.points.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    poly.points.push_back({p.Word(1 + 2 * i), p.Word(2 + 2 * i)});
  Emit(std::move(poly));
  return true;
}

bool WmfRecordReader::PolyPolygon(const Params& p) {
  if (!Need(p, 1)) return false;
  // The part count comes first, then each part's point count, then all points in one run. Parts of
  // 3 and 4 points start at word 3 and need words up to 9 and then up to 17.
  const std::size_t parts = p.Unsigned(0);
  if (!Need(p, 1 + parts)) return false;
  std::size_t at = 1 + parts;
  PolyPoly poly{true, {}};
  for (std::size_t i = 0; i < parts; ++i) {
    const std::size_t count = p.Unsigned(1 + i);
    // Each count is checked against the record before reserving, so a large 16-bit count cannot
    // allocate beyond what the record holds.
    if (!Need(p, at + 2 * count)) return false;
    std::vector<Point> part;
    part.reserve(count);
    for (std::size_t k = 0; k < count; ++k, at += 2) part.push_back({p.Word(at), p.Word(at + 1)});
    poly.parts.push_back(std::move(part));
  }
  Emit(std::move(poly));
  return true;
}

bool WmfRecordReader::Object(const Params& p, bool select) {
  if (!Need(p, 1)) return false;
  const std::uint32_t slot = p.Unsigned(0);
  // Select only checks the range; selecting a free slot is passed on as it is.
  if (slot >= used_.size())
    return Fail("object slot " + std::to_string(slot) + " is outside the table");
  if (select) {
    Emit(SelectObject{slot});
  } else {
    used_[slot] = false;
    Emit(DeleteObject{slot});
  }
  return true;
}

bool WmfRecordReader::Pen(const Params& p) {
  std::uint32_t slot = 0;
  if (!Need(p, 5) || !TakeSlot(slot)) return false;
  // Style in word 0, width in word 1, colour in words 3 and 4; word 2 is not read.
  Emit(CreatePen{slot, metafile::Pen{p.Unsigned(0), p.Word(1), p.Color(3)}});
  return true;
}

bool WmfRecordReader::SolidBrush(const Params& p) {
  std::uint32_t slot = 0;
  if (!Need(p, 4) || !TakeSlot(slot)) return false;
  // Style in word 0, colour in words 1 and 2, hatch in word 3.
  Emit(CreateBrush{slot, Brush{p.Unsigned(0), p.Color(1), p.Unsigned(3), nullptr}});
  return true;
}

bool WmfRecordReader::PatternBrush(const Params& p) {
  std::uint32_t slot = 0;
  if (!Need(p, 2) || !TakeSlot(slot)) return false;
  // The bitmap starts at word 2; the brush is created whatever DecodePackedDib returns, so the
  // slot stays taken.
  Emit(CreateBrush{slot, Brush{kBrushDibPattern, 0, 0, DecodePackedDib(p.Rest(2), budget_)}});
  return true;
}

bool WmfRecordReader::FontIndirect(const Params& p) {
  std::uint32_t slot = 0;
  // Nine words cover the 18 fixed bytes, so the byte reads at offsets 10 to 13 stay inside the
  // record; word 3 is not read.
  if (!Need(p, 9) || !TakeSlot(slot)) return false;
  const ByteReader bytes(p.Rest(0));
  metafile::Font font;
  font.height = p.Word(0);
  font.width = p.Word(1);
  font.escapement = p.Word(2);
  font.weight = p.Word(4);
  font.italic = bytes.U8(10) != 0;
  font.underline = bytes.U8(11) != 0;
  font.strike_out = bytes.U8(12) != 0;
  font.charset = bytes.U8(13);
  // The face name starts at byte 18 and ends at 32 bytes or at the first NUL.
  const std::span<const std::uint8_t> face = p.Rest(9);
  font.face =
      DecodeWindows1252(face.first(std::min<std::size_t>(face.size(), kFaceNameBytes))).utf8;
  Emit(CreateFont{slot, std::move(font)});
  return true;
}

bool WmfRecordReader::OtherObject() {
  std::uint32_t slot = 0;
  if (!TakeSlot(slot)) return false;
  Emit(CreateOtherObject{slot});
  return true;
}

bool WmfRecordReader::TextOut(const Params& p) {
  if (!Need(p, 1)) return false;
  const std::size_t length = p.Unsigned(0);
  // The string is padded to whole words: length 5 takes 3, so y and x are words 4 and 5 and the
  // record needs 6 words. Text that decodes to nothing emits no command.
  const std::size_t string_words = (length + 1) / 2;
  if (!Need(p, 1 + string_words + 2)) return false;
  Text text;
  text.reference = p.YX(1 + string_words);
  text.utf8 = DecodeWindows1252(p.BytesFrom(1, length)).utf8;
  if (!text.utf8.empty()) Emit(std::move(text));
  return true;
}

bool WmfRecordReader::ExtTextOut(const Params& p) {
  if (!Need(p, 4)) return false;
  Text text;
  // Layout: y and x, byte length, options, an optional rectangle stored left, top, right, bottom
  // in order, the padded string, then optional advances.
  text.reference = p.YX(0);
  const std::size_t length = p.Unsigned(2);
  text.options = p.Unsigned(3);
  std::size_t at = 4;
  if ((text.options & (kTextOpaque | kTextClipped)) != 0) {
    if (!Need(p, at + 4)) return false;
    text.rect = Rect{p.Word(at), p.Word(at + 1), p.Word(at + 2), p.Word(at + 3)};
    at += 4;
  }
  const std::size_t string_words = (length + 1) / 2;
  if (!Need(p, at + string_words)) return false;
  const DecodedText decoded = DecodeWindows1252(p.BytesFrom(at, length));
  text.utf8 = decoded.utf8;
  at += string_words;
  // Advances are kept only if all of them, one word per byte of length, are present, and one is
  // taken per decoded character; Windows-1252 uses one byte per character, so they line up. Length
  // 3 without a rectangle needs 9 words.
  if (p.Words() >= at + length) {
    for (std::size_t i = 0; i < decoded.source_units.size(); ++i)
      text.advances.push_back(p.Word(at + i));
  }
  // An opaque or clipped rectangle is emitted even without text.
  if (!text.utf8.empty() || text.rect) Emit(std::move(text));
  return true;
}

bool WmfRecordReader::PatBlt(const Params& p) {
  // Raster operation in words 0 and 1, height and width in words 2 and 3, y and x in words 4 and
  // 5; the blit has no image.
  if (!Need(p, 6)) return false;
  const Point at = p.YX(4);
  const Point size = p.YX(2);
  Blit blit;
  blit.destination = {at.x, at.y, at.x + size.x, at.y + size.y};
  blit.rop = p.Dword(0);
  Emit(std::move(blit));
  return true;
}

// DIBBITBLT and DIBSTRETCHBLT exist with and without a bitmap; the bitmap-less form has one
// reserved word more among its fixed parameters and nothing after them.
bool WmfRecordReader::DibBlt(const Params& p, bool stretch) {
  const std::size_t fixed = stretch ? 10 : 8;
  if (!Need(p, fixed)) return false;
  // More words than the fixed ones plus the reserved word means a bitmap follows the fixed words.
  const bool has_bitmap = p.Words() > fixed + 1;
  const std::size_t skip = has_bitmap ? 0 : 1;  // the reserved word after the source origin
  const std::size_t source_at = stretch ? 4 : 2;
  const Point source = p.YX(source_at);
  // For a plain blit with a bitmap the source is at words 2 and 3, the size at 4 and 5 and the
  // destination at 6 and 7; without a bitmap the last two move one word on. A plain blit takes its
  // source size from the destination.
  const Point dest_size = p.YX(source_at + 2 + skip);
  const Point dest = p.YX(source_at + 4 + skip);
  const Point source_size = stretch ? p.YX(2) : dest_size;
  Blit blit;
  blit.rop = p.Dword(0);
  blit.destination = {dest.x, dest.y, dest.x + dest_size.x, dest.y + dest_size.y};
  blit.source = {source.x, source.y, source.x + source_size.x, source.y + source_size.y};
  // A bitmap-less blit is emitted without an image.
  if (has_bitmap) {
    blit.image = DecodePackedDib(p.Rest(fixed), budget_);
    if (!blit.image) return true;  // an unreadable bitmap is left out
  }
  Emit(std::move(blit));
  return true;
}

bool WmfRecordReader::StretchDib(const Params& p) {
  // Raster operation in words 0 and 1, word 2 not read, then source size, source, destination size
  // and destination at words 3, 5, 7 and 9, then the bitmap.
  if (!Need(p, 11)) return false;
  const std::span<const std::uint8_t> dib = p.Rest(11);
  Blit blit;
  blit.image = DecodePackedDib(dib, budget_);
  if (!blit.image) return true;
  blit.rop = p.Dword(0);
  const Point source_size = p.YX(3), source = p.YX(5);
  const Point dest_size = p.YX(7), dest = p.YX(9);
  blit.destination = {dest.x, dest.y, dest.x + dest_size.x, dest.y + dest_size.y};
  // The stored source rectangle is passed through DibSourceToTopDown together with the bitmap
  // rather than used as given.
  blit.source =
      DibSourceToTopDown(dib, *blit.image, source.x, source.y, source_size.x, source_size.y);
  Emit(std::move(blit));
  return true;
}

bool WmfRecordReader::SetDibToDev(const Params& p) {
  // Words 0 to 2 are not read; the source is at word 3, the size at 5, the destination at 7 and
  // the bitmap from 9. One size serves both rectangles, and no raster operation is read, so
  // blit.rop keeps its initial value.
  if (!Need(p, 9)) return false;
  const std::span<const std::uint8_t> dib = p.Rest(9);
  Blit blit;
  blit.image = DecodePackedDib(dib, budget_);
  if (!blit.image) return true;
  const Point source = p.YX(3), size = p.YX(5), dest = p.YX(7);
  blit.destination = {dest.x, dest.y, dest.x + size.x, dest.y + size.y};
  blit.source = DibSourceToTopDown(dib, *blit.image, source.x, source.y, size.x, size.y);
  Emit(std::move(blit));
  return true;
}

MetafileParseResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// Only the key is checked; ParseWmf then requires the whole 22 bytes, so a cut-short placeable
// file is recognised and then refused.
bool IsPlaceable(const ByteReader& r) { return r.Has(0, 4) && r.U32(0) == kPlaceableKey; }

bool IsMetafileHeader(const ByteReader& r, std::size_t at) {
  if (!r.Has(at, kHeaderSize)) return false;
  const std::uint16_t type = r.U16(at), words = r.U16(at + 2), version = r.U16(at + 4);
  return (type == 1 || type == 2) && words == kHeaderWords &&
         (version == 0x0100 || version == 0x0300);
}

// The placeable header's bounding box sets the size and the device space of playback.
std::optional<std::string> ReadPlaceable(const ByteReader& r, Metafile& metafile) {
  // The box is stored left, top, right, bottom. Only an oversized picture yields an error; no
  // units or an empty box yield nullopt with a 0 by 0 picture.
  const Rect box{r.I16(6), r.I16(8), r.I16(10), r.I16(12)};
  const double per_inch = r.U16(14);
  if (per_inch == 0) return std::nullopt;  // no units: a metafile without a size
  // A box 1440 by 720 at 1440 units per inch gives 96 by 48 pixels.
  metafile.width = PixelsAt96Dpi(std::int64_t{box.right} - box.left, per_inch);
  metafile.height = PixelsAt96Dpi(std::int64_t{box.bottom} - box.top, per_inch);
  if (metafile.width == 0 || metafile.height == 0) {
    metafile.width = metafile.height = 0;
    return std::nullopt;
  }
  // PixelsAt96Dpi returns the limit plus one for anything larger, so this also catches sides too
  // big for an int.
  if (metafile.width > kMaxMetafilePictureSide || metafile.height > kMaxMetafilePictureSide)
    return "the picture is too large";
  metafile.frame_left = box.left;
  metafile.frame_top = box.top;
  metafile.frame_right = box.right;
  metafile.frame_bottom = box.bottom;
  // Device units are the file's own: at 1440 per inch, about 56.7 per millimetre.
  metafile.device_pixels_per_mm_x = metafile.device_pixels_per_mm_y = per_inch / 25.4;
  metafile.initial_map_mode = 8;  // anisotropic
  metafile.initial_origin = {box.left, box.top};
  metafile.initial_extent = {box.right - box.left, box.bottom - box.top};
  metafile.viewport_is_fixed = true;
  return std::nullopt;
}

}  // namespace

bool LooksLikeWmf(std::span<const std::uint8_t> file) {
  const ByteReader r(file);
  return IsPlaceable(r) || IsMetafileHeader(r, 0);
}

MetafileParseResult ParseWmf(std::span<const std::uint8_t> file) {
  const ByteReader r(file);
  Metafile metafile;
  metafile.format = MetafileFormat::kWmf;
  std::size_t at = 0;
  if (IsPlaceable(r)) {
    if (!r.Has(0, kPlaceableHeaderSize)) return Refuse("the placeable header is cut short");
    if (auto error = ReadPlaceable(r, metafile)) return Refuse(*error);
    at = kPlaceableHeaderSize;
  }
  if (!IsMetafileHeader(r, at)) return Refuse("the metafile header is missing or damaged");
  // The object count is the field at offset 10 of the header.
  metafile.object_slots = r.U16(at + 10);
  at += kHeaderSize;

  // One budget covers the whole file, so many small run-length bitmaps cannot add up past the
  // limit.
  BitmapBudget budget{kMaxMetafileBitmapPixels};
  WmfRecordReader reader(metafile, budget);
  // Past the headers the file is never refused; every exit keeps the commands read so far.
  for (std::size_t records = 0;; ++records) {
    if (records >= kMaxMetafileRecords) {
      metafile.damage = "too many records";
      break;
    }
    if (!r.Has(at, kRecordHeaderSize)) {
      metafile.damage = "the file ends before its end-of-file record";
      break;
    }
    const std::uint64_t size = std::uint64_t{r.U32(at)} * 2;
    const std::uint16_t function = r.U16(at + 4);
    // A size below the record header is refused; a size of 0 would read the same record again on
    // every turn until the record cap. The end-of-file record is checked too.
    if (size < kRecordHeaderSize || !r.Has(at, size)) {
      metafile.damage = "record " + std::to_string(records + 1) + " has a wrong size";
      break;
    }
    if (function == kEof) break;
    const Params params(r.Slice(at + kRecordHeaderSize, size - kRecordHeaderSize));
    if (!reader.Read(function, params)) {
      metafile.damage = "record " + std::to_string(records + 1) + ": " + reader.Error();
      break;
    }
    at += size;
  }
  // Success even when damage is set.
  return {std::move(metafile), {}};
}

}  // namespace quelda::metafile
