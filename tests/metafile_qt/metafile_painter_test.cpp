#include "metafile/qt/metafile_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "metafile/qt/metafile_picture.h"
#include "support/corpora.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kCorpus = test::CorporaSetting() / "metafile";
constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Difference {
  double mean = 0;          // mean absolute difference per channel, 0..255
  double off_fraction = 0;  // share of pixels unlike every reference pixel around them
};

// Colour distance of two RGB pixels: the largest channel difference.
int Distance(const std::uint8_t* a, const std::uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// A pixel is off when it is unlike each of the reference pixels within one pixel of it, so
// outlines that differ by antialiasing or by a pixel of rounding do not count, but a wrong
// fill, a missing figure or a shifted shape do.
Difference Compare(const Bitmap& ours, const QImage& reference) {
  constexpr int kUnlike = 96;
  const QImage ref = reference.convertToFormat(QImage::Format_RGB888);
  std::int64_t total = 0, off = 0;
  for (int y = 0; y < ours.Height(); ++y) {
    for (int x = 0; x < ours.Width(); ++x) {
      const std::uint8_t* a = ours.Row(y) + 3 * x;
      const std::uint8_t* b = ref.constScanLine(y) + 3 * x;
      total += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      bool matched = false;
      for (int ny = std::max(0, y - 1); ny <= std::min(ours.Height() - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(ours.Width() - 1, x + 1); ++nx)
          matched = matched || Distance(a, ref.constScanLine(ny) + 3 * nx) <= kUnlike;
      off += matched ? 0 : 1;
    }
  }
  const double pixels = static_cast<double>(ours.Width()) * ours.Height();
  return {static_cast<double>(total) / (pixels * 3), static_cast<double>(off) / pixels};
}

// The system that made the WMF references converted the file without its placeable header's
// picture size, and then the picture is framed by the bounds of what is drawn. This sample
// draws its circle 256 units right of and below its bounding box, which we honour, so the
// comparison frames our rendering the same way: the figures' bounds widened by the pen.
void FrameByDrawing(Metafile& metafile) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  std::int32_t pen = 0;
  for (const metafile::Command& command : metafile.commands) {
    if (const auto* create = std::get_if<metafile::CreatePen>(&command))
      pen = std::max(pen, create->pen.width);
    if (const auto* poly = std::get_if<metafile::Poly>(&command)) {
      for (const metafile::Point& p : poly->points) {
        left = std::min<double>(left, p.x);
        top = std::min<double>(top, p.y);
        right = std::max<double>(right, p.x);
        bottom = std::max<double>(bottom, p.y);
      }
    }
  }
  metafile.frame_left = left - pen / 2.0;
  metafile.frame_top = top - pen / 2.0;
  metafile.frame_right = right + pen / 2.0;
  metafile.frame_bottom = bottom + pen / 2.0;
}

struct ReferenceCase {
  const char* metafile;
  const char* reference;
  bool framed_by_drawing;
  double max_off_fraction;
};

// The references come from the system the formats were made for, which draws without
// antialiasing and rounds curves and line ends its own way, while we antialias. So outline
// pixels differ (on the 82-pixel WMF reference the outline ring is about 6 % of the picture,
// which is most of its mean difference), but a wrong fill colour over the circle would move the
// mean by over 60, and a circle 5 % too large puts over 10 % of the pixels off. The WMF frame
// is our estimate of the other player's, which leaves the outline up to two pixels out of
// place there, hence 2 % off allowed against 0.5 % for the EMF.
TEST(MetafilePainter, SamplesLookLikeTheirReferences) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  constexpr double kMaxMean = 8.0;
  const ReferenceCase cases[] = {
      {"drawing.emf", "drawing_emf_ref.png", false, 0.005},
      {"drawing.wmf", "drawing_wmf_ref.png", true, 0.02},
      {"drawing.wmf", "drawing_wmf_ref_144.png", true, 0.02},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.reference);
    const QImage reference(QString::fromStdString((kCorpus / c.reference).string()));
    ASSERT_FALSE(reference.isNull());
    MetafileParseResult parsed = ParseMetafile(ReadFile(kCorpus / c.metafile));
    ASSERT_TRUE(parsed) << parsed.error;
    if (c.framed_by_drawing) FrameByDrawing(*parsed.metafile);
    const Bitmap ours = RenderMetafileAt(*parsed.metafile, reference.width(), reference.height());
    ASSERT_EQ(ours.Width(), reference.width());
    ASSERT_EQ(ours.Height(), reference.height());
    const Difference d = Compare(ours, reference);
    EXPECT_LT(d.mean, kMaxMean);
    EXPECT_LT(d.off_fraction, c.max_off_fraction);
    RecordProperty(c.reference,
                   std::to_string(d.mean) + " mean, " + std::to_string(d.off_fraction) + " off");
  }
}

