/*
 * Decodes the first image of a GIF file and composes it onto its logical screen. Decode reads the
 * header and global colour table through ReadScreen, then walks blocks. It skips extensions,
 * keeping only the transparency of the last graphic control block, and stops at the first image
 * separator. ReadFrame reads the image header and local table and LZW-expands the indices into
 * frame_. Compose then paints those indices onto a canvas of the screen's size and builds the
 * transparency mask. All parsing goes through one ByteReader, and the first failure's message is
 * kept in error_.
 */
#include "codecs/gif_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codecs/gif_lzw.h"

namespace quelda {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::size_t kSignatureSize = 6;
constexpr std::size_t kScreenDescriptorSize = 7;
constexpr std::size_t kImageDescriptorSize = 9;
constexpr std::size_t kGraphicControlSize = 4;
constexpr std::uint8_t kColorTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTransparencyFlag = 0x01;

// Bounds-checked reading of the file; every Take returns an empty span once the file runs out.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // position_ never passes bytes_.size(), so the subtraction cannot wrap.
  bool Has(std::size_t count) const { return bytes_.size() - position_ >= count; }
  std::span<const std::uint8_t> Take(std::size_t count) {
    if (!Has(count)) return {};
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Little-endian 16-bit field: bytes 0x40 0x01 give 320. The result lies in 0..65535, and the
// caller must supply two readable bytes.
int WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}

// Palette entries as RGB byte triples.
using ColorTable = std::vector<std::uint8_t>;

struct Screen {
  int width = 0;
  int height = 0;
  int background = 0;
  ColorTable colors;
};

// colors points either into the parser's screen_ or its local_colors_, so a Frame is only valid
// while its parser lives.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  std::optional<int> transparent_index;
  const ColorTable* colors = nullptr;
  std::vector<std::uint8_t> indices;  // row-major in stream order
  std::size_t decoded = 0;            // how many indices the data filled
};

std::size_t EntryCount(const ColorTable& colors) { return colors.size() / 3; }

// Widening before multiplying keeps 65535 × 65535 from overflowing int.
std::size_t AreaOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The frame's row that the k-th decoded row belongs to: interlaced images send every 8th row from
// 0, then every 8th from 4, every 4th from 2 and every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr std::array<std::pair<int, int>, 4> kPasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  for (const auto& [start, step] : kPasses)
    for (int y = start; y < height; y += step) rows.push_back(y);
  return rows;
}

class GifParser {
 public:
  explicit GifParser(std::span<const std::uint8_t> file) : reader_(file) {}

  GifDecodeResult Decode();

 private:
  bool ReadScreen();
  bool ReadColorTable(std::uint8_t flags, ColorTable& colors);
  bool ReadExtension();
  bool ReadSubBlocks(std::vector<std::uint8_t>* collected);
  bool ReadFrame();
  // Returns false so that callers can write `return Fail(...)`.
  bool Fail(const char* message) {
    error_ = message;
    return false;
  }
  GifDecodeResult Compose() const;

  ByteReader reader_;
  std::string error_;
  Screen screen_;
  ColorTable local_colors_;
  std::optional<int> pending_transparent_index_;
  Frame frame_;
};

GifDecodeResult GifParser::Decode() {
  GifDecodeResult result;
  if (!ReadScreen()) {
    result.error = error_;
    return result;
  }
  for (;;) {
    const auto introducer = reader_.Take(1);
    if (introducer.empty()) {
      error_ = "file ends before the first image";
      break;
    }
    if (introducer[0] == kImageSeparator) {
      // Only the first image is decoded; anything after it in the file is never read.
      if (ReadFrame()) return Compose();
      break;
    }
    if (introducer[0] == kTrailer) {
      error_ = "file holds no image";
      break;
    }
    if (introducer[0] != kExtensionIntroducer) {
      error_ = "unknown block in file";
      break;
    }
    if (!ReadExtension()) break;
  }
  result.error = error_;
  return result;
}

bool GifParser::ReadScreen() {
  const auto signature = reader_.Take(kSignatureSize);
  // Accepts "GIF87a" and "GIF89a" only.
  if (signature.empty() || std::memcmp(signature.data(), "GIF8", 4) != 0 ||
      (signature[4] != '7' && signature[4] != '9') || signature[5] != 'a')
    return Fail("not a GIF file");
  const auto descriptor = reader_.Take(kScreenDescriptorSize);
  if (descriptor.empty()) return Fail("file is truncated in its header");
  screen_.width = WordAt(descriptor, 0);
  screen_.height = WordAt(descriptor, 2);
  // Not checked here; Compose uses it only when it names an entry of the global table.
  screen_.background = descriptor[5];
  if (screen_.width == 0 || screen_.height == 0) return Fail("logical screen has no pixels");
  // The size is bounded before anything is allocated from it.
  if (AreaOf(screen_.width, screen_.height) > kMaxGifPixels) return Fail("image is too large");
  return ReadColorTable(descriptor[4], screen_.colors);
}

