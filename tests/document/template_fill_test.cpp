#include "document/template_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "support/fixed_label_texts.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A design as somebody else made it from their own card, saved as a template: their name,
// company and phone in a layout of their own, a logo, and no title line.
Bytes DesignersTemplate(const char* sizeMode = nullptr) {
  CardDocument designer;
  designer.SetInfo(2, "Dana");
  designer.SetInfo(4, "Designer");
  designer.SetObject(object_id::kCardGeometry, "20,30,400,250");
  if (sizeMode) designer.SetObject(object_id::kSizeMode, sizeMode);
  CardObject* name = designer.SetObject(1, "Dana Designer");
  name->left = 150;
  name->top = 40;
  name->placed = true;
  name->font.emplace();
  name->font->bold = true;
  designer.SetObject(7, "Design Studio")->top = 12;
  for (std::int32_t phone : {39, 45}) {
    CardObject* line = designer.SetObject(phone, "555 0100");
    line->tagShown = true;
    line->left = 250;
    designer.SetObject(TagOf(phone), "Phone")->left = 200;
  }
  designer.SetObject(23, "");
  designer.SetObject(188, "");
  designer.FindObject(23)->tagShown = true;
  designer.SetObject(10000, "logo.bmp")->left = 5;
  return designer.WriteDocument(true);
}

class TemplateFillTest : public ::testing::Test {
 protected:
  TemplateFillTest() {
    card.SetLabelTexts(&texts);
    card.SetUnits(Units::kInches);
    card.ApplyDefaultLabels();
    card.BuildDefaultLayout();
    card.SetInfo(1, "Dr.");
    card.SetInfo(2, "Jo");
    card.SetInfo(3, "Q ");
    card.SetInfo(4, "Smith");
    card.SetInfo(5, "Jr.");
    card.SetInfo(173, "Surveyor");
    card.SetInfo(7, "Smith & Sons");
    card.SetInfo(18, "Springfield");
    card.SetInfo(20, "IL");
    card.SetInfo(22, "62701");
    card.SetInfo(45, "555 0199");
    card.SetInfo(200, "Open Sundays");
  }

  void Apply(const Bytes& bytes, const CardPlacement& placement = {}) {
    CardDocument design;
    ASSERT_TRUE(ReadTemplateDesign(bytes.data(), bytes.size(), design));
    ApplyTemplateDesign(card, design, placement);
  }

  const CardObject& Object(std::int32_t id) {
    const CardObject* object = card.FindObject(id);
    EXPECT_NE(object, nullptr) << id;
    static const CardObject missing;
    return object ? *object : missing;
  }

  test::FixedLabelTexts texts;
  CardDocument card;
};

TEST_F(TemplateFillTest, KeepsTheInformationTakesTheDesignAndRefillsEveryLine) {
  const std::vector<InfoItem> itemsBefore = card.InfoItems();
  Apply(DesignersTemplate());

  ASSERT_EQ(card.InfoItems().size(), itemsBefore.size());
  for (std::size_t i = 0; i < itemsBefore.size(); ++i) {
    EXPECT_EQ(card.InfoItems()[i].id, itemsBefore[i].id);
    EXPECT_EQ(card.InfoItems()[i].text, itemsBefore[i].text);
  }
  // The design's own lines, in the design's places and fonts, with the person's texts: the name
  // line from the five name items, never the designer's name.
  EXPECT_EQ(Object(1).text, "Dr. Jo Q Smith Jr.");
  EXPECT_EQ(Object(1).left, 150);
  EXPECT_TRUE(Object(1).placed);
  ASSERT_TRUE(Object(1).font);
  EXPECT_TRUE(Object(1).font->bold);
  EXPECT_EQ(Object(7).text, "Smith & Sons");
  EXPECT_EQ(Object(7).top, 12);
  EXPECT_EQ(Object(10000).text, "logo.bmp");
  // Lines the design lacks are made at the default placement, unplaced; the city line is
  // composed from the city, state and zip items.
  for (std::int32_t id : {173, 200, 18}) {
    EXPECT_FALSE(Object(id).placed) << id;
    EXPECT_EQ(Object(id).left, Object(id).top) << id;
  }
  EXPECT_EQ(Object(173).text, "Surveyor");
  EXPECT_EQ(Object(200).text, "Open Sundays");
  EXPECT_EQ(Object(18).text, "Springfield, IL 62701");
  // The person's old layout is gone: no line without information was brought over, and the
  // parts of the name and the city line have no objects of their own.
  for (std::int32_t id : {15, 16, 73, 76, 2, 4, 20, 22}) EXPECT_FALSE(card.FindObject(id)) << id;
}