TEST(MetafilePainter, RendersAtTheMetafilesOwnSizeOnWhite) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  for (const char* name : {"drawing.emf", "drawing.wmf"}) {
    SCOPED_TRACE(name);
    std::string error;
    const std::optional<Bitmap> picture = RenderMetafile(ReadFile(kCorpus / name), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->Width(), 110);
    EXPECT_EQ(picture->Height(), 110);
    EXPECT_EQ(picture->Pixel(55, 55), kRed);  // the circle's inside
    EXPECT_EQ(picture->Pixel(1, 1), kWhite);  // outside the circle
  }
}

TEST(MetafilePainter, AMetafileWithoutASizeGivesAnEmptyPicture) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  const Bytes placeable = ReadFile(kCorpus / "drawing.wmf");
  const Bytes plain(placeable.begin() + 22, placeable.end());  // without the placeable header
  std::string error;
  const std::optional<Bitmap> picture = RenderMetafile(plain, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_TRUE(picture->Empty());
}

TEST(MetafilePainter, RefusedFilesSayWhy) {
  std::string error;
  EXPECT_FALSE(RenderMetafile(Bytes{'B', 'M', 0, 0}, &error));
  EXPECT_FALSE(error.empty());
}

// The mapping-mode samples draw one design through each mapping mode; whatever the units,
// the same picture must come out.
TEST(MetafilePainter, MappingModesDrawTheSamePicture) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  auto render = [](const char* name) {
    std::string error;
    std::optional<Bitmap> picture = RenderMetafile(ReadFile(kCorpus / name), &error);
    EXPECT_TRUE(picture) << name << ": " << error;
    return picture.value_or(Bitmap());
  };
  const Bitmap text_mode = render("test_mm_text_ref.emf");
  for (const char* name :
       {"test_mm_lometric_ref.emf", "test_mm_himetric_ref.emf", "test_mm_loenglish_ref.emf",
        "test_mm_hienglish_ref.emf", "test_mm_twips_ref.emf", "test_mm_isotropic_ref.emf",
        "test_mm_anisotropic_ref.emf"}) {
    SCOPED_TRACE(name);
    const Bitmap picture = render(name);
    ASSERT_EQ(picture.Width(), text_mode.Width());
    ASSERT_EQ(picture.Height(), text_mode.Height());
    QImage as_image(text_mode.Width(), text_mode.Height(), QImage::Format_RGB888);
    for (int y = 0; y < text_mode.Height(); ++y)
      std::copy_n(text_mode.Row(y), text_mode.Width() * 3, as_image.scanLine(y));
    const Difference d = Compare(picture, as_image);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.off_fraction, 0.01);
  }
}

// Every sample, damaged ones included, is drawn or refused: never a crash or a hang.
TEST(MetafilePainter, EveryCorpusFileRendersOrIsRefused) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  int drawn = 0, refused = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".emf" && extension != ".wmf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    const std::optional<Bitmap> picture = RenderMetafile(ReadFile(entry.path()), &error);
    if (!picture) {
      EXPECT_FALSE(error.empty());
      ++refused;
      continue;
    }
    EXPECT_LE(picture->Width(), kMaxMetafilePictureSide);
    if (!picture->Empty()) ++drawn;
  }
  // A painter that refused everything, or drew nothing, would pass the loop: 31 of the 35
  // samples draw a picture.
  EXPECT_GE(drawn, 28) << refused << " refused";
}

}  // namespace
}  // namespace quelda