bool GifParser::ReadColorTable(std::uint8_t flags, ColorTable& colors) {
  colors.clear();
  if ((flags & kColorTableFlag) == 0) return true;
  // The low three bits n give 2^(n+1) entries. For example 0x07 gives 256 entries, which is 768
  // bytes.
  const std::size_t entries = std::size_t{2} << (flags & 0x07);
  const auto bytes = reader_.Take(entries * 3);
  if (bytes.empty()) return Fail("file is truncated in a colour table");
  colors.assign(bytes.begin(), bytes.end());
  return true;
}

bool GifParser::ReadExtension() {
  const auto label = reader_.Take(1);
  if (label.empty()) return Fail("file is truncated in an extension");
  // Other extensions are read through their sub-blocks and dropped.
  if (label[0] != kGraphicControlLabel) return ReadSubBlocks(nullptr);
  std::vector<std::uint8_t> control;
  if (!ReadSubBlocks(&control)) return false;
  // The last graphic control block before an image applies to it.
  pending_transparent_index_.reset();
  if (control.size() >= kGraphicControlSize && (control[0] & kTransparencyFlag) != 0)
    pending_transparent_index_ = control[3];
  return true;
}

bool GifParser::ReadSubBlocks(std::vector<std::uint8_t>* collected) {
  for (;;) {
    const auto size = reader_.Take(1);
    if (size.empty()) return Fail("file is truncated in a data block");
    // A zero size byte ends the chain of sub-blocks.
    if (size[0] == 0) return true;
    const auto block = reader_.Take(size[0]);
    if (block.empty()) return Fail("file is truncated in a data block");
    if (collected != nullptr) collected->insert(collected->end(), block.begin(), block.end());
  }
}

bool GifParser::ReadFrame() {
  const auto descriptor = reader_.Take(kImageDescriptorSize);
  if (descriptor.empty()) return Fail("file is truncated in an image header");
  frame_.left = WordAt(descriptor, 0);
  frame_.top = WordAt(descriptor, 2);
  frame_.width = WordAt(descriptor, 4);
  frame_.height = WordAt(descriptor, 6);
  // The same flags byte also carries the local table flag and size that ReadColorTable decodes.
  frame_.interlaced = (descriptor[8] & kInterlaceFlag) != 0;
  if (frame_.width == 0 || frame_.height == 0) return Fail("image has no pixels");
  if (AreaOf(frame_.width, frame_.height) > kMaxGifPixels) return Fail("image is too large");
  if (!ReadColorTable(descriptor[8], local_colors_)) return false;
  // A local table, when present, replaces the global one for this frame.
  frame_.colors = local_colors_.empty() ? &screen_.colors : &local_colors_;
  if (frame_.colors->empty()) return Fail("image has no colour table");
  const std::size_t color_count = EntryCount(*frame_.colors);
  // A transparent index beyond the frame's palette is ignored, and the frame is then opaque.
  if (pending_transparent_index_ &&
      static_cast<std::size_t>(*pending_transparent_index_) < color_count)
    frame_.transparent_index = pending_transparent_index_;

  const auto code_size = reader_.Take(1);
  if (code_size.empty()) return Fail("file is truncated before the image data");
  if (code_size[0] < 1 || code_size[0] > kGifMaxMinCodeSize)
    return Fail("LZW code size out of range");
  std::vector<std::uint8_t> data;
  if (!ReadSubBlocks(&data)) return false;
  // The LZW decoder stops once this buffer is full, so it never writes past the frame's area. When
  // the data ends early, decoded is smaller than the area.
  frame_.indices.resize(AreaOf(frame_.width, frame_.height));
  const GifLzwDecodeResult lzw =
      DecodeGifLzw(data, code_size[0], static_cast<int>(color_count), frame_.indices);
  if (!lzw.error.empty()) {
    error_ = lzw.error;
    return false;
  }
  frame_.decoded = lzw.pixels;
  return true;
}

// Palette entries as three bytes each, padded so that any entry can be read as four.
using Lookup = std::array<std::uint8_t, 256 * 3 + 1>;

// Writes one row of pixels from their palette indices. Four bytes per pixel are stored, the
// fourth overwritten by the next pixel, which beats a three-byte copy; the last pixel of the row
// takes three so that nothing is written past the row.
void ExpandRow(const std::uint8_t* source, std::size_t count, const Lookup& lookup,
               std::uint8_t* target) {
  // Guards the count - 1 below, which would wrap for an empty row.
  if (count == 0) return;
  // Each 4-byte copy stays inside Lookup: index 255 reads bytes 765 to 768, and the array holds
  // 769.
  for (std::size_t x = 0; x + 1 < count; ++x)
    std::memcpy(target + x * 3, lookup.data() + source[x] * 3, 4);
  std::memcpy(target + (count - 1) * 3, lookup.data() + source[count - 1] * 3, 3);
}

