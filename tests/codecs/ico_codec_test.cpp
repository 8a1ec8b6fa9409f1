#include "codecs/ico_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/corpora_fixture.h"
#include "support/little_endian_bytes.h"

namespace quelda {
namespace {

using test::Put16;
using test::Put32;

using Bytes = std::vector<std::uint8_t>;

constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);

// One image of an icon, stored as icons store BMP pictures: the information header with the
// doubled height, the colour rows and the mask rows, both bottom-up and padded to four bytes.
// 24 or 32 bits per pixel, every pixel of one colour; `alpha` is the fourth byte of 32-bit pixels.
// `transparent` pixels get their mask bit set.
struct IconImageSpec {
  int width = 1;
  int height = 1;
  int bits = 24;
  ColorRef colour = 0;
  std::uint8_t alpha = 0;
  std::vector<std::pair<int, int>> transparent{};
  bool with_mask = true;
};

Bytes BitmapImage(const IconImageSpec& image) {
  Bytes out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height * 2));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(image.bits));
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  const std::size_t colour_stride =
      (static_cast<std::size_t>(image.width) * image.bits + 31) / 32 * 4;
  for (int y = 0; y < image.height; ++y) {
    Bytes row;
    for (int x = 0; x < image.width; ++x) {
      row.insert(row.end(), {BlueOf(image.colour), GreenOf(image.colour), RedOf(image.colour)});
      if (image.bits == 32) row.push_back(image.alpha);
    }
    row.resize(colour_stride);
    out.insert(out.end(), row.begin(), row.end());
  }
  if (!image.with_mask) return out;
  const std::size_t mask_stride = (static_cast<std::size_t>(image.width) + 31) / 32 * 4;
  Bytes mask(mask_stride * image.height);
  for (const auto& [x, y] : image.transparent)
    mask[(image.height - 1 - y) * mask_stride + x / 8] |=
        static_cast<std::uint8_t>(0x80 >> (x % 8));
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

// The smallest PNG header an icon image can start with: the signature and an IHDR chunk.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, methods, CRC
  return out;
}

