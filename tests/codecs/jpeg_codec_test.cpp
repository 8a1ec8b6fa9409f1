#include "codecs/jpeg_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "support/corpora_fixture.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSof0 = 0xC0;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kDqt = 0xDB;
constexpr std::uint8_t kEoi = 0xD9;

// Smooth gradients with a sharp-edged red block, whose colour edges cost the most at the
// encoder's halved colour resolution: what a card looks like to the encoder.
Bitmap TestPicture(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y,
                       MakeColorRef(static_cast<std::uint8_t>(x * 255 / width),
                                    static_cast<std::uint8_t>(y * 255 / height),
                                    static_cast<std::uint8_t>(128 + (x - y) / 4)));
  for (int y = height / 4; y < height / 2; ++y)
    for (int x = width / 4; x < width / 2; ++x) picture.SetPixel(x, y, MakeColorRef(200, 30, 40));
  return picture;
}

double Psnr(const Bitmap& a, const Bitmap& b) {
  double squared = 0;
  for (std::size_t i = 0; i < a.Data().size(); ++i) {
    const double d = a.Data()[i] - b.Data()[i];
    squared += d * d;
  }
  const double mean = squared / static_cast<double>(a.Data().size());
  return 10 * std::log10(255.0 * 255.0 / mean);
}

struct Segment {
  std::uint8_t marker;
  Bytes payload;  // without the length field
};

// The marker segments from the start of the file up to and including the first scan header.
std::vector<Segment> HeaderSegments(const Bytes& file) {
  std::vector<Segment> segments;
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const std::uint8_t marker = file[at + 1];
    const std::size_t length = file[at + 2] << 8 | file[at + 3];
    if (at + 2 + length > file.size()) break;
    segments.push_back({marker, Bytes(file.begin() + at + 4, file.begin() + at + 2 + length)});
    if (marker == kSos) break;
    at += 2 + length;
  }
  return segments;
}

Bitmap Decode(const Bytes& file) {
  JpegDecodeResult result = DecodeJpeg(file);
  EXPECT_TRUE(result) << result.error;
  return result ? *result.bitmap : Bitmap();
}

TEST(JpegEncode, RoundTripKeepsThePicture) {
  for (const auto& [width, height] : {std::pair{64, 48}, std::pair{67, 45}, std::pair{1, 1}}) {
    const Bitmap original = TestPicture(width, height);
    const Bitmap decoded = Decode(EncodeJpeg(original));
    ASSERT_EQ(decoded.Width(), width);
    ASSERT_EQ(decoded.Height(), height);
    EXPECT_GT(Psnr(original, decoded), 30.0) << width << "x" << height;
  }
}

// Mail readers show baseline files reliably: one SOF0 frame of three 8-bit components, and no
// progressive or other frame type.
TEST(JpegEncode, WritesABaselineColourFrame) {
  const Bytes file = EncodeJpeg(TestPicture(40, 30));
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);
  int frames = 0;
  for (const Segment& segment : HeaderSegments(file)) {
    const bool is_frame = segment.marker >= 0xC0 && segment.marker <= 0xCF &&
                          segment.marker != 0xC4 && segment.marker != 0xC8 &&
                          segment.marker != 0xCC;
    if (!is_frame) continue;
    ++frames;
    ASSERT_EQ(segment.marker, kSof0);
    EXPECT_EQ(segment.payload[0], 8);                             // sample precision
    EXPECT_EQ(segment.payload[1] << 8 | segment.payload[2], 30);  // height
    EXPECT_EQ(segment.payload[3] << 8 | segment.payload[4], 40);  // width
    EXPECT_EQ(segment.payload[5], 3);                             // components
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(file[file.size() - 2], 0xFF);
  EXPECT_EQ(file.back(), kEoi);
}