// The same for a frame that leaves pixels transparent: skips them and marks the others opaque.
void ExpandMaskedRow(const std::uint8_t* source, std::size_t count, const Lookup& lookup,
                     int transparent, std::uint8_t* target, std::uint8_t* mask) {
  // Transparent pixels keep the canvas's fill colour, and their mask byte stays 1.
  for (std::size_t x = 0; x < count; ++x) {
    const int index = source[x];
    // transparent is -1 when there is no transparent index, so no byte ever matches it.
    if (index == transparent) continue;
    std::memcpy(target + x * 3, lookup.data() + index * 3, 3);
    mask[x] = 0;
  }
}

ColorRef ColorAt(const ColorTable& colors, std::size_t index) {
  return MakeColorRef(colors[index * 3], colors[index * 3 + 1], colors[index * 3 + 2]);
}

GifDecodeResult GifParser::Compose() const {
  GifDecodeResult result;
  const ColorTable& colors = *frame_.colors;
  result.transparent_index = frame_.transparent_index;
  // The fill colour is the transparent entry's colour if there is one, else the screen background
  // if the global table holds it. Otherwise it stays 0.
  if (frame_.transparent_index)
    result.fill_color = ColorAt(colors, static_cast<std::size_t>(*frame_.transparent_index));
  else if (static_cast<std::size_t>(screen_.background) < EntryCount(screen_.colors))
    result.fill_color = ColorAt(screen_.colors, static_cast<std::size_t>(screen_.background));

  Bitmap canvas(screen_.width, screen_.height, result.fill_color);
  // Only a frame that fills the whole screen, decodes fully and has no transparent index takes the
  // unmasked fast path.
  const bool covers_screen = frame_.left == 0 && frame_.top == 0 && frame_.width == screen_.width &&
                             frame_.height == screen_.height &&
                             frame_.decoded == frame_.indices.size() && !frame_.transparent_index;
  // Unless the frame paints every pixel, start all transparent and clear what the frame paints.
  std::vector<std::uint8_t> transparency;
  if (!covers_screen) transparency.assign(AreaOf(screen_.width, screen_.height), 1);
  // Zero-filled, so entries past a short palette read as black.
  Lookup lookup{};
  std::copy(colors.begin(), colors.end(), lookup.begin());
  const int transparent = frame_.transparent_index.value_or(-1);
  // Clips the frame at the screen's right edge. A screen 100 wide with left 80 and width 50 gives
  // 20.
  const std::size_t visible_width =
      frame_.left < screen_.width
          ? static_cast<std::size_t>(std::min(frame_.width, screen_.width - frame_.left))
          : 0;
  const std::vector<int> rows = RowOrder(frame_.height, frame_.interlaced);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Decoded rows arrive in stream order, so row k's indices start at k × width whatever its
    // screen row is.
    const std::size_t start = k * static_cast<std::size_t>(frame_.width);
    // Rows whose data never arrived keep mask 1.
    if (start >= frame_.decoded) break;
    const int y = frame_.top + rows[k];
    // continue rather than break: in interlaced order a later row may still lie on the screen.
    if (y >= screen_.height) continue;
    // The row where the data ends is painted only up to its last decoded index.
    const std::size_t count = std::min(visible_width, frame_.decoded - start);
    const std::uint8_t* source = frame_.indices.data() + start;
    std::uint8_t* target = canvas.Row(y) + static_cast<std::size_t>(frame_.left) * 3;
    std::uint8_t* mask = covers_screen ? nullptr
                                       : transparency.data() + AreaOf(y, screen_.width) +
                                             static_cast<std::size_t>(frame_.left);
    if (covers_screen)
      ExpandRow(source, count, lookup, target);
    else
      ExpandMaskedRow(source, count, lookup, transparent, target, mask);
  }
  // An all-opaque result is reported as an empty mask.
  if (std::find(transparency.begin(), transparency.end(), 1) == transparency.end())
    transparency.clear();
  result.transparency = std::move(transparency);
  result.bitmap = std::move(canvas);
  return result;
}

}  // namespace

bool GifDecodeResult::IsTransparent(int x, int y) const {
  // Coordinates outside the bitmap, or an empty mask, count as opaque.
  if (transparency.empty() || !bitmap || x < 0 || y < 0 || x >= bitmap->Width() ||
      y >= bitmap->Height())
    return false;
  return transparency[AreaOf(y, bitmap->Width()) + static_cast<std::size_t>(x)] != 0;
}

// Each call gets a fresh parser, since the parser's state serves a single decode.
GifDecodeResult DecodeGif(std::span<const std::uint8_t> file) { return GifParser(file).Decode(); }

}  // namespace quelda
