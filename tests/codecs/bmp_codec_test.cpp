/*
 * Tests a BMP decoder and encoder against hand-built files, their own round trips and a directory
 * of public test files. BuildBmp writes a classic 40-byte-header file from a BmpRecipe,
 * independently of EncodeBmp, so parameterised cases can check decoded pixels through PictureOf
 * and refusal cases can damage single fields. Encoder tests check padding, header fields and that
 * decode then encode gives back the same bytes. Corpus tests share a fixture and kCorpora: files
 * of one picture must decode alike, masked and run-length variants must match within stated
 * limits, known-bad files must be refused, and every decodable file must round trip.
 */
#include "codecs/bmp_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "codecs/bmp_layout.h"
#include "support/corpora_fixture.h"
#include "support/little_endian_bytes.h"

namespace quelda {
namespace {

using test::Put16;
using test::Put32;

using Bytes = std::vector<std::uint8_t>;

// Colours by red, green, blue; the single-letter aliases below reuse them to keep expected rows
// short.
constexpr ColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);

// Palette entries as files store them: blue, green, red, reserved.
const Bytes kBlackWhite = {0, 0, 0, 0, 255, 255, 255, 0};
// Index 0 is black, 1 red, 2 green, 3 blue, so pixel indices in the 2-, 4- and 8-bit cases map
// directly to K, R, G and B.
const Bytes kBlackRedGreenBlue = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

// The fields of a BMP with the classic 40-byte information header, written independently of the
// encoder so that the decoder is tested against the format, not against our own writer.
struct BmpRecipe {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint16_t planes = 1;
  // Written as the colours-used field at byte 46; the palette bytes themselves are stored whatever
  // this says, so cases can announce more or fewer entries than are present.
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> masks;  // stored right after the information header
  Bytes palette;
  Bytes pixels;
  std::int64_t offset = -1;  // pixel data offset; -1 places it right after the palette

  // Each setter returns the recipe so cases can chain calls; refusal cases copy a good recipe and
  // change one field this way.
  BmpRecipe& Size(std::int32_t w, std::int32_t h) {
    width = w;
    height = h;
    return *this;
  }
  BmpRecipe& Bits(std::uint16_t b, std::uint32_t c = 0) {
    bits = b;
    compression = c;
    return *this;
  }
  BmpRecipe& Planes(std::uint16_t p) {
    planes = p;
    return *this;
  }
  BmpRecipe& Masks(std::vector<std::uint32_t> m) {
    masks = std::move(m);
    return *this;
  }
  BmpRecipe& Palette(Bytes p, std::uint32_t used = 0) {
    palette = std::move(p);
    colours_used = used;
    return *this;
  }
  BmpRecipe& Pixels(Bytes p) {
    pixels = std::move(p);
    return *this;
  }
  BmpRecipe& Offset(std::int64_t o) {
    offset = o;
    return *this;
  }
};

Bytes BuildBmp(const BmpRecipe& recipe) {
  // 14 bytes of file header plus the 40-byte information header make 54; three 16-bit masks and no
  // palette give 54 + 12 = 66.
  const std::size_t natural_offset = 54 + recipe.masks.size() * 4 + recipe.palette.size();
  // An override changes only the offset field at bytes 10 to 13; the bytes are always laid out as
  // headers, masks, palette, pixels, so a case can point the offset past the end or back into the
  // headers.
  const auto offset =
      static_cast<std::uint32_t>(recipe.offset < 0 ? natural_offset : recipe.offset);
  Bytes out = {'B', 'M'};
  // The file-size field always counts the natural layout, whatever the recorded offset says.
  Put32(out, static_cast<std::uint32_t>(natural_offset + recipe.pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(recipe.width));
  // A negative height is stored as its two's-complement bit pattern, which is how a top-down file
  // is written.
  Put32(out, static_cast<std::uint32_t>(recipe.height));
  Put16(out, recipe.planes);
  Put16(out, recipe.bits);
  Put32(out, recipe.compression);
  Put32(out, static_cast<std::uint32_t>(recipe.pixels.size()));
  // 2835 pixels per metre, about 72 per inch, unlike the 3780 the encoder writes.
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, recipe.colours_used);
  Put32(out, 0);
  for (std::uint32_t mask : recipe.masks) Put32(out, mask);
  out.insert(out.end(), recipe.palette.begin(), recipe.palette.end());
  out.insert(out.end(), recipe.pixels.begin(), recipe.pixels.end());
  return out;
}

// Rows top-down, as the decoder must deliver them.
using Picture = std::vector<std::vector<ColorRef>>;

// Row y of the result holds pixel (x, y) for x from 0 up, so rows come out top first whatever
// order the file stored them in.
Picture PictureOf(const Bitmap& bitmap) {
  Picture rows(static_cast<std::size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) rows[y].push_back(bitmap.Pixel(x, y));
  return rows;
}

struct DecodeCase {
  const char* name;
  BmpRecipe recipe;
  Picture expected;
};

// Lets the test framework print only the case name for a parameter instead of dumping the recipe's
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class BmpDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecodeTest, DeliversTheStoredPixelsTopDown) {
  const DecodeCase& c = GetParam();
  const BmpDecodeResult result = DecodeBmp(BuildBmp(c.recipe));
  // The result converts to true on success; on failure its error text is printed.
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(PictureOf(*result.bitmap), c.expected);
}

