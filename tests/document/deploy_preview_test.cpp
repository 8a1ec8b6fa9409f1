/*
 * Checks DeployPreview, which renders the card, builds one GIF per click area with that area's
 * lines in the highlight colour, and highlights the area under the pointer. It also checks
 * EscapeMapValue and LinkOfArea, which turn an area into a link. BuildHighlights stores each
 * line's area index in its colour field: a single-line slot n uses images[n - 1], and street block
 * b uses index 1000 + b and images[13 + b]. A permission that is turned off leaves its images
 * empty and clears the indexes it set before.
 */
#include "document/deploy_preview.h"

#include <gtest/gtest.h>

#include <set>

#include "codecs/gif_decoder.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "document/click_links.h"
#include "document/deploy_options.h"
#include "document/object_ids.h"

namespace quelda {
namespace {

constexpr ColorRef kHighlight = 0x00FF00;  // lime, which nothing else on the card uses

// Counts the areas that got an image.
int Filled(const HighlightImages& images) {
  int count = 0;
  for (const auto& image : images) count += !image.empty();
  return count;
}

// A GIF that does not decode gives an empty Bitmap.
Bitmap Decoded(const std::vector<std::uint8_t>& gif) {
  GifDecodeResult result = DecodeGif(gif);
  return result ? *result.bitmap : Bitmap();
}

bool HasColourIn(const Bitmap& image, ColorRef colour, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (image.Pixel(x, y) == colour) return true;
  return false;
}

// A 336 x 192 card with lines placed where the tests look for them; text is drawn as blocks.
class DeployPreviewTest : public ::testing::Test {
 protected:
  DeployPreviewTest() {
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info.SetHighlightColour(kHighlight);
    Line(1, "Jo Smith", 20, 10);
  }
  CardObject* Line(std::int32_t id, const char* text, int left, int top) {
    CardObject* line = info.SetObject(id, text);
    line->left = left;
    line->top = top;
    return line;
  }
  // BuildHighlights keeps the area index in the object's colour field.
  std::int32_t IndexOf(std::int32_t id) const { return info.FindObject(id)->colour; }