// The quantisation tables are the example tables of the JPEG standard scaled to quality 90:
// each entry times (200 - 2 * 90) percent, rounded, at least 1.
TEST(JpegEncode, QuantisesAtQuality90) {
  constexpr std::array<int, 64> kLuminance = {
      16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
      14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
      18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
      49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  constexpr std::array<int, 64> kChrominance = {
      17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
      99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  // File order of the coefficients: the zig-zag scan of the 8 x 8 block.
  constexpr std::array<int, 64> kZigZag = {
      0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
      41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
      30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  auto scaled = [](int value) { return std::max(1, (value * 20 + 50) / 100); };

  std::vector<std::pair<int, Bytes>> tables;  // table number, 64 entries in file order
  for (const Segment& segment : HeaderSegments(EncodeJpeg(TestPicture(16, 16)))) {
    if (segment.marker != kDqt) continue;
    for (std::size_t at = 0; at + 65 <= segment.payload.size(); at += 65) {
      ASSERT_EQ(segment.payload[at] >> 4, 0) << "8-bit entries";
      tables.emplace_back(segment.payload[at] & 15, Bytes(segment.payload.begin() + at + 1,
                                                          segment.payload.begin() + at + 65));
    }
  }
  ASSERT_EQ(tables.size(), 2u);
  for (const auto& [number, entries] : tables) {
    const std::array<int, 64>& example = number == 0 ? kLuminance : kChrominance;
    for (int k = 0; k < 64; ++k)
      EXPECT_EQ(entries[k], scaled(example[kZigZag[k]])) << "table " << number << " entry " << k;
  }
}

TEST(JpegEncode, EmptyPictureGivesNoBytes) { EXPECT_TRUE(EncodeJpeg(Bitmap()).empty()); }

// A file cut short decodes as far as it goes: its first row of blocks, which the cut file holds
// whole, comes out as from the whole file, and the missing part does not.
TEST(JpegDecode, FileCutShortKeepsWhatItHolds) {
  const Bytes whole = EncodeJpeg(TestPicture(64, 64));
  const Bitmap complete = Decode(whole);
  const JpegDecodeResult cut =
      DecodeJpeg(Bytes(whole.begin(), whole.begin() + whole.size() * 3 / 4));
  ASSERT_TRUE(cut) << cut.error;
  EXPECT_TRUE(cut.truncated);
  EXPECT_FALSE(DecodeJpeg(whole).truncated);
  ASSERT_EQ(cut.bitmap->Width(), 64);
  ASSERT_EQ(cut.bitmap->Height(), 64);
  const std::size_t first_rows = 8 * 64 * 3;  // the first row of blocks
  EXPECT_TRUE(std::equal(complete.Data().begin(), complete.Data().begin() + first_rows,
                         cut.bitmap->Data().begin()));
  EXPECT_FALSE(complete == *cut.bitmap);
}

// A progressive file whose last scan is repeated past the scan limit: libjpeg only warns about
// the repetition, so without the limit it would read on.
Bytes WithRepeatedLastScan(const Bytes& file, int repeats) {
  std::size_t last_scan = 0;
  for (std::size_t at = 0; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] == kSos) last_scan = at;
  const std::size_t end = file.size() - 2;  // the end-of-image marker
  Bytes out(file.begin(), file.begin() + end);
  for (int i = 0; i < repeats; ++i)
    out.insert(out.end(), file.begin() + last_scan, file.begin() + end);
  out.insert(out.end(), {0xFF, kEoi});
  return out;
}

const std::filesystem::path kCorpora = test::CorporaSetting();

class JpegCorpus : public test::CorporaTest {};

Bytes ReadCorpusFile(const std::filesystem::path& path) {
  std::ifstream in(path.is_absolute() ? path : kCorpora / path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame header of a small picture with its sides replaced.
Bytes WithSize(Bytes file, int width, int height) {
  for (std::size_t at = 0; at + 9 < file.size(); ++at) {
    if (file[at] != 0xFF || file[at + 1] != kSof0) continue;
    file[at + 5] = static_cast<std::uint8_t>(height >> 8);
    file[at + 6] = static_cast<std::uint8_t>(height);
    file[at + 7] = static_cast<std::uint8_t>(width >> 8);
    file[at + 8] = static_cast<std::uint8_t>(width);
    break;
  }
  return file;
}

TEST(JpegDecode, RefusesDamagedAndHostileFiles) {
  const Bytes good = EncodeJpeg(TestPicture(32, 32));
  std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"start of image only", Bytes{0xFF, 0xD8}},
      {"cut inside the headers", Bytes(good.begin(), good.begin() + 100)},
      {"65000 pixels square", WithSize(good, 65000, 65000)},
      {"wider than the limit allows", WithSize(good, 65500, 1025)},
      {"zero height", WithSize(good, 32, 0)},
  };
  // The scan limit needs a progressive file, and the encoder writes only baseline ones.
  if (test::CorporaDir()) {
    const Bytes progressive = ReadCorpusFile("jpeg/progressive_huffman/32x32x8_ycbcr.jpg");
    ASSERT_TRUE(DecodeJpeg(WithRepeatedLastScan(progressive, 10)));
    cases.emplace_back("too many scans", WithRepeatedLastScan(progressive, kMaxJpegScans));
  }
  for (const auto& [name, file] : cases) {
    const JpegDecodeResult result = DecodeJpeg(file);
    EXPECT_FALSE(result) << name;
    EXPECT_FALSE(result.error.empty()) << name;
  }
}

// ---- Public test files ----

// What a jpegsuite description says about its picture: libjpeg reads 8-bit sequential and
// progressive frames, Huffman or arithmetic coded, whose height is in the frame header; not
// 12-bit samples, lossless frames, JPEG-LS, or a height given later in a DNL segment.
struct SuiteDescription {
  int width = 0;
  int height = 0;
  bool readable = false;
};

SuiteDescription Describe(const std::string& json) {
  std::smatch size, frame;
  SuiteDescription description;
  if (std::regex_search(json, size, std::regex(R"re("width": (\d+),\s*"height": (\d+))re"))) {
    description.width = std::stoi(size[1]);
    description.height = std::stoi(size[2]);
  }
  const std::regex frame_pattern(
      R"re("type": "SOF(\d+)",\s*"precision": (\d+),\s*"number_of_lines": (\d+))re");
  if (std::regex_search(json, frame, frame_pattern)) {
    const int type = std::stoi(frame[1]);
    const bool supported_type = type == 0 || type == 1 || type == 2 || type == 9 || type == 10;
    description.readable = supported_type && frame[2] == "8" && frame[3] != "0";
  }
  return description;
}

TEST_F(JpegCorpus, SuiteFilesDecodeWhenLibjpegReadsThem) {
  int readable = 0, refused = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpora / "jpeg")) {
    if (entry.path().extension() != ".jpg") continue;
    std::filesystem::path json_path = entry.path();
    json_path.replace_extension(".json");
    const Bytes json = ReadCorpusFile(json_path);
    const SuiteDescription description = Describe(std::string(json.begin(), json.end()));
    ASSERT_GT(description.width, 0) << json_path;
    const JpegDecodeResult result = DecodeJpeg(ReadCorpusFile(entry.path()));
    const std::string name = entry.path().lexically_relative(kCorpora).string();
    EXPECT_EQ(bool(result), description.readable) << name << ": " << result.error;
    if (!result) {
      EXPECT_FALSE(result.error.empty()) << name;
      ++refused;
      continue;
    }
    ++readable;
    EXPECT_FALSE(result.truncated) << name;
    EXPECT_EQ(result.bitmap->Width(), description.width) << name;
    EXPECT_EQ(result.bitmap->Height(), description.height) << name;
  }
  // Both outcomes occur, so that the rule above is exercised both ways.
  EXPECT_GT(readable, 0);
  EXPECT_GT(refused, 0);
}

