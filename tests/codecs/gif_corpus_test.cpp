/*
 * Checks the GIF decoder against reference files on disk and against ImageMagick. The conformance
 * test takes each name listed in the suite's TESTS file and reads its .conf for the input file,
 * the expected size and an RGBA pixel file. It then decodes the input and compares every pixel,
 * and it requires refusal where the .conf gives no frames. The corpus sweep only asks that each
 * GIF in several folders either decodes to a non-empty bitmap or returns an error. The interop
 * tests compare our decoding with ImageMagick's on files written by each side, and they skip when
 * ImageMagick is missing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"
#include "support/corpora_fixture.h"
#include "support/gif_test_support.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using gif_test::kCorpora;

// Two empty fixtures, so the corpus tests fall under separate suite names; any setup comes from
// test::CorporaTest.
class GifConformanceSuite : public test::CorporaTest {};
class GifCorpora : public test::CorporaTest {};

// The `key = value` lines of a conformance suite's .conf file (sections flattened).
std::map<std::string, std::string> ReadConf(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Only " = " with a space on each side splits a line, so a value that itself contains " = "
    // keeps everything after the first one.
    const auto equals = line.find(" = ");
    if (line.empty() || line[0] == '#' || equals == std::string::npos) {
      // A key with an empty value, such as "frames =", has no trailing space. It is stored as "":
      // bare is 6 and 6 + 2 equals the length 8. Other lines without " = " and comment lines are
      // dropped.
      const auto bare = line.find(" =");
      if (bare != std::string::npos && bare + 2 == line.size()) values[line.substr(0, bare)] = "";
      continue;
    }
    // emplace keeps the first value when a key repeats, while the empty-value branch above
    // overwrites.
    values.emplace(line.substr(0, equals), line.substr(equals + 3));
  }
  return values;
}

// The names the suite runs: the lines of TESTS that are not commented out.
std::vector<std::string> SuiteTests() {
  std::vector<std::string> names;
  // If TESTS cannot be read, the list comes back empty and the conformance test stops at its first
  // assertion.
  std::ifstream in(kCorpora / "gif-suite" / "TESTS");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

// The suite's reference reader refuses files with a plain-text block; we skip such blocks, as web
// browsers do, and show the image.
const std::set<std::string> kReadAlthoughTheSuiteRefuses = {"plain-text"};

TEST_F(GifConformanceSuite, FirstFramesMatchAndInvalidFilesAreRefused) {
  const fs::path suite = kCorpora / "gif-suite";
  const std::vector<std::string> names = SuiteTests();
  ASSERT_FALSE(names.empty());
  int refused = 0, compared = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto conf = ReadConf(suite / (name + ".conf"));
    const GifDecodeResult result = DecodeGif(gif_test::ReadBytes(suite / conf["input"]));
    // Names in this set only need to decode. Their pixels are not compared, and they count toward
    // neither total below.
    if (kReadAlthoughTheSuiteRefuses.count(name) != 0) {
      EXPECT_TRUE(result) << result.error;
      continue;
    }
    // operator[] yields "" both for a missing frames key and for "frames =", so either one means
    // the file must be refused.
    if (conf["frames"].empty()) {
      EXPECT_FALSE(result) << "should be refused";
      ++refused;
      continue;
    }
    ASSERT_TRUE(result) << result.error;
    const Bitmap& bitmap = *result.bitmap;
    ASSERT_EQ(bitmap.Width(), std::stoi(conf["width"]));
    ASSERT_EQ(bitmap.Height(), std::stoi(conf["height"]));
    const std::vector<std::uint8_t> rgba = gif_test::ReadBytes(suite / conf["pixels"]);
    // The reference holds four bytes per pixel, so a 3 x 2 image needs 24 bytes; a size mismatch
    // stops the check before any out-of-range reads.
    ASSERT_EQ(rgba.size(),
              std::size_t{4} * static_cast<std::size_t>(bitmap.Width() * bitmap.Height()));
    int mismatches = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        const std::uint8_t* expected =
            rgba.data() + 4 * (static_cast<std::size_t>(y) * bitmap.Width() + x);
        // Where the reference alpha is zero, only transparency must agree and the colour is
        // ignored. Elsewhere the RGB must match exactly, and non-zero alpha values are not
        // otherwise checked.
        const bool transparent = expected[3] == 0;
        if (result.IsTransparent(x, y) != transparent ||
            (!transparent &&
             bitmap.Pixel(x, y) != MakeColorRef(expected[0], expected[1], expected[2])))
          ++mismatches;
      }
    // Mismatches are counted rather than asserted per pixel, so a bad frame gives one failure
    // instead of thousands.
    EXPECT_EQ(mismatches, 0);
    ++compared;
  }
  // Guard against a suite listing that silently stopped matching its files.
  EXPECT_GT(compared, 40);
  EXPECT_GT(refused, 3);
}

TEST_F(GifCorpora, EveryGifDecodesOrIsRefusedWithAReason) {
  int decoded = 0, refused = 0;
  for (const char* folder : {"gif", "gif-suite", "misc-pillow", "misc-qt"}) {
    for (const auto& entry : fs::directory_iterator(kCorpora / folder)) {
      const std::vector<std::uint8_t> bytes = gif_test::ReadBytes(entry.path());
      // Anything whose first three bytes are not "GIF" is skipped, so other files in these folders
      // count toward neither total.
      if (bytes.size() < 3 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') continue;
      SCOPED_TRACE(entry.path().string());
      const GifDecodeResult result = DecodeGif(bytes);
      if (result) {
        EXPECT_FALSE(result.bitmap->Empty());
        EXPECT_TRUE(result.error.empty());
        ++decoded;
      } else {
        EXPECT_FALSE(result.error.empty());
        ++refused;
      }
    }
  }
  // A decoder that refused everything would pass the loop: 129 of these files are sound.
  EXPECT_GE(decoded, 120) << refused << " refused";
}

TEST_F(GifCorpora, InterlacedAndPlainCopiesOfAPictureDecodeAlike) {
  const GifDecodeResult plain = DecodeGif(gif_test::ReadBytes(kCorpora / "gif" / "treescap.gif"));
  const GifDecodeResult interlaced =
      DecodeGif(gif_test::ReadBytes(kCorpora / "gif" / "treescap-interlaced.gif"));
  ASSERT_TRUE(plain) << plain.error;
  ASSERT_TRUE(interlaced) << interlaced.error;
  EXPECT_EQ(*plain.bitmap, *interlaced.bitmap);
}

// Pixels as ImageMagick decodes a file: 8-bit RGB, row by row.
std::optional<std::vector<std::uint8_t>> ImageMagickPixels(const fs::path& gif) {
  // "[0]" selects the first frame and "rgb:-" writes packed 8-bit RGB to standard output. The
  // callers compare those bytes directly with Bitmap::Data().
  return gif_test::RunCommand("convert '" + gif.string() + "[0]' -depth 8 rgb:-");
}

// Writes a binary PPM: a P6 header with the size and a maximum of 255, followed by Data()
// unchanged. This matches only if Data() holds three bytes per pixel in row order, which the
// comparisons in this file also assume.
void WritePpm(const fs::path& path, const Bitmap& bitmap) {
  const std::string header =
      "P6\n" + std::to_string(bitmap.Width()) + " " + std::to_string(bitmap.Height()) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), bitmap.Data().begin(), bitmap.Data().end());
  gif_test::WriteBytes(path, bytes);
}

Bitmap FewColourBitmap() {
  // A 97 x 41 off-white picture with stripes in the odd columns 3..89 of rows 5..29. Red follows
  // x, so there are 44 stripe colours plus the background, 45 in all, well within one 256-entry
  // palette.
  Bitmap bitmap(97, 41, MakeColorRef(250, 250, 240));
  for (int y = 5; y < 30; ++y)
    for (int x = 3; x < 90; x += 2)
      bitmap.SetPixel(x, y, MakeColorRef(static_cast<std::uint8_t>(x), 20, 90));
  return bitmap;
}

TEST(GifInterop, ImageMagickReadsOurFilesAsWeDo) {
  if (!gif_test::HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  gif_test::TempFolder folder;
  int index = 0;
  for (const Bitmap& source : {FewColourBitmap(), gif_test::PhotoLikeBitmap(320, 200, 21)}) {
    // index gives each source its own file name in the temporary folder.
    const fs::path path = folder.Path() / ("ours" + std::to_string(index++) + ".gif");
    const std::vector<std::uint8_t> gif = EncodeGif(source);
    gif_test::WriteBytes(path, gif);
    const GifDecodeResult ours = DecodeGif(gif);
    ASSERT_TRUE(ours) << ours.error;
    const auto theirs = ImageMagickPixels(path);
    ASSERT_TRUE(theirs);
    // Both readers decode the same bytes, so the test passes whenever they agree, even if the
    // encoder did not reproduce the source exactly.
    EXPECT_TRUE(*theirs == ours.bitmap->Data()) << path;
  }
}

TEST(GifInterop, WeReadImageMagicksFilesAsItDoes) {
  if (!gif_test::HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  gif_test::TempFolder folder;
  WritePpm(folder.Path() / "photo.ppm", gif_test::PhotoLikeBitmap(300, 190, 31));
  WritePpm(folder.Path() / "few.ppm", FewColourBitmap());
  // Each pair is an input file and the convert options: a 256-colour undithered photo, an
  // interlaced 64-colour photo, and the few-colour picture both plain and interlaced.
  const std::vector<std::pair<std::string, std::string>> conversions = {
      {"photo.ppm", "+dither -colors 256"},
      {"photo.ppm", "-interlace GIF -colors 64"},
      {"few.ppm", ""},
      {"few.ppm", "-interlace GIF"},
  };
  int index = 0;
  for (const auto& [input, options] : conversions) {
    const fs::path gif = folder.Path() / ("theirs" + std::to_string(index++) + ".gif");
    SCOPED_TRACE(input + " " + options);
    // The options are spliced in unquoted, so the shell splits them into separate arguments; empty
    // options just leave two spaces.
    ASSERT_TRUE(gif_test::RunCommand("convert '" + (folder.Path() / input).string() + "' " +
                                     options + " '" + gif.string() + "'"));
    const GifDecodeResult ours = DecodeGif(gif_test::ReadBytes(gif));
    ASSERT_TRUE(ours) << ours.error;
    const auto theirs = ImageMagickPixels(gif);
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(*theirs == ours.bitmap->Data());
  }
}

}  // namespace
}  // namespace quelda
