/*
 * Checks the code rows that StampCardImage writes into a card GIF. MakeCodeRow turns text into
 * pixels of kCodeBitOne or kCodeBitZero: a length byte, then the text's bytes, then random bits.
 * ReadCodeRow reads such a row back from a decoded image. The stamp puts the host in the top row
 * and the name in the bottom row and leaves the side columns black, while CropBannerImage removes
 * a one-pixel frame. Gradient and a 256-colour card make the encoder reduce or fill its palette,
 * and the rows must still decode exactly.
 */
#include "document/card_stamp.h"

#include <gtest/gtest.h>

#include <string>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"

namespace quelda {
namespace {

// A bit source that always returns false, so a row's tail is all zeros.
RandomBit Zeros() {
  return [] { return false; };
}

// Any pixel that is neither code colour shows as '?'.
std::string BitsOf(const std::vector<ColorRef>& row, std::size_t count) {
  std::string bits;
  for (std::size_t i = 0; i < count && i < row.size(); ++i)
    bits += row[i] == kCodeBitOne ? '1' : row[i] == kCodeBitZero ? '0' : '?';
  return bits;
}

// A card-like picture with many more than 256 colours, so the encoder has to reduce them.
Bitmap Gradient(int width, int height) {
  Bitmap image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y,
                     MakeColorRef(static_cast<std::uint8_t>(x * 255 / width),
                                  static_cast<std::uint8_t>(120 + y / 2),
                                  static_cast<std::uint8_t>(255 - (x + y) % 200)));
  return image;
}

Bitmap Decode(const std::vector<std::uint8_t>& gif) {
  GifDecodeResult result = DecodeGif(gif);
  EXPECT_TRUE(result) << result.error;
  return result ? *result.bitmap : Bitmap();
}

TEST(CodeRow, CarriesLengthThenBytes) {
  const std::vector<ColorRef> row = MakeCodeRow("AB", 40, Zeros());
  ASSERT_EQ(row.size(), 40u);
  // For "AB": the length 2, then 0x41 and 0x42, each written most significant bit first as
  // 00000010 01000001 01000010.
  EXPECT_EQ(BitsOf(row, 24), "000000100100000101000010");
  EXPECT_EQ(BitsOf(row, 40).substr(24), std::string(16, '0'));  // the random tail
}

TEST(CodeRow, TailIsRandomAndLongTextsAreCut) {
  int ones = 0;
  const std::vector<ColorRef> row = MakeCodeRow("", 2000);
  // After the 8-bit length come 1992 random bits; a range of 800 to 1200 ones leaves room for
  // chance around half.
  for (std::size_t i = 8; i < row.size(); ++i) ones += row[i] == kCodeBitOne;
  EXPECT_GT(ones, 800);
  EXPECT_LT(ones, 1200);

  // Only width - 1 characters are carried; the length byte says how long the text was.
  const std::vector<ColorRef> cut = MakeCodeRow(std::string(300, 'x'), 3, Zeros());
  // Three pixels hold only the first three bits of the length byte.
  EXPECT_EQ(BitsOf(cut, 3), "111");
  EXPECT_TRUE(MakeCodeRow("abc", 0).empty());
}

TEST(StampCardImage, FramesAndCarriesNameAndHost) {
  const std::vector<std::uint8_t> card = EncodeGif(Gradient(336, 192));
  const std::vector<std::uint8_t> stamped = StampCardImage(card, "JOSMITH", "cards.example.org");
  const Bitmap image = Decode(stamped);
  ASSERT_EQ(image.Width(), 336);
  ASSERT_EQ(image.Height(), 192);
  for (int y = 1; y + 1 < image.Height(); ++y) {  // the code rows replace the top and bottom
    EXPECT_EQ(image.Pixel(0, y), 0) << y;
    EXPECT_EQ(image.Pixel(335, y), 0) << y;
  }
  const std::vector<std::uint8_t> host = ReadCodeRow(image, 0);
  const std::vector<std::uint8_t> name = ReadCodeRow(image, 191);
  EXPECT_EQ(std::string(host.begin(), host.end()), "cards.example.org");
  EXPECT_EQ(std::string(name.begin(), name.end()), "JOSMITH");
}

// A card whose GIF uses all 256 colours, none of them the code rows' dark grey: the stamp must
// still come out exactly, so the service server can read the name back.
TEST(StampCardImage, RowsSurviveAFullPalette) {
  Bitmap card(336, 192);
  for (int y = 0; y < card.Height(); ++y)
    for (int x = 0; x < card.Width(); ++x) {
      // x / 21 and y / 12 each run from 0 to 15 over 336 x 192, so index covers all 256 values.
      const int index = (x / 21) + 16 * (y / 12);  // 16 x 16 blocks of distinct colours
      card.SetPixel(x, y,
                    MakeColorRef(static_cast<std::uint8_t>(40 + index % 16 * 13),
                                 static_cast<std::uint8_t>(40 + index / 16 * 13), 200));
    }
  const Bitmap image = Decode(StampCardImage(EncodeGif(card), "JOSMITH", "127.0.0.1"));
  const std::vector<std::uint8_t> name = ReadCodeRow(image, image.Height() - 1);
  const std::vector<std::uint8_t> host = ReadCodeRow(image, 0);
  EXPECT_EQ(std::string(name.begin(), name.end()), "JOSMITH");
  EXPECT_EQ(std::string(host.begin(), host.end()), "127.0.0.1");
  // The name row must use exactly the two code colours, even though the card filled the palette.
  for (int x = 0; x < 64; ++x) {
    const ColorRef pixel = image.Pixel(x, image.Height() - 1);
    EXPECT_TRUE(pixel == kCodeBitOne || pixel == kCodeBitZero) << x;
  }
}

TEST(StampCardImage, NothingToStamp) {
  EXPECT_TRUE(StampCardImage({}, "JO", "host").empty());
  // Empty bytes and a bare "GIF" prefix both give an empty result.
  EXPECT_TRUE(StampCardImage({'G', 'I', 'F'}, "JO", "host").empty());
  EXPECT_TRUE(CropBannerImage({}).empty());
}

TEST(CropBannerImage, RemovesTheFrame) {
  Bitmap banner(60, 20, 0x00FF00);
  for (int x = 0; x < 60; ++x) banner.SetPixel(x, 0, 0), banner.SetPixel(x, 19, 0);
  for (int y = 0; y < 20; ++y) banner.SetPixel(0, y, 0), banner.SetPixel(59, y, 0);
  banner.SetPixel(1, 1, 0xFF0000);
  const Bitmap cropped = Decode(CropBannerImage(EncodeGif(banner)));
  ASSERT_EQ(cropped.Width(), 58);
  ASSERT_EQ(cropped.Height(), 18);
  // The cropped (0, 0) is the banner's red pixel at (1, 1).
  EXPECT_EQ(cropped.Pixel(0, 0), 0xFF0000);
  EXPECT_EQ(cropped.Pixel(57, 17), 0x00FF00);
  // A 2 x 2 image is all frame, so nothing is left.
  EXPECT_TRUE(CropBannerImage(EncodeGif(Bitmap(2, 2))).empty());
}

}  // namespace
}  // namespace quelda
