/*
 * Tests CardDocument in memory: information items kept by id in the order first set, and drawable
 * objects kept in a list that runs back to front, with lookup by id. Each test starts from a fresh
 * document built by the fixture, which attaches a FixedLabelTexts set that the tag text checks
 * read words from. The cases cover trimming and cutting of texts, number parsing, placement and
 * inherited styles of new objects, stacking order, hit testing, card geometry fallbacks, tag texts
 * and visibility, measuring, and the default labels and layout of a new card.
 */
#include "document/card_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "support/fixed_label_texts.h"

namespace quelda {
namespace {

// Collects object ids in list order, so a test can compare the whole stacking order against one
// vector.
std::vector<std::int32_t> ObjectIds(const CardDocument& info) {
  std::vector<std::int32_t> ids;
  for (const CardObject& object : info.Objects()) ids.push_back(object.id);
  return ids;
}

// The label texts are attached in the constructor because TagText and ApplyDefaultLabels read
// their words through them; texts is declared before info, so it is built first and destroyed
// last.
class CardDocumentTest : public ::testing::Test {
 protected:
  CardDocumentTest() { info.SetLabelTexts(&texts); }
  test::FixedLabelTexts texts;
  CardDocument info;
};

TEST_F(CardDocumentTest, SetInfoRightTrimsCutsAndKeepsPlace) {
  info.SetInfo(4, "Smith");
  info.SetInfo(2, "Jo");
  info.SetInfo(4, "Smith   ");  // differs only by trailing blanks: nothing changes
  info.SetInfo(2, "Joanna  ");
  // Two ids give two items, and id 4 stays first although it was set again later: a new value
  // replaces the text in place rather than moving the item.
  ASSERT_EQ(info.InfoItems().size(), 2u);
  EXPECT_EQ(info.InfoItems()[0].id, 4);
  EXPECT_EQ(info.InfoItems()[0].text, "Smith");
  EXPECT_EQ(info.InfoItems()[1].text, "Joanna");
  EXPECT_EQ(info.GetInfo(999), "");
}

// Stored texts never end in a blank and never pass 4096 bytes, whatever order the two rules meet
// in.
TEST_F(CardDocumentTest, SetInfoStoresTrimmedTextsOfAtMost4096Bytes) {
  struct Case {
    const char* name;
    std::string text;
    std::string stored;
  };
  const std::string x4095(4095, 'x');
  // Every case writes the same id 7, so each one also checks that a new text replaces the old. The
  // last two show the cut comes before the trim: 4095 x's plus " y" is 4097 bytes, cut to 4095 x's
  // and a blank, then trimmed to 4095; 4000 x's, 200 blanks and y is 4201 bytes, cut to 4000 x's
  // and 96 blanks, then trimmed to 4000.
  const Case cases[] = {
      {"trailing blanks and controls", "Jo \t\r\n ", "Jo"},
      {"leading blanks kept", "  Jo", "  Jo"},
      {"only blanks", "   ", ""},
      {"long text cut", std::string(5000, 'x'), std::string(4096, 'x')},
      {"exactly 4096 bytes", std::string(4096, 'x'), std::string(4096, 'x')},
      {"long text ending in blanks", std::string(4096, 'x') + "   ", std::string(4096, 'x')},
      {"blank just before the cut", x4095 + " y", x4095},
      {"blanks across the cut", x4095.substr(0, 4000) + std::string(200, ' ') + "y",
       x4095.substr(0, 4000)},
  };
  for (const Case& c : cases) {
    info.SetInfo(7, c.text);
    EXPECT_EQ(info.GetInfo(7), c.stored) << c.name;
  }
}

TEST_F(CardDocumentTest, InfoNumbers) {
  // Only a text that is an integer apart from surrounding blanks gives a number: "12x" and "abc"
  // give 0, as do the empty text and 99999999999, a value too large for a 32-bit int.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"42", 42}, {" 7 ", 7}, {"-3", -3}, {"", 0}, {"abc", 0}, {"12x", 0}, {"99999999999", 0}};
  for (const auto& [text, number] : cases) {
    info.SetInfo(36, text);
    EXPECT_EQ(info.GetInfoNumber(36), number) << text;
  }
  // Writing a number stores its decimal text under the same id.
  info.SetInfoNumber(36, 5);
  EXPECT_EQ(info.GetInfo(36), "5");
}

TEST_F(CardDocumentTest, CountInfoLeavesOutPersonalValues) {
  info.SetInfo(2, "Jo");      // first name: personal
  info.SetInfo(175, "1");     // its label: not personal
  info.SetInfo(23, "910");    // country: not personal
  info.SetInfo(200, "free");  // free line: not personal
  // Four items in all; CountInfo(true) skips the one personal item, so 4 becomes 3.
  EXPECT_EQ(info.CountInfo(false), 4);
  EXPECT_EQ(info.CountInfo(true), 3);
}

TEST_F(CardDocumentTest, ReplacingAnObjectKeepsPlacePositionFlagsAndFont) {
  info.SetObject(15, "Main Street");
  info.SetObject(39, "555");
  info.MoveObject(15, 40, 50);
  Font big;
  big.SetSize(20);
  big.face = "Times New Roman";
  info.SetObjectFont(15, big, true);
  info.SetHidden(15, true);
  Picture picture = MakePicture(Bitmap(2, 2, 0x00FF00), false);
  // The text is right-trimmed as for items; the position, placed and hidden flags and the font set
  // above must survive this replacement and the next.
  info.SetObject(15, "High Street  ", &picture);
  info.SetObject(15, "Low Street");  // replacing without a picture drops it

  // Replacing does not move the object in the list: 15 is still behind 39.
  ASSERT_EQ(ObjectIds(info), (std::vector<std::int32_t>{15, 39}));
  const CardObject* object = info.FindObject(15);
  EXPECT_EQ(object->text, "Low Street");
  EXPECT_EQ(object->left, 40);
  EXPECT_EQ(object->top, 50);
  EXPECT_TRUE(object->placed);
  EXPECT_TRUE(object->hidden);
  EXPECT_EQ(object->font, big);
  EXPECT_EQ(object->picture, nullptr);
}

TEST_F(CardDocumentTest, NewObjectsGetDefaultPlacementAndStyle) {
  info.SetObject(object_id::kCardGeometry, "12,10,336,192");  // system objects do not count
  info.SetObject(39, "a");
  info.SetObject(45, "b");
  info.MoveObject(45, 100, 100);  // placed: no longer counts
  info.SetObject(73, "c");
  // Only unplaced, non-system objects count toward the default spot: 39 is the first and lands at
  // left 10; 45 was moved and the card geometry object is a system object, so 73 is the second and
  // lands at 20,20.
  EXPECT_EQ(info.FindObject(39)->left, 10);
  EXPECT_EQ(info.FindObject(73)->left, 20);
  EXPECT_EQ(info.FindObject(73)->top, 20);

  // Without a default style object, new objects get Arial at size 8 and no brush.
  const CardObject* plain = info.FindObject(39);
  ASSERT_TRUE(plain->font);
  EXPECT_EQ(plain->font->face, "Arial");
  EXPECT_EQ(plain->font->Size(), 8);
  EXPECT_FALSE(plain->brush);

  // Once a kDefaultStyle object exists, objects created later copy its font and brush; SetObject
  // returns the stored object, so edits through the pointer change the style itself.
  CardObject* style = info.SetObject(object_id::kDefaultStyle, "default");
  style->font->face = "Courier New";
  style->font->SetSize(12);
  style->font->italic = true;
  style->brush = Brush{0x123456, BrushStyle::kClear};
  const CardObject* styled = info.SetObject(76, "d");
  EXPECT_EQ(styled->font->face, "Courier New");
  EXPECT_EQ(styled->font->Size(), 12);
  EXPECT_TRUE(styled->font->italic);
  ASSERT_TRUE(styled->brush);
  EXPECT_EQ(styled->brush->style, BrushStyle::kClear);
  // Pictures do not take the line style.
  EXPECT_EQ(info.SetObject(10000, "x.bmp")->font->face, "Arial");
}

TEST_F(CardDocumentTest, PictureObjectsTakeTheTransparentColour) {
  Bitmap bitmap(3, 2, 0xFFFFFF);
  // Every pixel but the bottom-left one is white, and the object's colour comes out as that one
  // pixel's colour, so the transparent colour is read from the bottom-left corner.
  bitmap.SetPixel(0, 1, 0x0000FF);  // bottom-left
  Picture picture = MakePicture(bitmap, true);
  const CardObject* object = info.SetObject(10000, "logo.bmp", &picture);
  EXPECT_EQ(object->colour, 0x0000FF);
  ASSERT_TRUE(object->picture);
  EXPECT_TRUE(object->picture->transparent);
}

TEST_F(CardDocumentTest, OrderOperations) {
  info.SetObject(1, "a");
  info.SendToBack(1);  // a single object: nothing changes
  info.BringToFront(1);
  EXPECT_EQ(ObjectIds(info), (std::vector<std::int32_t>{1}));

  info.SetObject(7, "b");
  info.SetObject(173, "c");
  // The list runs back to front: SendToBack moves 173 to the head and BringToFront returns it to
  // the tail.
  info.SendToBack(173);
  EXPECT_EQ(ObjectIds(info), (std::vector<std::int32_t>{173, 1, 7}));
  info.BringToFront(173);
  EXPECT_EQ(ObjectIds(info), (std::vector<std::int32_t>{1, 7, 173}));
  info.BringToFront(555);  // missing: nothing
  info.RemoveObject(7);
  EXPECT_EQ(ObjectIds(info), (std::vector<std::int32_t>{1, 173}));
  EXPECT_EQ(info.FindObject(173)->text, "c");  // still found after the list changed
  EXPECT_EQ(info.FindObject(7), nullptr);
}

TEST_F(CardDocumentTest, NextPictureIdIgnoresFullSizeCopies) {
  // With no picture objects the first id is 10000; afterwards it is one past the highest id in use
  // that is not a full-size copy, so 20005 and 25000 are ignored and 10005 gives 10006.
  EXPECT_EQ(info.NextPictureId(), 10000);
  info.SetObject(10000, "a");
  info.SetObject(10005, "b");
  info.SetObject(20005, "copy");
  info.SetObject(25000, "copy");
  EXPECT_EQ(info.NextPictureId(), 10006);
}

TEST_F(CardDocumentTest, ObjectAtFindsTheFrontmostVisibleContent) {
  // Every object placed here is 50 by 10, so 39 covers x 0..50, y 0..10 and 45 covers x 20..70, y
  // 5..15, with the right and bottom edges counted as inside.
  auto place = [&](std::int32_t id, const char* text, int left, int top) {
    CardObject* object = info.SetObject(id, text);
    object->left = left;
    object->top = top;
    object->width = 50;
    object->height = 10;
  };
  place(39, "back", 0, 0);
  place(45, "front", 20, 5);
  place(73, "   ", 0, 0);  // blank: never hit
  place(76, "hidden", 0, 0);
  info.SetHidden(76, true);
  place(object_id::kBackgroundFullSize, "bg.bmp", 0, 0);  // system object: never hit

  // (50,10) lies in both 39 and 45 and returns 45, the later one; (70,15) is 45's far corner while
  // (71,15) is outside everything; (5,5) and (0,0) return 39 although the blank 73 and hidden 76
  // come later and cover those points too; (200,0) misses and gives 0.
  const std::vector<std::tuple<int, int, std::int32_t>> cases = {
      {25, 8, 45}, {5, 5, 39}, {50, 10, 45}, {70, 15, 45}, {71, 15, 0}, {0, 0, 39}, {200, 0, 0}};
  for (const auto& [x, y, expected] : cases)
    EXPECT_EQ(info.ObjectAt(x, y), expected) << x << "," << y;
}

TEST_F(CardDocumentTest, CardGeometryFallsBackToUnitDefaults) {
  struct Case {
    const char* text;
    Units units;
    std::int32_t left, top, width, height;
  };
  // Each of the four numbers falls back on its own: with inches an unreadable text gives
  // 12,10,336,192 and with millimetres 12,10,321,208, while "1,x,3" keeps 1 and 3 and takes 10 and
  // 192 for the bad and missing fields, the same defaults inches give.
  const Case cases[] = {
      {"5,6,400,300", Units::kInches, 5, 6, 400, 300},
      {"no commas", Units::kInches, 12, 10, 336, 192},
      {"no commas", Units::kMillimetres, 12, 10, 321, 208},
      {"1,x,3", Units::kUnset, 1, 10, 3, 192},
  };
  for (const Case& c : cases) {
    info.SetUnits(c.units);
    info.SetObject(object_id::kCardGeometry, c.text);
    EXPECT_EQ(info.CardLeft(), c.left) << c.text;
    EXPECT_EQ(info.CardTop(), c.top) << c.text;
    EXPECT_EQ(info.CardWidth(), c.width) << c.text;
    EXPECT_EQ(info.CardHeight(), c.height) << c.text;
  }
}

TEST_F(CardDocumentTest, BackgroundColour) {
  // With no background colour object the card reads white; setting a colour creates that object
  // with a solid brush.
  EXPECT_EQ(info.GetBackgroundColour(), 0xFFFFFF);
  info.SetBackgroundColour(0x00FFFF);
  EXPECT_EQ(info.GetBackgroundColour(), 0x00FFFF);
  EXPECT_EQ(info.FindObject(object_id::kBackgroundColour)->brush->style, BrushStyle::kSolid);
}

TEST_F(CardDocumentTest, ClearingTheDocumentEmptiesItemsAndObjects) {
  info.SetInfo(2, "Jo");
  info.SetObject(1, "Jo");
  info.ClearDocument();
  EXPECT_EQ(info.CountInfo(false), 0);
  EXPECT_EQ(info.CountObjects(), 0);
}

TEST_F(CardDocumentTest, TagTextFollowsTheLabelChoice) {
  // The label number picks a word from the label texts: 1 and 3 pick Phone and Fax, 10 and 0 give
  // no tag text, and 8 takes the text stored under the negated id, -36.
  info.SetInfoNumber(36, 1);
  EXPECT_EQ(info.TagText(36), "Phone");
  info.SetInfoNumber(36, 3);
  EXPECT_EQ(info.TagText(36), "Fax");
  info.SetInfoNumber(36, 10);  // "n/a", the last entry
  EXPECT_EQ(info.TagText(36), "");
  info.SetInfoNumber(36, 0);
  EXPECT_EQ(info.TagText(36), "");
  info.SetInfo(-36, "Mobile");  // the person's own label comes after the words
  info.SetInfoNumber(36, 8);
  EXPECT_EQ(info.TagText(36), "Mobile");
}

TEST_F(CardDocumentTest, StateLabelChangesTheSharedCityTag) {
  info.ApplyDefaultLabels();  // 17 City, 19 State, 21 Zip Code
  // After the default labels, the city tag joins the city, state and zip labels with commas.
  info.SetObject(17, info.TagText(17));
  EXPECT_EQ(info.FindObject(17)->text, "City, State, Zip Code");

  info.SetInfoNumber(19, 3);  // Province
  // Writing the State tag updates the shared city object instead: SetObject returns object 17 and
  // no object 19 is created.
  const CardObject* tag = info.SetObject(19, info.TagText(19));
  EXPECT_EQ(tag->id, 17);
  EXPECT_EQ(tag->text, "City, Province, Zip Code");
  EXPECT_EQ(info.FindObject(19), nullptr);

  // With the city label set to 0 its word and comma drop out, and writing 17 with an empty text
  // still rebuilds the tag from the labels.
  info.SetInfoNumber(17, 0);
  info.SetObject(17, "");
  EXPECT_EQ(info.FindObject(17)->text, "Province, Zip Code");
}

TEST_F(CardDocumentTest, SyncTagShowsAndHidesTheTag) {
  // Object 39 asks for its tag and tag 36 starts hidden; SyncTag returns the tag id only when it
  // changes that tag's visibility, and 0 otherwise.
  info.SetObject(39, "");
  info.SetTagShown(39, true);
  info.SetObject(36, "Phone");
  info.SetHidden(36, true);

  EXPECT_EQ(info.SyncTag(39, "  "), 0);  // empty and already hidden
  // Text on object 39 shows the hidden tag, so 36 comes back.
  EXPECT_EQ(info.SyncTag(39, "555-1234"), 36);
  EXPECT_FALSE(info.FindObject(36)->hidden);
  EXPECT_EQ(info.SyncTag(39, "555-9999"), 0);  // already visible
  EXPECT_EQ(info.SyncTag(39, ""), 36);
  EXPECT_TRUE(info.FindObject(36)->hidden);

  info.SetTagShown(39, false);  // the line does not want its tag
  EXPECT_EQ(info.SyncTag(39, "555"), 0);
  EXPECT_EQ(info.SyncTag(16, "x"), 0);  // a line without a tag
}

TEST_F(CardDocumentTest, SetTagTextKeepsTheRightEdge) {
  class Recorder : public CanvasObserver {
   public:
    // Erases are recorded as negative ids and redraws as positive ones, so a single vector shows
    // both kinds and their order.
    void EraseObject(std::int32_t id) override { calls.push_back(-id); }
    void RedrawObject(std::int32_t id) override { calls.push_back(id); }
    std::vector<std::int32_t> calls;
  } canvas;
  info.SetCanvasObserver(&canvas);
  CardObject* tag = info.SetObject(36, "Fax");
  tag->left = 100;
  // The tag starts exactly as wide as its text, so its right edge is 100 plus that width.
  tag->width = info.MeasureText(*tag->font, "Fax").width;
  const std::int32_t rightEdge = tag->left + tag->width;

  // Longer text widens the tag and moves its left edge left by the same amount; the observer must
  // see the erase before the redraw, so the old area is cleared before the new one is drawn.
  info.SetTagText(36, "Cell Phone");
  tag = info.FindObject(36);
  EXPECT_EQ(tag->text, "Cell Phone");
  EXPECT_GT(tag->width, info.MeasureText(*tag->font, "Fax").width);
  EXPECT_EQ(tag->left + tag->width, rightEdge);
  EXPECT_EQ(canvas.calls, (std::vector<std::int32_t>{-36, 36}));
}

TEST_F(CardDocumentTest, MeasureLineGivesArialAndStoresTheExtent) {
  info.SetObject(7, "Acme");
  // MeasureLine gives object 7 an Arial font of the size, boldness and colour passed, stores the
  // width of its text and the height of "M" in the object, and returns that height.
  const std::int32_t height = info.MeasureLine(7, 0x808000, true, 16);
  const CardObject* object = info.FindObject(7);
  EXPECT_EQ(object->font->face, "Arial");
  EXPECT_EQ(object->font->Size(), 16);
  EXPECT_TRUE(object->font->bold);
  EXPECT_EQ(object->font->colour, 0x808000);
  EXPECT_EQ(object->height, height);
  EXPECT_EQ(height, info.MeasureText(*object->font, "M").height);
  EXPECT_EQ(object->width, info.MeasureText(*object->font, "Acme").width);
  EXPECT_EQ(info.MeasureLine(8, 0, false, 8), 0);  // missing object
}

TEST_F(CardDocumentTest, NewCardHasDefaultLabelsAndLayout) {
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  // ApplyDefaultLabels adds 27 items, among them label 5 for 75 and label 4 for 21.
  EXPECT_EQ(info.CountInfo(false), 27);
  EXPECT_EQ(info.GetInfoNumber(75), 5);
  EXPECT_EQ(info.GetInfoNumber(21), 4);
  // BuildDefaultLayout creates exactly these objects in this back-to-front order, beginning with
  // 901, which holds the card geometry text.
  EXPECT_EQ(ObjectIds(info), (std::vector<std::int32_t>{901, 7, 1, 173, 15, 39, 36, 16, 45, 42, 18,
                                                        73, 72, 23, 76, 75}));
  // Tags start hidden while their objects ask for them, so SyncTag shows a tag once its object
  // gets text.
  for (std::int32_t tag : {36, 42, 72, 75}) EXPECT_TRUE(info.FindObject(tag)->hidden) << tag;
  for (std::int32_t line : {39, 45, 73, 76}) EXPECT_TRUE(info.FindObject(line)->tagShown) << line;
  EXPECT_EQ(info.FindObject(36)->text, "Phone");
  EXPECT_EQ(info.FindObject(75)->text, "Web Site");
  EXPECT_EQ(info.FindObject(901)->text, "12,10,336,192");

  // Tags sit right-aligned against their line with a gap of the tag's height.
  for (auto [line, tag] : {std::pair{39, 36}, {45, 42}, {73, 72}, {76, 75}}) {
    const CardObject* t = info.FindObject(tag);
    EXPECT_EQ(t->left + t->width + t->height, info.FindObject(line)->left);
    EXPECT_EQ(t->top, info.FindObject(line)->top);
  }
  const std::int32_t h7 = info.FindObject(7)->height;
  // Object 1 sits 32 plus the height of object 7 from the top, so its place follows 7's measured
  // font; 15 is at left 10 and 39 at left 240.
  EXPECT_EQ(info.FindObject(1)->top, 32 + h7);
  EXPECT_EQ(info.FindObject(15)->left, 10);
  EXPECT_EQ(info.FindObject(39)->left, 240);
}

}  // namespace
}  // namespace quelda