TEST_F(TemplateFillTest, TagsFollowTheirLinesAndTheLabelsOfTheCard) {
  Apply(DesignersTemplate());
  // No first phone number: the design's tag stays, hidden, and the line stays empty.
  EXPECT_EQ(Object(39).text, "");
  EXPECT_TRUE(Object(36).hidden);
  EXPECT_EQ(Object(36).left, 200);
  // The second phone has a number: its tag shows the card's own label (Fax), not the design's.
  EXPECT_EQ(Object(45).text, "555 0199");
  EXPECT_FALSE(Object(42).hidden);
  EXPECT_EQ(Object(42).text, "Fax");
  // A country that was never chosen does not become the default country, and its tag hides.
  EXPECT_EQ(Object(23).text, "");
  EXPECT_TRUE(Object(188).hidden);
}

TEST_F(TemplateFillTest, CountryLinesShowAChosenOrTypedCountry) {
  card.SetInfo(23, "910");
  card.SetInfoNumber(188, 1);
  Apply(DesignersTemplate());
  EXPECT_EQ(Object(23).text, "United States");
  EXPECT_EQ(Object(188).text, "Country");
  EXPECT_FALSE(Object(188).hidden);

  card.SetInfo(23, "0");
  card.SetInfo(-188, "Land");
  card.SetInfoNumber(188, 2);  // the person's own label chosen: the typed country shows
  card.SetInfo(-23, "Atlantis");
  Apply(DesignersTemplate());
  EXPECT_EQ(Object(23).text, "Atlantis");
  EXPECT_EQ(Object(188).text, "Land");
  EXPECT_FALSE(Object(188).hidden);
}

TEST_F(TemplateFillTest, TheSizeModeDecidesTheCard) {
  struct Case {
    const char* sizeMode;  // nullptr: the design has no size mode object
    Units units;
    CardPlacement canvas;
    const char* geometry;
  };
  const Case cases[] = {
      {"1603", Units::kInches, {1, 2, 3, 4}, "20,30,400,250"},
      {" 1603 ", Units::kMillimetres, {}, "20,30,400,250"},
      {"1601", Units::kInches, {14, 12, 300, 180}, "14,12,300,180"},
      {"1601", Units::kMillimetres, {}, "12,10,321,208"},  // no canvas yet
      {"1602", Units::kInches, {14, 12, 300, 180}, "12,10,336,192"},
      {"1602", Units::kMillimetres, {14, 12, 300, 180}, "12,10,321,208"},
      {"", Units::kInches, {14, 12, 300, 180}, "12,10,336,192"},
      {"fixed", Units::kInches, {14, 12, 300, 180}, "12,10,336,192"},
      {"1700", Units::kMillimetres, {14, 12, 300, 180}, "12,10,321,208"},
      {nullptr, Units::kUnset, {14, 12, 300, 180}, "12,10,336,192"},
  };
  for (const Case& c : cases) {
    card.SetUnits(c.units);
    Apply(DesignersTemplate(c.sizeMode), c.canvas);
    EXPECT_EQ(Object(object_id::kCardGeometry).text, c.geometry)
        << (c.sizeMode ? c.sizeMode : "none") << " units " << static_cast<int>(c.units);
  }
}

TEST_F(TemplateFillTest, LinesThePersonHidStayHiddenWithTheirTags) {
  card.SetInfo(39, "555 0123");
  card.SetObject(39, "555 0123")->tagShown = true;
  card.SetHidden(39, true);
  card.SetObject(7, "Smith & Sons");
  card.SetHidden(7, true);
  Apply(DesignersTemplate());
  EXPECT_EQ(Object(39).text, "555 0123");
  EXPECT_TRUE(Object(39).hidden);
  EXPECT_TRUE(Object(36).hidden);
  EXPECT_TRUE(Object(7).hidden);
  EXPECT_FALSE(Object(45).hidden);
  EXPECT_FALSE(Object(42).hidden);
}

TEST_F(TemplateFillTest, TheDeployOptionsStayThePersons) {
  CardObject* clicks = card.SetObject(object_id::kClickOptions, "clks");
  clicks->left = 1;
  card.SetObject(object_id::kSearchOptions, "surveys, maps")->top = 1;

  CardDocument designer;
  designer.SetObject(object_id::kHighlightColour, "hclr")->colour = 0x00FF00;
  designer.SetObject(object_id::kClickOptions, "clks")->height = 1;
  designer.SetObject(object_id::kSearchOptions, "designs");
  Apply(designer.WriteDocument(true));

  EXPECT_FALSE(card.FindObject(object_id::kHighlightColour));
  EXPECT_EQ(Object(object_id::kClickOptions).left, 1);
  EXPECT_EQ(Object(object_id::kClickOptions).height, 0);
  EXPECT_EQ(Object(object_id::kSearchOptions).text, "surveys, maps");
  EXPECT_EQ(Object(object_id::kSearchOptions).top, 1);
}

TEST_F(TemplateFillTest, ADamagedTemplateIsRefusedWhole) {
  Bytes bytes = DesignersTemplate();
  for (std::size_t cut : {bytes.size() - 4, bytes.size() / 2, std::size_t{3}}) {
    CardDocument design;
    EXPECT_FALSE(ReadTemplateDesign(bytes.data(), cut, design)) << cut;
  }
}

}  // namespace
}  // namespace quelda