  CardDocument info;
  DeployOptions options;
  // Declared after info, which it is built from.
  DeployPreview preview{info};
};

TEST_F(DeployPreviewTest, WebAddressOnLine76HighlightsSlotTwoOnlyWhenWebClicksAreAllowed) {
  Line(76, "www.example.com", 20, 60);
  preview.RenderPreview();

  const HighlightImages images = preview.BuildHighlights(options);
  EXPECT_EQ(Filled(images), 1);
  ASSERT_FALSE(images[1].empty());
  EXPECT_EQ(IndexOf(76), 2);
  EXPECT_EQ(IndexOf(1), click_area::kNone);
  // The image is the card with the line in the highlight colour, and nothing else changed.
  const Bitmap slot = Decoded(images[1]);
  const Bitmap card = RenderCardImage(info);
  const CardObject& line = *info.FindObject(76);
  EXPECT_TRUE(HasColourIn(slot, kHighlight, line.left, line.top, line.left + line.width,
                          line.top + line.height));
  // Nothing above the line is highlighted, and the plain render never has the colour, so the
  // colour can only come from the slot.
  EXPECT_FALSE(HasColourIn(slot, kHighlight, 0, 0, 336, line.top));
  EXPECT_FALSE(HasColourIn(card, kHighlight, 0, 0, 336, 192));

  options.allowWebClick = false;
  EXPECT_EQ(Filled(preview.BuildHighlights(options)), 0);
  EXPECT_EQ(IndexOf(76), click_area::kNone) << "an earlier index is cleared";
}

// A slot is governed by what its text is, not by where it sits.
TEST_F(DeployPreviewTest, AtSignInAWebSlotFollowsTheEmailPermission) {
  Line(150, "jo@example.com", 20, 60);  // slot 8, a Web position
  struct Case {
    bool mail, web;
    int filled;
  };
  // With an @ in the text only allowEmailClick counts: allowing mail fills the slot whatever the
  // web setting, and denying mail leaves it empty even with web allowed.
  for (const Case& c : {Case{true, false, 1}, Case{false, true, 0}, Case{false, false, 0}}) {
    options.allowEmailClick = c.mail;
    options.allowWebClick = c.web;
    const HighlightImages images = preview.BuildHighlights(options);
    EXPECT_EQ(Filled(images), c.filled) << c.mail << c.web;
    EXPECT_EQ(images[7].empty(), c.filled == 0);
    EXPECT_EQ(IndexOf(150), c.filled ? 8 : 0);
  }
}

TEST_F(DeployPreviewTest, ShownTagJoinsItsLineAndBlankHiddenOrMissingSlotsStayEmpty) {
  CardObject* mail = Line(73, "jo@example.com", 60, 40);
  mail->tagShown = true;
  Line(72, "E-mail:", 20, 40);
  Line(79, "   ", 20, 80);                                 // blank: slot 3
  Line(82, "www.hidden.example", 20, 100)->hidden = true;  // slot 4

  const HighlightImages images = preview.BuildHighlights(options);
  // Only the mail line fills a slot; the blank and the hidden lines give none.
  EXPECT_EQ(Filled(images), 1);
  EXPECT_EQ(IndexOf(73), 1);
  EXPECT_EQ(IndexOf(72), 1);
  EXPECT_EQ(IndexOf(79), 0);
  EXPECT_EQ(IndexOf(82), 0);
  const Bitmap slot = Decoded(images[0]);
  // x from 20 to 59 covers the tag, which stops before the mail line at x = 60.
  EXPECT_TRUE(HasColourIn(slot, kHighlight, 20, 40, 59, 52)) << "the tag is highlighted too";
  EXPECT_FALSE(HasColourIn(slot, kHighlight, 20, 100, 200, 115)) << "no hidden text appears";
}

TEST_F(DeployPreviewTest, StreetBlockHighlightsItsLinesTogetherAndFollowsTheStreetPermission) {
  Line(15, "1 Main Street", 20, 100);
  Line(23, "Canada", 20, 130);
  Line(103, "9 Side Road", 200, 100);  // block 4

  HighlightImages images = preview.BuildHighlights(options);
  EXPECT_EQ(Filled(images), 2);
  ASSERT_FALSE(images[14].empty());
  ASSERT_FALSE(images[17].empty());
  EXPECT_EQ(IndexOf(15), 1001);
  EXPECT_EQ(IndexOf(23), 1001);
  EXPECT_EQ(IndexOf(103), 1004);
  const Bitmap block = Decoded(images[14]);
  EXPECT_TRUE(HasColourIn(block, kHighlight, 20, 100, 120, 112));
  EXPECT_TRUE(HasColourIn(block, kHighlight, 20, 130, 80, 142));
  EXPECT_FALSE(HasColourIn(block, kHighlight, 200, 100, 300, 112)) << "block 4 is another image";

  options.allowStreetClick = false;
  images = preview.BuildHighlights(options);
  EXPECT_EQ(Filled(images), 0);
  // Turning street clicks off clears the block's index too.
  EXPECT_EQ(IndexOf(15), 0);
}

TEST_F(DeployPreviewTest, PointingHighlightsEveryLineOfTheAreaAndLeavingRestoresTheCard) {
  Line(15, "1 Main Street", 20, 100);
  Line(23, "Canada", 20, 130);
  Line(76, "www.example.com", 200, 60);
  // RenderPreview returns the GIF bytes, and their pixels match Image().
  const std::vector<std::uint8_t> upload = preview.RenderPreview();
  const Bitmap card = preview.Image();
  EXPECT_EQ(Decoded(upload).Pixel(25, 104), card.Pixel(25, 104));
  preview.BuildHighlights(options);
  EXPECT_EQ(preview.Image().Pixel(25, 104), card.Pixel(25, 104)) << "building leaves the card";

  preview.PointerMoved(25, 104);  // on the street line
  // Pointing at one line of block 1 highlights every line of the block and nothing of the Web
  // address.
  EXPECT_EQ(preview.HighlightedIndex(), 1001);
  EXPECT_TRUE(HasColourIn(preview.Image(), kHighlight, 20, 130, 80, 142)) << "the country too";
  EXPECT_FALSE(HasColourIn(preview.Image(), kHighlight, 200, 60, 330, 72));

  preview.PointerMoved(205, 64);  // straight onto the Web address
  // Moving straight to another area takes the old highlight off before drawing the new one.
  EXPECT_EQ(preview.HighlightedIndex(), 2);
  EXPECT_FALSE(HasColourIn(preview.Image(), kHighlight, 20, 100, 120, 142));

  // A highlight left on the preview never reaches the highlight images.
  preview.PointerMoved(25, 104);
  options.allowStreetClick = false;
  const HighlightImages images = preview.BuildHighlights(options);
  EXPECT_FALSE(HasColourIn(Decoded(images[1]), kHighlight, 20, 100, 120, 142));
  EXPECT_EQ(preview.HighlightedIndex(), 0);

  // A point over no area restores the plain card exactly.
  preview.PointerMoved(300, 180);
  EXPECT_EQ(preview.Image(), card);
}

// Letters, digits and . - _ ~ pass through, blanks and tabs become '+', and every other byte,
// non-ASCII ones included, becomes % followed by two upper-case hex digits.
TEST(EscapeMapValueTest, EscapesEverythingButUnreservedCharactersAndTurnsBlanksIntoPlus) {
  struct Case {
    const char* value;
    const char* escaped;
  };
  for (const Case& c : {Case{"A&B+C 5%", "A%26B%2BC+5%25"}, Case{"50%% off", "50%25%25+off"},
                        Case{"a=b#c?d/e", "a%3Db%23c%3Fd%2Fe"}, Case{"tab\there", "tab+here"},
                        Case{"M\xFCnchen", "M%FCnchen"}, Case{"St.-Jean_~", "St.-Jean_~"}})
    EXPECT_EQ(EscapeMapValue(c.value), c.escaped) << c.value;
}

class ClickLinkTest : public ::testing::Test {
 protected:
  // Every link is built on the same map base address.
  ClickLink Link(std::int32_t index) { return LinkOfArea(info, index, "http://maps.test/"); }
  CardDocument info;
};

TEST_F(ClickLinkTest, SlotsOpenMailOrWebAddressesAndNothingElse) {
  struct Case {
    const char* text;
    ClickLink::Kind kind;
    const char* address;
  };
  const Case cases[] = {
      {"  jo@example.com ", ClickLink::Kind::kAddress, "mailto:jo@example.com"},
      {"mailto:jo@example.com", ClickLink::Kind::kAddress, "mailto:jo@example.com"},
      {"www.example.com", ClickLink::Kind::kAddress, "http://www.example.com"},
      {"localhost:8080/me", ClickLink::Kind::kAddress, "http://localhost:8080/me"},
      {"HTTPS://example.com/a", ClickLink::Kind::kAddress, "HTTPS://example.com/a"},
      {"javascript:alert(1)", ClickLink::Kind::kNothing, ""},
      {"file:///etc/passwd", ClickLink::Kind::kNothing, ""},
      {"   ", ClickLink::Kind::kNothing, ""},
  };
  for (const Case& c : cases) {
    info.SetObject(76, c.text);
    const ClickLink link = Link(2);
    EXPECT_EQ(link.kind, c.kind) << c.text;
    EXPECT_EQ(link.address, c.address) << c.text;
  }
  EXPECT_EQ(Link(7).kind, ClickLink::Kind::kNothing) << "slot 7's line does not exist";
  EXPECT_EQ(Link(15).kind, ClickLink::Kind::kNothing) << "15 is no index";
}

TEST_F(ClickLinkTest, StreetBlockBuildsTheMapSearchAndNeedsCityAndState) {
  info.SetInfo(27, " Spring&Fall ");  // block 2: city 27, state 29, street 25 + 90, zip 31
  info.SetInfo(25, "A&B+C 5%");
  info.SetObject(32, "Canada");
  // A city without a state gives kNoCityOrState instead of a link.
  EXPECT_EQ(Link(1002).kind, ClickLink::Kind::kNoCityOrState);

  info.SetInfo(29, "ON");
  ClickLink link = Link(1002);
  EXPECT_EQ(link.kind, ClickLink::Kind::kAddress);
  EXPECT_EQ(link.address,
            "http://maps.test/maps/map.adp?city=Spring%26Fall&state=ON&address=A%26B%2BC+5%25"
            "&country=Canada&zoom=8");

  info.SetInfo(90, "Suite 4");
  info.SetInfo(31, "K1A 0B1");
  link = Link(1002);
  EXPECT_EQ(link.address,
            "http://maps.test/maps/map.adp?city=Spring%26Fall&state=ON&address=A%26B%2BC+5%25+"
            "Suite+4&zip=K1A+0B1&country=Canada&zoom=8");
}

}  // namespace
}  // namespace quelda
