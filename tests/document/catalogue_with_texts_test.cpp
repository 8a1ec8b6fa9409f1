// The card's label lists and country lines with the program's real texts.
#include <gtest/gtest.h>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/text_table_labels.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {
namespace {

class CatalogueWithTextsTest : public ::testing::Test {
 protected:
  // labels is built from texts and countries, which the member order constructs first; the card
  // then takes labels for its tag texts.
  CatalogueWithTextsTest() : labels(texts, countries) {
    LoadProgramTexts(texts);
    info.SetLabelTexts(&labels);
  }
  TextTable texts;
  CountryTable countries;
  TextTableLabels labels;
  CardDocument info;
};

TEST_F(CatalogueWithTextsTest, TitleListGrowsByTheCustomLabel) {
  // Without a custom text, the title list has five entries.
  const std::vector<std::string> plain = LabelList(179, info, labels);
  EXPECT_EQ(plain, (std::vector<std::string>{"Professional Title", "Corporate Title", "Job Title",
                                             "Customize...", "n/a"}));
  // A text stored under the negated id -179 joins the list as its fourth entry.
  info.SetInfo(-179, "Chief Tinkerer");
  const std::vector<std::string> custom = LabelList(179, info, labels);
  ASSERT_EQ(custom.size(), 6u);
  EXPECT_EQ(custom[3], "Chief Tinkerer");
  // Numbers count from 1, so 4 chooses custom[3] and the tag shows it.
  info.SetInfoNumber(179, 4);
  EXPECT_EQ(info.TagText(179), "Chief Tinkerer");
}

TEST_F(CatalogueWithTextsTest, ListsEndWithNotApplicable) {
  for (std::int32_t label : {174, 175, 178, 6, 8, 14, 17, 188, 36, 72, 113, 149}) {
    const std::vector<std::string> list = LabelList(label, info, labels);
    ASSERT_FALSE(list.empty()) << label;
    EXPECT_EQ(list.back(), "n/a") << label;
  }
  EXPECT_TRUE(LabelList(16, info, labels).empty());  // a second street line has no label
  // An id with no list also gives an empty list.
  EXPECT_TRUE(LabelList(500, info, labels).empty());
}

TEST_F(CatalogueWithTextsTest, CountryLines) {
  EXPECT_EQ(countries.CountryName(countries.CountryPosition(910)), "United States");
  EXPECT_EQ(CountryLineText(23, info, labels), "United States");  // nothing stored: the default
  // Storing a country code makes the line show that country's name.
  info.SetInfo(23, countries.CountryCode(0));
  EXPECT_EQ(CountryLineText(23, info, labels), countries.CountryName(0));
  // A typed country shows when the custom label is chosen.
  info.SetInfo(-23, "Atlantis");
  info.SetInfo(-188, "Homeland");
  info.SetInfoNumber(188, 2);
  EXPECT_EQ(CountryLineText(23, info, labels), "Atlantis");
  const std::vector<std::string> list = CountryList(23, info, labels);
  // The typed country ends the list.
  ASSERT_EQ(list.size(), 242u);
  EXPECT_EQ(list.back(), "Atlantis");
}

TEST_F(CatalogueWithTextsTest, NewCardWithRealTexts) {
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  EXPECT_EQ(info.FindObject(36)->text, "Phone");
  EXPECT_EQ(info.FindObject(42)->text, "Fax");
  EXPECT_EQ(info.FindObject(72)->text, "E-mail");
  EXPECT_EQ(info.FindObject(75)->text, "Web Site");
  EXPECT_EQ(info.TagText(42), "Fax");
  EXPECT_EQ(info.TagText(75), "Web Site");
  // The state label changes the shared city tag.
  info.SetObject(17, info.TagText(17));
  info.SetInfoNumber(19, 3);
  info.SetObject(19, info.TagText(19));
  EXPECT_EQ(info.FindObject(17)->text, "City, Province, Zip Code");
}

}  // namespace
}  // namespace quelda
