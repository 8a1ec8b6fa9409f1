// The card file: one binary format for card files, banner files, templates and the card
// descriptions sent to the service server. A flat sequence of 32-bit little-endian integers and
// length-prefixed byte strings, framed by magic numbers.
#include <cstring>
#include <span>
#include <string_view>

#include "base/byte_order.h"
#include "codecs/bmp_codec.h"
#include "codecs/bmp_layout.h"
#include "document/card_document.h"
#include "document/card_limits.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "platform/file_io.h"

namespace quelda {

namespace {

// Document writes everything; template skips personal items and blanks the texts of information
// lines; upload writes every object without its picture.
enum class Variant { kDocument, kTemplate, kUpload };

// Collects the file in memory; a save writes it with one write.
class ByteWriter {
 public:
  // Reserving the estimate up front lets a typical card be collected without reallocating; an
  // estimate that is too small only costs extra growth.
  explicit ByteWriter(std::size_t expected) { bytes_.reserve(expected); }

  void Int(std::int32_t value) { AppendI32(bytes_, value); }
  void Flag(bool value) { Int(value ? 1 : 0); }
  // The byte length as a 32-bit integer, then the raw bytes with no terminator, the form
  // ByteReader::String reads back.
  void String(std::string_view text) {
    Int(static_cast<std::int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  void Bytes(const std::vector<std::uint8_t>& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Ids from 1 through the background picture's id, inclusive; their texts are blanked for templates
// both when writing and when reading.
bool IsInformationLine(std::int32_t id) { return id >= 1 && id <= object_id::kBackgroundPicture; }

// A presence flag, then the fields in exactly the order ReadFont reads them, with the face name
// last.
void WriteFont(ByteWriter& out, const std::optional<Font>& font) {
  out.Flag(font.has_value());
  if (!font) return;
  out.Int(font->charset);
  out.Int(font->colour);
  out.Int(font->height);
  out.Int(static_cast<std::int32_t>(font->pitch));
  out.Int(font->pixelsPerInch);
  out.Int(font->Size());
  out.Flag(font->bold);
  out.Flag(font->italic);
  out.Flag(font->underline);
  out.Flag(font->strikeOut);
  out.String(font->face);
}

void WriteBrush(ByteWriter& out, const std::optional<Brush>& brush) {
  out.Flag(brush.has_value());
  if (!brush) return;
  out.Int(brush->colour);
  out.Int(static_cast<std::int32_t>(brush->style));
}

// The picture goes out as a complete BMP file preceded by height, width, transparent colour and
// byte count; the reader skips past height and width and takes the size from the BMP itself.
void WritePicture(ByteWriter& out, const Picture* picture) {
  out.Flag(picture != nullptr);
  if (!picture) return;
  const std::vector<std::uint8_t> bmp = EncodeBmp(picture->bitmap);
  out.Int(picture->bitmap.Height());
  out.Int(picture->bitmap.Width());
  out.Int(picture->transparentColour);
  out.Int(static_cast<std::int32_t>(bmp.size()));
  out.Bytes(bmp);
}

void WriteObject(ByteWriter& out, const CardObject& object, Variant variant) {
  out.Int(object.id);
  out.Int(object.left);
  out.Int(object.top);
  out.Int(object.width);
  out.Int(object.height);
  // An opaque picture is marked by colour -1, so the reader's transparency test, which needs a
  // non-negative colour, fails; the reader then stores colour 0.
  const bool opaquePicture = object.picture && !object.picture->transparent;
  out.Int(opaquePicture ? -1 : object.colour);
  out.Flag(object.placed);
  out.Flag(object.tagShown);
  out.Flag(object.selected);
  out.Flag(object.hidden);
  // Templates keep the position and style of information lines but not what they say.
  const bool dropText = variant == Variant::kTemplate && IsInformationLine(object.id);
  out.String(dropText ? std::string_view() : std::string_view(object.text));
  WriteFont(out, object.font);
  WriteBrush(out, object.brush);
  WritePicture(out, variant == Variant::kUpload ? nullptr : object.picture.get());
}

// Layout: magic, version, item count, items as id and string, separator, object count, objects,
// end marker. The size estimate is 32 plus 8 per item and 120 per object plus their texts: two
// items of 10 bytes and one object of 20 give 32 + 36 + 140 = 208.
std::vector<std::uint8_t> Write(const CardDocument& info, Variant variant) {
  std::size_t expected = 32;
  for (const InfoItem& item : info.InfoItems()) expected += 8 + item.text.size();
  for (const CardObject& object : info.Objects()) expected += 120 + object.text.size();
  ByteWriter out(expected);

  out.Int(kCardFileMagic);
  out.Int(kCardFileVersion);
  const bool templateMode = variant == Variant::kTemplate;
  // The count must equal the number of items the loop below writes, so template mode asks for
  // non-personal items only, matching the skip.
  out.Int(info.CountInfo(templateMode));
  for (const InfoItem& item : info.InfoItems()) {
    if (templateMode && IsPersonal(item.id)) continue;
    out.Int(item.id);
    out.String(item.text);
  }
  out.Int(kCardFileSeparator);
  // All objects, system objects included, go out in their stored back-to-front order.
  out.Int(info.CountObjects());
  for (const CardObject& object : info.Objects()) WriteObject(out, object, variant);
  out.Int(kCardFileEndMarker);
  return out.Take();
}

// Reads from memory; every read checks that the bytes are there.
class ByteReader {
 public:
  // left_ counts the unread bytes; every read checks it first, so a truncated file makes the read
  // fail instead of running past the end.
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

  bool Int(std::int32_t& value) {
    if (left_ < 4) return false;
    // The cast to signed lets values such as the -1 opaque-picture colour come back negative.
    value = static_cast<std::int32_t>(LoadU32(data_));
    Skip(4);
    return true;
  }
  bool Flag(bool& value) {
    std::int32_t raw = 0;
    if (!Int(raw)) return false;
    // Only exactly 1 reads as true; 0 and any other value read as false.
    value = raw == 1;
    return true;
  }
  // A length-prefixed string of at most 4096 bytes.
  bool String(std::string& text) {
    std::int32_t length = 0;
    // The length is checked against the 4096-byte limit and the bytes remaining before resizing,
    // so a bad length fails without allocating more than 4096 bytes.
    if (!Int(length) || length < 0 || static_cast<std::size_t>(length) > kMaxTextBytes ||
        static_cast<std::size_t>(length) > left_)
      return false;
    // resize and memcpy rather than assign: the compiler expands assign's copy into a string
    // instruction that is slow for the short texts cards are made of.
    text.resize(static_cast<std::size_t>(length));
    if (length > 0) std::memcpy(text.data(), data_, static_cast<std::size_t>(length));
    Skip(static_cast<std::size_t>(length));
    return true;
  }
  // Hands out a view into the caller's buffer without copying; it stays valid only as long as that
  // buffer.
  bool Span(std::int32_t length, std::span<const std::uint8_t>& bytes) {
    if (length < 0 || static_cast<std::size_t>(length) > left_) return false;
    bytes = {data_, static_cast<std::size_t>(length)};
    Skip(static_cast<std::size_t>(length));
    return true;
  }

 private:
  void Skip(std::size_t n) {
    data_ += n;
    left_ -= n;
  }
  const std::uint8_t* data_;
  std::size_t left_;
};

// A presence value other than 1 leaves font empty and still succeeds, so the object keeps the font
// it was given when stored.
bool ReadFont(ByteReader& in, std::optional<Font>& font) {
  std::int32_t present = 0;
  if (!in.Int(present)) return false;
  if (present != 1) return true;
  Font f;
  std::int32_t pitch = 0, size = 0;
  if (!in.Int(f.charset) || !in.Int(f.colour) || !in.Int(f.height) || !in.Int(pitch) ||
      !in.Int(f.pixelsPerInch) || !in.Int(size))
    return false;
  // Codes 1 and 2 map to fixed and variable; 0 and any other value become the default pitch.
  f.pitch = pitch == 1   ? FontPitch::kFixed
            : pitch == 2 ? FontPitch::kVariable
                         : FontPitch::kDefault;
  f.SetSize(size);  // the size in points decides the final height
  if (!in.Flag(f.bold) || !in.Flag(f.italic) || !in.Flag(f.underline) || !in.Flag(f.strikeOut) ||
      !in.String(f.face))
    return false;
  font = std::move(f);
  return true;
}

bool ReadBrush(ByteReader& in, std::optional<Brush>& brush) {
  std::int32_t present = 0;
  if (!in.Int(present)) return false;
  if (present != 1) return true;
  std::int32_t colour = 0, style = 0;
  if (!in.Int(colour) || !in.Int(style)) return false;
  brush = Brush{colour, BrushStyleFromCode(style)};
  return true;
}

// pixelsLeft: what the document's pictures may still decode to; negative when none is allowed.
bool ReadPicture(ByteReader& in, std::int32_t objectColour, std::optional<Picture>& picture,
                 std::int64_t& pixelsLeft) {
  std::int32_t present = 0;
  if (!in.Int(present)) return false;
  if (present != 1) return true;
  // A negative budget means pictures are refused: the first present picture fails the whole read
  // before its header is taken.
  if (pixelsLeft < 0) return false;
  std::int32_t height = 0, width = 0, transparentColour = 0, byteCount = 0;
  std::span<const std::uint8_t> bmp;
  if (!in.Int(height) || !in.Int(width) || !in.Int(transparentColour) || !in.Int(byteCount) ||
      !in.Span(byteCount, bmp))
    return false;
  // The budget is charged from the BMP header before decoding. With 2^24 left, a 4000 x 3000
  // picture takes 12,000,000 and leaves 4,777,216, so a second one of that size is refused. When
  // the header cannot be read no charge is made, and DecodeBmp decides.
  if (const BmpLayoutResult layout = ReadBmpLayout(bmp)) {
    const std::int64_t pixels = std::int64_t{layout.layout->width} * layout.layout->height;
    if (pixels > pixelsLeft) return false;
    pixelsLeft -= pixels;
  }
  BmpDecodeResult decoded = DecodeBmp(bmp);  // the BMP decides the final size
  if (!decoded) return false;
  Picture p;
  p.bitmap = std::move(*decoded.bitmap);
  p.transparentColour = transparentColour;
  // Transparent only when the stored object colour is non-negative and equals the picture's
  // transparent colour, the counterpart of the -1 written for opaque pictures.
  p.transparent = objectColour >= 0 && transparentColour == objectColour;
  picture = std::move(p);
  return true;
}

}  // namespace

// Reads a card file held in memory into the document holder.
class CardFileReader {
 public:
  // kRefused sets the budget to -1, which ReadPicture treats as no picture allowed.
  CardFileReader(CardDocument& info, bool templateMode, CardDocument::Pictures pictures)
      : info_(info),
        templateMode_(templateMode),
        pixelsLeft_(pictures == CardDocument::Pictures::kAllowed ? kMaxDocumentPixels : -1) {}

  bool Read(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    // A template read keeps the information items and replaces only the objects; a document read
    // clears both. The clearing happens before the magic is checked, so any failed read leaves the
    // document emptied or partly filled.
    if (templateMode_) {
      info_.ClearObjects();
    } else {
      info_.infoItems_.clear();
      info_.ClearObjects();
    }
    std::int32_t magic = 0, version = 0, count = 0, separator = 0;
    if (!in.Int(magic) || magic != kCardFileMagic) return false;
    if (!in.Int(version) || version < kCardFileOldestVersion || version > kCardFileVersion)
      return false;
    // Both counts are checked against their limits before anything is reserved, so BeginBulkLoad
    // never receives a negative or huge count.
    if (!in.Int(count) || count < 0 || count > kMaxInfoItems) return false;
    for (std::int32_t i = 0; i < count; ++i)
      if (!ReadItem(in)) return false;
    if (!in.Int(separator) || separator != kCardFileSeparator) return false;
    if (!in.Int(count) || count < 0 || count > kMaxCardObjects) return false;
    info_.BeginBulkLoad(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      // EndBulkLoad runs on failure as well, so bulk loading ends and the index covers the objects
      // read so far.
      if (!ReadObject(in)) {
        info_.EndBulkLoad();
        return false;
      }
    }
    info_.EndBulkLoad();

    // These run after all objects are loaded because they look objects up by id. They also run
    // before the end marker is checked, so a file missing its marker still applies them but
    // returns false.
    if (templateMode_) {
      if (info_.templateFill_) info_.templateFill_(info_);
    } else {
      info_.RestoreOptionsFromDocument();
    }
    std::int32_t endMarker = 0;
    return in.Int(endMarker) && endMarker == kCardFileEndMarker;
  }

 private:
  bool ReadItem(ByteReader& in) {
    std::int32_t id = 0;
    // text_ is reused for every item so its buffer grows only once; in template mode items are
    // read only to step over them.
    if (!in.Int(id) || !in.String(text_)) return false;
    if (!templateMode_) info_.SetInfo(id, text_);
    return true;
  }

  // Fields are read in the order WriteObject writes them; any short or invalid field fails the
  // whole file.
  bool ReadObject(ByteReader& in) {
    CardObject record;
    if (!in.Int(record.id) || !in.Int(record.left) || !in.Int(record.top) ||
        !in.Int(record.width) || !in.Int(record.height) || !in.Int(record.colour) ||
        !in.Flag(record.placed) || !in.Flag(record.tagShown) || !in.Flag(record.selected) ||
        !in.Flag(record.hidden) || !in.String(record.text))
      return false;
    std::optional<Font> font;
    std::optional<Brush> brush;
    std::optional<Picture> picture;
    if (!ReadFont(in, font) || !ReadBrush(in, brush) ||
        !ReadPicture(in, record.colour, picture, pixelsLeft_))
      return false;
    // Mirrors the writer, so a template read this way never brings another person's texts onto
    // information lines.
    if (templateMode_ && IsInformationLine(record.id)) record.text.clear();

    // placeByDefault is false because the record carries its own position, which is copied below
    // over whatever StoreObject set.
    CardObject* object = info_.StoreObject(
        record.id, std::move(record.text),
        picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr, false);
    // Font and brush replace the defaults of a new object only when the file carries them.
    if (font) object->font = std::move(font);
    if (brush) object->brush = brush;
    object->left = record.left;
    object->top = record.top;
    object->width = record.width;
    object->height = record.height;
    // The -1 that marks an opaque picture in the file is stored as 0.
    object->colour = record.colour < 0 ? 0 : record.colour;
    object->placed = record.placed;
    object->tagShown = record.tagShown;
    object->selected = record.selected;
    object->hidden = record.hidden;
    return true;
  }

  CardDocument& info_;
  bool templateMode_;
  std::int64_t pixelsLeft_;
  std::string text_;
};

// Options are reset first, so a card without option objects gets the reset values. The click and
// search objects keep flags in their position and size fields: 1 turns an option off and any other
// value leaves it on, so a click object with left 1 and top 0 disables e-mail clicks and allows
// web clicks.
void CardDocument::RestoreOptionsFromDocument() {
  deployOptions_.Reset();
  if (const CardObject* clicks = FindObject(object_id::kClickOptions)) {
    deployOptions_.allowEmailClick = clicks->left != 1;
    deployOptions_.allowWebClick = clicks->top != 1;
    deployOptions_.allowStreetClick = clicks->width != 1;
    deployOptions_.allowVCard = clicks->height != 1;
  }
  if (const CardObject* search = FindObject(object_id::kSearchOptions)) {
    deployOptions_.showCardInSearch = search->left != 1;
    deployOptions_.includeCardTextInSearch = search->top != 1;
    deployOptions_.keywords = std::string(Trim(search->text));
  }
  const CardObject* highlight = FindObject(object_id::kHighlightColour);
  // Without a highlight object the colour becomes 255, the same value the member starts with.
  highlightColour_ = highlight ? highlight->colour : 255;
}

std::vector<std::uint8_t> CardDocument::WriteDocument(bool templateMode) const {
  return Write(*this, templateMode ? Variant::kTemplate : Variant::kDocument);
}

std::vector<std::uint8_t> CardDocument::WriteUpload() const {
  return Write(*this, Variant::kUpload);
}

// The whole file is built in memory and handed to WriteFileReplacing in one call; false when that
// write fails.
bool CardDocument::SaveDocumentFile(const std::string& path, bool templateMode) const {
  return WriteFileReplacing(path, WriteDocument(templateMode));
}

bool CardDocument::ReadDocument(const std::uint8_t* data, std::size_t size, bool templateMode,
                                Pictures pictures) {
  return CardFileReader(*this, templateMode, pictures).Read(data, size);
}

// The whole file is loaded before parsing, and pictures are allowed through the default argument
// of ReadDocument.
bool CardDocument::OpenDocumentFile(const std::string& path, bool templateMode) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return ReadDocument(bytes.data(), bytes.size(), templateMode);
}

}  // namespace quelda