// Pixels as ImageMagick decodes the same files.
TEST_F(JpegCorpus, PixelsMatchAnIndependentDecoder) {
  const std::vector<std::tuple<std::string, int, int, ColorRef>> cases = {
      {"jpeg/baseline/32x32x8_ycbcr_2x2_2x1_1x2.jpg", 16, 10, MakeColorRef(255, 255, 0)},
      {"jpeg/baseline/32x32x8_ycbcr_2x2_2x1_1x2.jpg", 28, 20, MakeColorRef(134, 134, 0)},
      {"jpeg/progressive_huffman/32x32x8_rgb.jpg", 28, 20, MakeColorRef(131, 131, 0)},
      {"jpeg/progressive_arithmetic/32x32x8_ycbcr_2x2_1x1_1x1.jpg", 16, 10,
       MakeColorRef(255, 255, 0)},
      {"jpeg/extended_arithmetic/32x32x8_grayscale.jpg", 5, 5, MakeColorRef(169, 169, 169)},
      {"misc-qt/txts.jpg", 45, 34, MakeColorRef(236, 202, 174)},
      {"misc-qt/beavis.jpg", 100, 200, MakeColorRef(88, 88, 88)},
  };
  for (const auto& [name, x, y, colour] : cases) {
    const Bitmap picture = Decode(ReadCorpusFile(name));
    ASSERT_FALSE(picture.Empty()) << name;
    const ColorRef got = picture.Pixel(x, y);
    EXPECT_NEAR(RedOf(got), RedOf(colour), 2) << name << " at " << x << "," << y;
    EXPECT_NEAR(GreenOf(got), GreenOf(colour), 2) << name << " at " << x << "," << y;
    EXPECT_NEAR(BlueOf(got), BlueOf(colour), 2) << name << " at " << x << "," << y;
  }
}

