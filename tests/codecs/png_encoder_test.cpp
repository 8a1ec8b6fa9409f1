/*
 * Tests the PNG writer by reading what it writes back through the raster decoder and comparing
 * pixels, and checks how picture file types are found from a name's extension. The gradient gives
 * each pixel its own colour, so any mix-up of channels, rows or columns changes the comparison. A
 * file cut to half its length checks that damaged data is refused.
 */
#include "codecs/png_encoder.h"

#include <gtest/gtest.h>

#include "codecs/image_file_type.h"
#include "codecs/picture_file.h"
#include "codecs/png_decoder.h"

namespace quelda {
namespace {

// Every pixel different, so a swapped channel, a shifted row or a lost column shows.
Bitmap Gradient(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(
          x, y,
          MakeColorRef(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                       static_cast<std::uint8_t>(x + y)));
  return picture;
}

TEST(PngEncoderTest, WhatIsWrittenDecodesToTheSamePixels) {
  // A single pixel and small, odd-sided sizes, where a row or column lost at an edge shows in the
  // comparison.
  for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {37, 19}}) {
    const Bitmap picture = Gradient(width, height);
    const std::vector<std::uint8_t> png = EncodePng(picture);
    ASSERT_TRUE(HasPngSignature(png));
    const PictureReadResult read = DecodeRasterPicture(png, ImageFileType::kPng);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.bitmap, picture) << width << "x" << height;
  }
}

TEST(PngEncoderTest, AnEmptyPictureWritesNothing) { EXPECT_TRUE(EncodePng(Bitmap()).empty()); }

TEST(PngEncoderTest, NewPictureTypesByExtension) {
  // The extension is matched in any case, and neither the trailing space nor the dot in the folder
  // name changes the result.
  EXPECT_EQ(ImageFileTypeOf("logo.PNG "), ImageFileType::kPng);
  EXPECT_EQ(ImageFileTypeOf("/a.b/logo.svg"), ImageFileType::kSvg);
  EXPECT_EQ(ImageFileTypeOf("photo.WebP"), ImageFileType::kWebp);
  EXPECT_TRUE(IsExportType(ImageFileType::kPng));
  EXPECT_FALSE(IsExportType(ImageFileType::kSvg));
  EXPECT_FALSE(IsExportType(ImageFileType::kWebp));
}

TEST(PngEncoderTest, DamagedPngIsRefused) {
  std::vector<std::uint8_t> png = EncodePng(Gradient(20, 20));
  // Half the bytes are dropped, and the decoder must report failure rather than a picture.
  png.resize(png.size() / 2);
  EXPECT_FALSE(DecodeRasterPicture(png, ImageFileType::kPng));
}

}  // namespace
}  // namespace quelda