const ColorRef K = kBlack, W = kWhite, R = kRed, G = kGreen, B = kBlue;

// Worked run-length case, 4 by 3 and stored bottom row first: {2,1} runs two R; {0,3,2,3,1,0} is a
// literal of G, B, R where R falls past x=3 and is dropped, then one pad byte to an even length;
// {0,0} ends the line; {0,2,1,1} jumps right 1 and up 1 to the top row at x=1; {1,3} puts one B
// there; {0,1} ends the bitmap. For 565 masks, green 0x20 >> 5 is 1 of 63, which scales to 4 of
// 255.
INSTANTIATE_TEST_SUITE_P(
    Encodings, BmpDecodeTest,
    ::testing::Values(
        // Nine pixels cross a byte; the first stored row is the bottom one.
        DecodeCase{"OneBitRowsBottomUp",
                   BmpRecipe()
                       .Size(9, 2)
                       .Bits(1)
                       .Palette(kBlackWhite)
                       .Pixels({0x80, 0x80, 0, 0, 0x55, 0x00, 0, 0}),
                   {{K, W, K, W, K, W, K, W, K}, {W, K, K, K, K, K, K, K, W}}},
        DecodeCase{
            "TwoBit",
            BmpRecipe().Size(5, 1).Bits(2).Palette(kBlackRedGreenBlue).Pixels({0x1B, 0xC0, 0, 0}),
            {{K, R, G, B, B}}},
        DecodeCase{
            "FourBit",
            BmpRecipe().Size(3, 1).Bits(4).Palette(kBlackRedGreenBlue).Pixels({0x12, 0x30, 0, 0}),
            {{R, G, B}}},
        // Index 5 lies past the two stored entries.
        DecodeCase{"EightBitIndexPastPaletteIsBlack",
                   BmpRecipe().Size(3, 1).Bits(8).Palette(kBlackWhite, 2).Pixels({1, 0, 5, 0}),
                   {{W, K, K}}},
        // Five bits a channel: 16 of 31 stretches to 132 of 255.
        DecodeCase{"SixteenBitDefault555",
                   BmpRecipe().Size(4, 1).Bits(16).Pixels({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10,
                                                           0x42}),
                   {{R, G, B, MakeColorRef(132, 132, 132)}}},
        DecodeCase{"SixteenBit565Masks",
                   BmpRecipe()
                       .Size(2, 1)
                       .Bits(16, 3)
                       .Masks({0xF800, 0x07E0, 0x001F})
                       .Pixels({0x00, 0xF8, 0x20, 0x00}),
                   {{R, MakeColorRef(0, 4, 0)}}},
        DecodeCase{"TwentyFourBitTopDown",
                   BmpRecipe().Size(1, -2).Pixels({0, 0, 255, 0, 255, 0, 0, 0}),
                   {{R}, {B}}},
        DecodeCase{"ThirtyTwoBitIgnoresFourthByte",
                   BmpRecipe().Size(2, 1).Bits(32).Pixels({0, 0, 255, 0x80, 255, 0, 0, 0xFF}),
                   {{R, B}}},
        DecodeCase{"ThirtyTwoBitRgbxMasks",
                   BmpRecipe()
                       .Bits(32, 3)
                       .Masks({0x000000FF, 0x0000FF00, 0x00FF0000})
                       .Pixels({10, 20, 30, 40}),
                   {{MakeColorRef(10, 20, 30)}}},
        // Ten bits a channel keep their top eight: 1023 -> 255, 512 -> 128, 3 -> 0.
        DecodeCase{"ThirtyTwoBitTenBitChannels",
                   BmpRecipe()
                       .Bits(32, 6)
                       .Masks({0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000})
                       .Pixels({0x03, 0x00, 0xF8, 0x3F}),
                   {{MakeColorRef(255, 128, 0)}}},
        // Run, literal clipped at the edge, end of line, jump, end of bitmap. Skipped pixels
        // stay black.
        DecodeCase{"RunLength8",
                   BmpRecipe()
                       .Size(4, 3)
                       .Bits(8, 1)
                       .Palette(kBlackRedGreenBlue)
                       .Pixels({2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1}),
                   {{K, B, K, K}, {K, K, K, K}, {R, R, G, B}}},
        DecodeCase{
            "RunLength4",
            BmpRecipe()
                .Size(5, 1)
                .Bits(4, 2)
                .Palette(kBlackRedGreenBlue)
                .Pixels({3, 0x12, 0, 3, 0x33, 0x30, 0, 1}),
            {{R, G, R, B, B}}},
        // A run does not wrap into the next row; data that ends early leaves the rest black.
        DecodeCase{"RunLengthClippedAndCut",
                   BmpRecipe().Size(2, 2).Bits(8, 1).Palette(kBlackRedGreenBlue).Pixels({5, 1}),
                   {{K, K}, {R, R}}},
        // The palette is cut where the pixel data starts, as some writers store it.
        DecodeCase{"PaletteShorterThanAnnounced",
                   BmpRecipe().Size(2, 1).Bits(8).Palette(kBlackWhite).Pixels({1, 0, 0, 0}),
                   {{W, K}}},
        // The offset points back into the headers: the pixels follow the palette.
        DecodeCase{
            "OffsetInsideHeaders",
            BmpRecipe().Size(2, 1).Bits(8).Palette(kBlackWhite, 2).Pixels({1, 0, 0, 0}).Offset(54),
            {{W, K}}},
        // The last row may lack its padding.
        DecodeCase{"LastRowWithoutPadding",
                   BmpRecipe().Size(1, 2).Pixels({0, 0, 255, 0, 255, 0, 0}),
                   {{B}, {R}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct RefusalCase {
  const char* name;
  Bytes file;
};

// Takes the file by value so the shared good file stays untouched; Truncated and WithByte each
// return a damaged copy.
Bytes Truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

Bytes WithByte(Bytes file, std::size_t at, std::uint8_t value) {
  file[at] = value;
  return file;
}

TEST(BmpDecode, RefusesDamagedAndUnsupportedFiles) {
  // Two rows of 2 pixels at 24 bits are 6 bytes each, padded to 8, hence 16 pixel bytes; the
  // run-length base is a run of two index 1 then end of bitmap.
  const BmpRecipe rgb = BmpRecipe().Size(2, 2).Pixels(Bytes(16, 0x40));
  const BmpRecipe rle = BmpRecipe().Size(2, 2).Bits(8, 1).Palette(kBlackWhite).Pixels({2, 1, 0, 1});
  const Bytes good = BuildBmp(rgb);
  ASSERT_TRUE(DecodeBmp(good));
  ASSERT_TRUE(DecodeBmp(BuildBmp(rle)));
  // Each helper copies the base recipe, applies one change and builds it, so every case differs
  // from a decodable file in a single field.
  const auto rgb_with = [&](auto change) { return BuildBmp(change(BmpRecipe(rgb))); };
  const auto rle_with = [&](auto change) { return BuildBmp(change(BmpRecipe(rle))); };

  // Byte 14 is the low byte of the header size; cutting 4 bytes removes the last row's 2 padding
  // bytes and 2 of its pixel bytes, so it stays short even though a missing final padding alone is
  // accepted.
  const std::vector<RefusalCase> cases = {
      {"wrong magic", WithByte(good, 1, 'A')},
      {"shorter than the headers", Truncated(good, 30)},
      {"unknown header size", WithByte(good, 14, 66)},
      {"last row cut", Truncated(good, good.size() - 4)},
      {"two planes", rgb_with([](BmpRecipe s) { return s.Planes(2); })},
      {"zero width", rgb_with([](BmpRecipe s) { return s.Size(0, 2); })},
      {"negative width", rgb_with([](BmpRecipe s) { return s.Size(-2, 2); })},
      {"zero height", rgb_with([](BmpRecipe s) { return s.Size(2, 0); })},
      {"three bits", rgb_with([](BmpRecipe s) { return s.Bits(3); })},
      {"sixty-four bits", rgb_with([](BmpRecipe s) { return s.Bits(64); })},
      {"JPEG inside", rgb_with([](BmpRecipe s) { return s.Bits(24, 4); })},
      {"PNG inside", rgb_with([](BmpRecipe s) { return s.Bits(24, 5); })},
      {"unknown compression", rgb_with([](BmpRecipe s) { return s.Bits(24, 7); })},
      {"masks on 24 bits", rgb_with([](BmpRecipe s) {
         // Masks are only valid with 16 or 32 bits, so compression 3 on a 24-bit file must be
         // refused.
         return s.Bits(24, 3).Masks({0xFF0000, 0xFF00, 0xFF});
       })},
      {"mask with a gap", rgb_with([](BmpRecipe s) {
         // The red mask's set bits are not contiguous: 0xF0F0 has four clear bits between its two
         // groups.
         return s.Bits(16, 3).Masks({0xF0F0, 0x0F00, 0x000F});
       })},
      {"mask wider than the pixel", rgb_with([](BmpRecipe s) {
         // Bit 20 of 0x1F0000 lies beyond a 16-bit pixel.
         return s.Bits(16, 3).Masks({0x1F0000, 0x07E0, 0x001F});
       })},
      {"masks cut off", Truncated(rgb_with([](BmpRecipe s) { return s.Bits(32, 3); }), 58)},
      {"palette past the end", rle_with([](BmpRecipe s) {
         // A million announced entries of 4 bytes each need 4,000,000 bytes, which the offset
         // makes room for but the file does not contain.
         return s.Palette(kBlackWhite, 1'000'000).Offset(54 + 4'000'000);
       })},
      {"pixels past the end", rgb_with([](BmpRecipe s) { return s.Offset(100'000); })},
      {"run-length on 4 bits", rle_with([](BmpRecipe s) { return s.Bits(4, 1); })},
      {"run-length top-down", rle_with([](BmpRecipe s) { return s.Size(2, -2); })},
      {"wider than the side limit",
       rle_with([](BmpRecipe s) { return s.Size(static_cast<std::int32_t>(kMaxBmpSide) + 1, 2); })},
      {"more pixels than the limit", rle_with([](BmpRecipe s) { return s.Size(10'000, 10'000); })},
  };
  // The trace names the failing case, since every case runs inside one test.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpDecodeResult result = DecodeBmp(c.file);
    EXPECT_FALSE(result);
    // A refusal must always carry a message, not just a false result.
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(BmpDecode, AcceptsAPictureAtTheSideLimit) {
  // The run-length data {0,1} ends the bitmap at once, so a picture of the maximum width costs
  // only two pixel bytes and the rest stays black.
  const BmpRecipe wide = BmpRecipe()
                             .Size(static_cast<std::int32_t>(kMaxBmpSide), 1)
                             .Bits(8, 1)
                             .Palette(kBlackWhite)
                             .Pixels({0, 1});
  const BmpDecodeResult result = DecodeBmp(BuildBmp(wide));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.bitmap->Width(), kMaxBmpSide);
}

// ---- Encoder ----

Bitmap NoisePicture(int width, int height, unsigned seed) {
  Bitmap bitmap(width, height);
  // Seeding per width gives each picture fixed content for a given C library, and filling raw
  // bytes covers every channel value.
  std::srand(seed);
  for (auto& byte : bitmap.Data()) byte = static_cast<std::uint8_t>(std::rand());
  return bitmap;
}

std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
  // The top byte is widened first because shifting a promoted int left by 24 could overflow for
  // bytes of 0x80 or more.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Widths 1 to 4 need 1, 2, 3 and 0 padding bytes a row.
TEST(BmpEncode, RoundTripsEveryRowPadding) {
  // Widths 1 to 4 cover every padding; width 5 repeats the padding of width 1.
  for (int width = 1; width <= 5; ++width) {
    SCOPED_TRACE(width);
    const Bitmap original = NoisePicture(width, 3, static_cast<unsigned>(width));
    const Bytes file = EncodeBmp(original);
    // Rows are padded to a multiple of four bytes: width 2 gives 6 + 3 = 9, then 9 / 4 * 4 = 8.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // No palette or masks for 24 bits, so the pixel data starts right after the 54 header bytes.
    ASSERT_EQ(file.size(), 54 + stride * 3);
    for (std::size_t row = 0; row < 3; ++row)
      for (std::size_t pad = static_cast<std::size_t>(width) * 3; pad < stride; ++pad)
        EXPECT_EQ(file[54 + row * stride + pad], 0);
    const BmpDecodeResult decoded = DecodeBmp(file);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.bitmap, original);
    // Encoding what was decoded must reproduce the file byte for byte.
    EXPECT_EQ(EncodeBmp(*decoded.bitmap), file);
  }
}

TEST(BmpEncode, WritesAStandardBottomUpHeader) {
  Bitmap bitmap(3, 2, kWhite);
  bitmap.SetPixel(0, 1, kRed);  // bottom-left: first stored pixel
  const Bytes file = EncodeBmp(bitmap);
  // 57 bytes reach the first stored pixel's three bytes.
  ASSERT_GE(file.size(), 57u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Read32(file, 2), file.size());
  EXPECT_EQ(Read32(file, 10), 54u);
  EXPECT_EQ(Read32(file, 14), 40u);
  EXPECT_EQ(Read32(file, 18), 3u);
  EXPECT_EQ(Read32(file, 22), 2u);
  // Planes and bit count are adjacent 16-bit fields, read here as one little-endian 32-bit value.
  EXPECT_EQ(Read32(file, 26), 1u | (24u << 16));  // one plane, 24 bits
  EXPECT_EQ(Read32(file, 30), 0u);                // uncompressed
  EXPECT_EQ(Read32(file, 34), file.size() - 54);
  EXPECT_EQ(Read32(file, 38), 3780u);  // 96 pixels per inch
  EXPECT_EQ(Read32(file, 42), 3780u);
  // Pixels are stored blue, green, red, so red appears as 0, 0, 255.
  EXPECT_EQ((Bytes{file[54], file[55], file[56]}), (Bytes{0, 0, 255}));
}

TEST(BmpEncode, EmptyPictureIsNoBytesAndBack) {
  // An empty picture and empty input map to each other rather than to an error.
  EXPECT_TRUE(EncodeBmp(Bitmap()).empty());
  const BmpDecodeResult decoded = DecodeBmp({});
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded.bitmap->Empty());
}

// ---- Public test files ----

const std::filesystem::path kCorpora = test::CorporaSetting();

class BmpCorpus : public test::CorporaTest {};

Bytes ReadCorpusFile(const std::filesystem::path& path) {
  // Names from the group lists are relative to the corpora directory; paths from the directory
  // walk are already absolute. A file that cannot be opened reads as no bytes.
  std::ifstream in(path.is_absolute() ? path : kCorpora / path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bitmap DecodeCorpusFile(const std::string& name) {
  const Bytes file = ReadCorpusFile(name);
  // Non-fatal checks let a group keep comparing its other members after one file fails.
  EXPECT_FALSE(file.empty()) << name;
  BmpDecodeResult result = DecodeBmp(file);
  EXPECT_TRUE(result) << name << ": " << result.error;
  // On failure an empty bitmap is returned, which then fails the equality checks of the callers.
  return result ? *result.bitmap : Bitmap();
}

// Each group stores one picture in different ways: header versions, OS/2 headers, run-length
// data, top-down rows, masks, palette and offset quirks. Every member must decode alike.
TEST_F(BmpCorpus, FilesOfOnePictureDecodeAlike) {
  const std::vector<std::vector<std::string>> groups = {
      {"bmp/g/pal8.bmp", "bmp/g/pal8-0.bmp", "bmp/g/pal8os2.bmp", "bmp/g/pal8rle.bmp",
       "bmp/g/pal8topdown.bmp", "bmp/g/pal8v4.bmp", "bmp/g/pal8v5.bmp", "bmp/q/pal8offs.bmp",
       "bmp/q/pal8os2sp.bmp", "bmp/q/pal8os2v2.bmp", "bmp/q/pal8os2v2-16.bmp",
       "bmp/q/pal8oversizepal.bmp", "misc-pillow/pal8_offset.bmp"},
      {"bmp/g/rgb24.bmp", "bmp/g/rgb24pal.bmp", "bmp/g/rgb32.bmp", "bmp/g/rgb32bf.bmp",
       "bmp/g/rgb32bfdef.bmp", "bmp/q/rgb32h52.bmp", "bmp/q/rgb32-xbgr.bmp",
       "bmp/q/rgb24largepal.bmp"},
      {"bmp/g/rgb16.bmp", "bmp/g/rgb16bfdef.bmp", "bmp/q/rgba16-5551.bmp"},
      {"bmp/g/rgb16-565.bmp", "bmp/g/rgb16-565pal.bmp"},
      {"bmp/g/pal4.bmp", "bmp/g/pal4rle.bmp"},
      {"bmp/g/pal1.bmp", "bmp/g/pal1wb.bmp"},
      {"misc-pillow/hopper_rle8.bmp", "misc-pillow/hopper_rle8_row_overflow.bmp"},
      {"misc-qt/test32bfv4.bmp", "misc-qt/test32v5.bmp"},
  };
  for (const auto& group : groups) {
    // The first file of each group is the reference; an empty reference would let the whole group
    // compare equal trivially.
    const Bitmap reference = DecodeCorpusFile(group.front());
    EXPECT_FALSE(reference.Empty()) << group.front();
    for (std::size_t i = 1; i < group.size(); ++i)
      EXPECT_TRUE(DecodeCorpusFile(group[i]) == reference) << group[i] << " vs " << group.front();
  }
}

int LargestChannelDifference(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  // Compares every channel byte; callers check both sizes first so the indices stay in range.
  // Bytes promote to int, so the difference can be negative before std::abs.
  for (std::size_t i = 0; i < a.Data().size(); ++i)
    largest = std::max(largest, std::abs(a.Data()[i] - b.Data()[i]));
  return largest;
}

// Masked files of fewer bits per channel come within rounding of the 24-bit picture.
TEST_F(BmpCorpus, MaskedChannelsScaleToTheFullPicture) {
  const Bitmap full = DecodeCorpusFile("bmp/g/rgb24.bmp");
  // Channels of 5 or 6 bits may be off by up to 4 after scaling, 10-bit or wider channels by 1.
  const std::vector<std::pair<std::string, int>> cases = {
      {"bmp/g/rgb16.bmp", 4}, {"bmp/g/rgb16-565.bmp", 4}, {"bmp/q/rgb32-111110.bmp", 1}};
  for (const auto& [name, tolerance] : cases) {
    const Bitmap masked = DecodeCorpusFile(name);
    ASSERT_EQ(masked.Width(), full.Width()) << name;
    ASSERT_EQ(masked.Height(), full.Height()) << name;
    EXPECT_LE(LargestChannelDifference(masked, full), tolerance) << name;
  }
}

// Run-length files that skip pixels or stop early leave those pixels black; every other pixel
// matches the complete picture.
TEST_F(BmpCorpus, RunLengthGapsStayBlack) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"bmp/q/pal8rlecut.bmp", "bmp/g/pal8.bmp"},
      {"bmp/q/pal8rletrns.bmp", "bmp/g/pal8.bmp"},
      {"bmp/q/pal4rlecut.bmp", "bmp/g/pal4.bmp"},
      {"bmp/q/pal4rletrns.bmp", "bmp/g/pal4.bmp"}};
  for (const auto& [gappy_name, full_name] : cases) {
    const Bitmap gappy = DecodeCorpusFile(gappy_name);
    const Bitmap full = DecodeCorpusFile(full_name);
    ASSERT_EQ(gappy.Width(), full.Width());
    ASSERT_EQ(gappy.Height(), full.Height());
    int gaps = 0;
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) {
        // Equal pixels are skipped; any pixel that differs must be one the run-length data left
        // black.
        if (gappy.Pixel(x, y) == full.Pixel(x, y)) continue;
        EXPECT_EQ(gappy.Pixel(x, y), kBlack) << gappy_name << " at " << x << "," << y;
        ++gaps;
      }
    // At least one gap must exist, or the file would not test skipped pixels at all.
    EXPECT_GT(gaps, 0) << gappy_name;
  }
}

TEST_F(BmpCorpus, RefusesTheBadFilesThatCannotBeRead) {
  for (const char* name :
       {"bmp/b/badbitcount.bmp", "bmp/b/badheadersize.bmp", "bmp/b/badplanes.bmp",
        "bmp/b/badwidth.bmp", "bmp/b/reallybig.bmp", "bmp/b/rletopdown.bmp", "bmp/b/shortfile.bmp",
        "bmp/q/pal1huffmsb.bmp", "bmp/q/rgb24jpeg.bmp", "bmp/q/rgb24png.bmp",
        "bmp/q/rgb24rle24.bmp", "misc-qt/corrupt.bmp", "misc-pillow/l2rgb_read.bmp"}) {
    // Each listed file must be refused with a message.
    const BmpDecodeResult result = DecodeBmp(ReadCorpusFile(name));
    EXPECT_FALSE(result) << name;
    EXPECT_FALSE(result.error.empty()) << name;
  }
}

// Whatever a public test file holds, a picture it decodes to survives our own round trip.
TEST_F(BmpCorpus, EveryDecodedFileRoundTrips) {
  int decoded = 0;
  // Walks the whole corpora tree; files the decoder refuses are skipped, since the test is about
  // round trips only.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpora)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
    const BmpDecodeResult result = DecodeBmp(ReadCorpusFile(entry.path()));
    if (!result) continue;
    SCOPED_TRACE(entry.path().string());
    ++decoded;
    const BmpDecodeResult again = DecodeBmp(EncodeBmp(*result.bitmap));
    ASSERT_TRUE(again) << again.error;
    EXPECT_TRUE(*again.bitmap == *result.bitmap);
  }
  // More than 80 decoded files shows the corpora were found and the loop did real work.
  EXPECT_GT(decoded, 80);
}

}  // namespace
}  // namespace quelda