// The same picture saved as Adobe CMYK and as YCbCr: the conversion to RGB must agree.
TEST_F(JpegCorpus, AdobeCmykLooksLikeTheColourVersion) {
  const Bitmap cmyk = Decode(ReadCorpusFile("misc-qt/YCbCr_cmyk.jpg"));
  const Bitmap rgb = Decode(ReadCorpusFile("misc-qt/YCbCr_rgb.jpg"));
  ASSERT_EQ(cmyk.Width(), rgb.Width());
  ASSERT_EQ(cmyk.Height(), rgb.Height());
  EXPECT_GT(Psnr(cmyk, rgb), 33.0);
}

TEST_F(JpegCorpus, MiscellaneousFilesDecodeOrAreRefused) {
  const std::vector<std::tuple<std::string, int, int, bool>> cases = {
      // name, width, height, truncated; a width of 0 means refused
      {"misc-qt/beavis.jpg", 350, 350, false},
      {"misc-qt/corrupt.jpg", 0, 0, false},
      {"misc-qt/qtbug13653-no_eoi.jpg", 240, 180, true},  // ends without its end marker
      {"misc-qt/txts.jpg", 91, 69, false},
      {"misc-qt/YCbCr_cmyk.jpg", 75, 50, false},
      {"misc-qt/YCbCr_rgb.jpg", 75, 50, false},
  };
  for (const auto& [name, width, height, truncated] : cases) {
    const JpegDecodeResult result = DecodeJpeg(ReadCorpusFile(name));
    if (width == 0) {
      EXPECT_FALSE(result) << name;
      EXPECT_FALSE(result.error.empty()) << name;
      continue;
    }
    ASSERT_TRUE(result) << name << ": " << result.error;
    EXPECT_EQ(result.bitmap->Width(), width) << name;
    EXPECT_EQ(result.bitmap->Height(), height) << name;
    EXPECT_EQ(result.truncated, truncated) << name;
  }
}

}  // namespace
}  // namespace quelda