// An icon file holding the images in the given order, each placed right after the directory.
Bytes IconFile(const std::vector<Bytes>& images) {
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (const Bytes& image : images) {
    out.insert(out.end(), {0, 0, 0, 0});  // the sizes here are not trusted, the image's are
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(image.size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    offset += image.size();
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

Bitmap Decode(const Bytes& file) {
  IcoDecodeResult result = DecodeIco(file);
  EXPECT_TRUE(result) << result.error;
  return result ? *result.bitmap : Bitmap();
}

TEST(IcoDecode, ChoosesTheLargestAreaThenTheDeepestImage) {
  struct Case {
    std::vector<IconImageSpec> images;
    int width, height;
    ColorRef colour;
  };
  const std::vector<Case> cases = {
      {{{.width = 2, .height = 2, .colour = kRed}, {.width = 4, .height = 4, .colour = kGreen}},
       4,
       4,
       kGreen},
      {{{.width = 4, .height = 4, .colour = kGreen}, {.width = 2, .height = 2, .colour = kRed}},
       4,
       4,
       kGreen},
      // Area, not width, decides: 5 x 1 is smaller than 3 x 3.
      {{{.width = 5, .height = 1, .colour = kRed}, {.width = 3, .height = 3, .colour = kBlue}},
       3,
       3,
       kBlue},
      {{{.width = 3, .height = 3, .bits = 24, .colour = kRed},
        {.width = 3, .height = 3, .bits = 32, .colour = kBlue, .alpha = 255},
        {.width = 3, .height = 3, .bits = 24, .colour = kGreen}},
       3,
       3,
       kBlue},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> images;
    for (const IconImageSpec& image : c.images) images.push_back(BitmapImage(image));
    const Bitmap picture = Decode(IconFile(images));
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    EXPECT_EQ(picture.Pixel(c.width - 1, 0), c.colour);
  }
}

TEST(IcoDecode, MaskedPixelsBecomeWhite) {
  const IconImageSpec image{
      .width = 3, .height = 2, .colour = kRed, .transparent = {{0, 0}, {2, 1}}};
  const Bitmap picture = Decode(IconFile({BitmapImage(image)}));
  ASSERT_EQ(picture.Width(), 3);
  ASSERT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Pixel(0, 0), kWhite);
  EXPECT_EQ(picture.Pixel(1, 0), kRed);
  EXPECT_EQ(picture.Pixel(0, 1), kRed);
  EXPECT_EQ(picture.Pixel(2, 1), kWhite);
}

// 32-bit images with alpha are composited onto white and their mask is ignored; those whose alpha
// bytes are all zero predate alpha and use the mask.
TEST(IcoDecode, AlphaIsCompositedOntoWhite) {
  struct Case {
    std::uint8_t alpha;
    ColorRef expected_at_masked_pixel;
    ColorRef expected_elsewhere;
  };
  const std::vector<Case> cases = {
      {255, kBlue, kBlue},
      {128, MakeColorRef(127, 127, 255), MakeColorRef(127, 127, 255)},
      {0, kWhite, kBlue},
  };
  for (const Case& c : cases) {
    const IconImageSpec image{.width = 2,
                              .height = 1,
                              .bits = 32,
                              .colour = kBlue,
                              .alpha = c.alpha,
                              .transparent = {{0, 0}}};
    const Bitmap picture = Decode(IconFile({BitmapImage(image)}));
    EXPECT_EQ(picture.Pixel(0, 0), c.expected_at_masked_pixel) << int{c.alpha};
    EXPECT_EQ(picture.Pixel(1, 0), c.expected_elsewhere) << int{c.alpha};
  }
}

TEST(IcoDecode, ImageWithoutMaskIsOpaque) {
  const Bitmap picture = Decode(
      IconFile({BitmapImage({.width = 2, .height = 2, .colour = kGreen, .with_mask = false})}));
  EXPECT_EQ(picture, Bitmap(2, 2, kGreen));
}

TEST(IcoDecode, RefusesDamagedAndHostileFiles) {
  const Bytes good = IconFile({BitmapImage({.width = 2, .height = 2})});
  auto with = [](Bytes file, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  constexpr std::size_t kImage = 22;  // the first image, after a one-entry directory
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"header only", Bytes(good.begin(), good.begin() + 6)},
      {"reserved field set", with(good, 0, {1})},
      {"bitmap type", with(good, 2, {3})},
      {"no images", with(good, 4, {0})},
      {"directory past the end", with(good, 4, {0xFF, 0xFF})},
      {"image size past the end", with(good, 14, {0xFF, 0xFF})},
      {"image offset past the end", with(good, 18, {0xFF, 0xFF})},
      {"image offset inside the directory", with(good, 18, {2})},
      {"image cut inside its header", with(good, 14, {20, 0})},
      {"unknown header size", with(good, kImage, {12})},
      {"zero width", with(good, kImage + 4, {0})},
      {"negative height", with(good, kImage + 8, {0xFC, 0xFF, 0xFF, 0xFF})},
      {"run-length compression", with(with(good, kImage + 14, {8, 0, 1}), kImage + 32, {1})},
      {"pixel rows past the image", with(good, kImage + 4, {0, 1})},
      {"width over the limit", with(good, kImage + 4, {0x01, 0x10})},
      {"PNG header over the limit", IconFile({PngHeader(100000, 1)})},
      {"PNG area over the limit", IconFile({PngHeader(4096, 4096)})},
      {"damaged PNG data", IconFile({PngHeader(1, 1)})},
  };
  for (const auto& [name, file] : cases) {
    const IcoDecodeResult result = DecodeIco(file);
    EXPECT_FALSE(result) << name;
    EXPECT_FALSE(result.error.empty()) << name;
  }
}

// ---- Public test files ----

const std::filesystem::path kIcons = test::CorporaSetting() / "ico";

class IcoCorpus : public test::CorporaTest {};

Bytes ReadIconFile(const std::filesystem::path& path) {
  std::ifstream in(path.is_absolute() ? path : kIcons / path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expected sizes and a few pixels come from ImageMagick's reading of the same image with white
// put behind transparent parts. A size of zero means the file must be refused.
struct CorpusCase {
  std::string name;
  int width, height;
  std::vector<std::tuple<int, int, ColorRef>> pixels;
};

const std::vector<CorpusCase>& CorpusCases() {
  static const std::vector<CorpusCase> cases = {
      {"black_and_white.ico", 16, 16, {}},
      {"decompression_bomb.ico", 0, 0, {}},  // a 65535 x 65535 image in 176 bytes
      {"hopper.ico", 16, 16, {{0, 8, MakeColorRef(9, 6, 10)}}},
      {"hopper_256x256.ico", 256, 256, {{0, 128, MakeColorRef(16, 25, 74)}}},
      {"hopper_draw.ico", 16, 16, {}},
      {"hopper_mask.ico", 16, 16, {{0, 8, kWhite}}},  // black under a set mask bit
      {"hopper_unexpected.ico", 16, 16, {}},          // the directory claims 16 x 32
      // Five images, the largest a 256 x 256 PNG with alpha.
      {"pillow.ico",
       256,
       256,
       {{44, 108, MakeColorRef(163, 59, 13)},
        {227, 160, kWhite},
        {95, 233, MakeColorRef(235, 234, 234)}}},
      // 16, 32 and 48 pixels, 32 bits with alpha; the largest comes last.
      {"python.ico",
       48,
       48,
       {{9, 23, MakeColorRef(71, 130, 178)},
        {45, 12, kWhite},
        {12, 29, MakeColorRef(255, 237, 119)}}},
      {"qt-icons/invalid/35floppy.ico", 0, 0, {}},  // directory of 65535 images in 1078 bytes
      {"qt-icons/valid/35FLOPPY.ICO", 32, 32, {{31, 17, 0}, {7, 10, kWhite}}},
      {"qt-icons/valid/AddPerfMon.ico", 32, 32, {}},
      {"qt-icons/valid/App.ico", 16, 16, {}},
      {"qt-icons/valid/Obj_N2_Internal_Mem.ico", 48, 48, {}},
      {"qt-icons/valid/Qt.ico", 256, 256, {}},
      {"qt-icons/valid/Status_Play.ico", 16, 16, {}},
      {"qt-icons/valid/TIMER01.ICO", 32, 32, {}},
      {"qt-icons/valid/WORLD.ico", 32, 32, {}},
      {"qt-icons/valid/WORLDH.ico", 32, 32, {}},
      {"qt-icons/valid/abcardWindow.ico", 48, 48, {}},
      // 48 x 48 in 4, 8 and 32 bits: the 32-bit one, partly transparent, is chosen.
      {"qt-icons/valid/semitransparent.ico",
       48,
       48,
       {{35, 22, MakeColorRef(105, 176, 237)},
        {45, 18, kWhite},
        {38, 36, MakeColorRef(134, 134, 134)}}},
      {"qt-icons/valid/trolltechlogo_tiny.ico", 103, 16, {}},
      {"qt-icons/valid/yellow.cur", 32, 32, {}},
  };
  return cases;
}

TEST_F(IcoCorpus, EveryFileDecodesAsExpectedOrIsRefused) {
  std::set<std::string> listed;
  for (const CorpusCase& c : CorpusCases()) listed.insert(c.name);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kIcons)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(kIcons).generic_string();
    EXPECT_TRUE(listed.count(name)) << name << " has no expectation";
  }
  for (const CorpusCase& c : CorpusCases()) {
    const Bytes file = ReadIconFile(c.name);
    ASSERT_FALSE(file.empty()) << c.name;
    const IcoDecodeResult result = DecodeIco(file);
    if (c.width == 0) {
      EXPECT_FALSE(result) << c.name;
      EXPECT_FALSE(result.error.empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(result) << c.name << ": " << result.error;
    EXPECT_EQ(result.bitmap->Width(), c.width) << c.name;
    EXPECT_EQ(result.bitmap->Height(), c.height) << c.name;
    for (const auto& [x, y, colour] : c.pixels) {
      const ColorRef got = result.bitmap->Pixel(x, y);
      EXPECT_NEAR(RedOf(got), RedOf(colour), 1) << c.name << " at " << x << "," << y;
      EXPECT_NEAR(GreenOf(got), GreenOf(colour), 1) << c.name << " at " << x << "," << y;
      EXPECT_NEAR(BlueOf(got), BlueOf(colour), 1) << c.name << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quelda
