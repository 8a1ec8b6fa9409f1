/*
 * Checks RenderCardImage, DrawBackground and DrawObject on a card whose geometry sets a 336 x 192
 * image. The image gets a one-pixel black frame, objects are painted over the background, and each
 * render stores a line's drawn extent back on its object. ColoursIn and FramedInBlack read the
 * resulting Bitmap pixel by pixel.
 */
#include "document/card_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "document/card_document.h"
#include "document/object_ids.h"

namespace quelda {
namespace {

// A ColorRef keeps red in the low byte and blue in the high byte.
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kWhite = 0xFFFFFF;

// Every colour in a rectangle of the image.
std::set<ColorRef> ColoursIn(const Bitmap& image, int left, int top, int right, int bottom) {
  // Right and bottom are exclusive.
  std::set<ColorRef> colours;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) colours.insert(image.Pixel(x, y));
  return colours;
}

// True only when every pixel on all four edges is 0, which is black.
bool FramedInBlack(const Bitmap& image) {
  for (int x = 0; x < image.Width(); ++x)
    if (image.Pixel(x, 0) != 0 || image.Pixel(x, image.Height() - 1) != 0) return false;
  for (int y = 0; y < image.Height(); ++y)
    if (image.Pixel(0, y) != 0 || image.Pixel(image.Width() - 1, y) != 0) return false;
  return true;
}

class CardRendererTest : public ::testing::Test {
 protected:
  CardRendererTest() { info.SetObject(object_id::kCardGeometry, "12,10,336,192"); }
  CardObject* Line(std::int32_t id, const char* text, int left, int top) {
    CardObject* object = info.SetObject(id, text);
    object->left = left;
    object->top = top;
    return object;
  }
  CardDocument info;  // draws text with the block painter: glyphs are solid blocks
};

TEST_F(CardRendererTest, EmptyCardIsBackgroundWithBlackFrame) {
  info.SetBackgroundColour(0x00FFFF);
  const Bitmap image = RenderCardImage(info);
  ASSERT_EQ(image.Width(), 336);
  ASSERT_EQ(image.Height(), 192);
  EXPECT_TRUE(FramedInBlack(image));
  // Inside the frame, only the background colour appears.
  EXPECT_EQ(ColoursIn(image, 1, 1, 335, 191), std::set<ColorRef>{0x00FFFF});
}

TEST_F(CardRendererTest, HiddenAndBlankLinesLeaveNoTrace) {
  Line(39, "visible", 20, 20)->font->colour = kRed;
  CardObject* hidden = Line(45, "hidden", 20, 60);
  hidden->hidden = true;
  hidden->width = 77;
  CardObject* blank = Line(73, "    ", 20, 100);
  blank->width = blank->height = 50;

  const Bitmap image = RenderCardImage(info);
  EXPECT_TRUE(ColoursIn(image, 20, 20, 60, 30).count(kRed));
  // From y = 50 down everything is white: neither the hidden line at 60 nor the blank line at 100
  // paints anything.
  EXPECT_EQ(ColoursIn(image, 1, 50, 335, 191), std::set<ColorRef>{kWhite});
  EXPECT_EQ(info.FindObject(45)->width, 77);  // a hidden object keeps its size
  // Rendering a blank line sets its size to 0, while the hidden line keeps the width it was given.
  EXPECT_EQ(info.FindObject(73)->width, 0);
  EXPECT_EQ(info.FindObject(73)->height, 0);
  EXPECT_GT(info.FindObject(39)->width, 0);  // the drawn extent is stored
}

TEST_F(CardRendererTest, TransparentPictureShowsWhatLiesBehind) {
  info.SetBackgroundColour(kRed);
  Bitmap pixels(10, 10, kBlue);
  for (int x = 0; x < 10; ++x) pixels.SetPixel(x, 9, kWhite);  // bottom row: transparent colour
  // With the transparent flag, the white bottom row lets the background through; the same pixels
  // without the flag paint their white.
  Picture transparent = MakePicture(pixels, true);
  CardObject* see = info.SetObject(10000, "a.bmp", &transparent);
  see->left = see->top = 20;
  Picture opaque = MakePicture(pixels, false);
  CardObject* cover = info.SetObject(10001, "b.bmp", &opaque);
  cover->left = 50;
  cover->top = 20;

  const Bitmap image = RenderCardImage(info);
  EXPECT_EQ(image.Pixel(25, 20), kBlue);
  EXPECT_EQ(image.Pixel(25, 29), kRed);    // transparent: the red background
  EXPECT_EQ(image.Pixel(55, 29), kWhite);  // opaque: the whole rectangle covered
  // The picture's width of 10 is stored on its object.
  EXPECT_EQ(info.FindObject(10000)->width, 10);
}

TEST_F(CardRendererTest, ClearBrushDrawsOverThePicture) {
  Picture picture = MakePicture(Bitmap(200, 40, kBlue), false);
  CardObject* art = info.SetObject(10000, "art.bmp", &picture);
  art->left = art->top = 10;
  CardObject* clear = Line(39, "ab", 20, 15);
  clear->brush = Brush{kWhite, BrushStyle::kClear};
  CardObject* solid = Line(45, "ab", 100, 15);
  solid->brush = Brush{kWhite, BrushStyle::kSolid};

  const Bitmap image = RenderCardImage(info);
  // These sets hold the pixels under each line's rendered extent. A clear brush leaves the picture
  // behind the text, while a solid brush fills the box with its colour.
  const std::set<ColorRef> underClear =
      ColoursIn(image, 20, 15, 20 + clear->width, 15 + clear->height);
  const std::set<ColorRef> underSolid =
      ColoursIn(image, 100, 15, 100 + solid->width, 15 + solid->height);
  EXPECT_TRUE(underClear.count(kBlue));  // the picture shows between the glyphs
  EXPECT_FALSE(underClear.count(kWhite));
  EXPECT_TRUE(underSolid.count(kWhite));  // the card background behind the text
  EXPECT_FALSE(underSolid.count(kBlue));
}

TEST_F(CardRendererTest, SmallBackgroundPictureCoversTheCard) {
  Bitmap tile(10, 10, kBlue);
  tile.SetPixel(0, 0, kRed);
  Picture picture = MakePicture(tile, true);  // the background is drawn plain all the same
  info.SetObject(object_id::kBackgroundPicture, "tile.bmp", &picture);

  Bitmap surface(336, 192, kWhite);
  const Bitmap copy = DrawBackground(info, surface);
  // DrawBackground draws on the surface and returns an equal copy.
  EXPECT_EQ(copy, surface);
  EXPECT_EQ(ColoursIn(surface, 0, 0, 336, 192), (std::set<ColorRef>{kBlue, kRed}));
  // 330 and 190 are multiples of the 10-pixel tile, so that pixel is a tile's red corner; (335,
  // 191) sits at offset (5, 1), which is blue.
  EXPECT_EQ(surface.Pixel(330, 190), kRed);  // the 34th copy across, 20th down, clipped
  EXPECT_EQ(surface.Pixel(335, 191), kBlue);
}

TEST_F(CardRendererTest, SelectionFrameOnlyWhenAsked) {
  CardObject* line = Line(39, "sel", 20, 20);
  line->selected = true;
  Bitmap surface(336, 192, kWhite);
  // With false, the grey 0x808080 frame is left out even though the line is selected; with true,
  // it is drawn at both corners of the extent.
  DrawObject(info, *line, surface, false);
  EXPECT_NE(surface.Pixel(20, 20), 0x808080);
  DrawObject(info, *line, surface, true);
  EXPECT_EQ(surface.Pixel(20, 20), 0x808080);
  EXPECT_EQ(surface.Pixel(20 + line->width - 1, 20 + line->height - 1), 0x808080);
}

TEST_F(CardRendererTest, HostileGeometryIsBounded) {
  info.SetObject(object_id::kCardGeometry, "0,0,2000000000,3");
  // A huge width is clamped to kMaxCardImageSide, and a negative width gives an empty image.
  EXPECT_EQ(RenderCardImage(info).Width(), kMaxCardImageSide);
  info.SetObject(object_id::kCardGeometry, "0,0,-5,100");
  EXPECT_TRUE(RenderCardImage(info).Empty());
}

}  // namespace
}  // namespace quelda
