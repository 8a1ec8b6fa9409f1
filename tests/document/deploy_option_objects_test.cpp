/*
 * Checks that WriteClickOptions, WriteSearchOptions and WriteHighlightColour store the deploy
 * options as objects of the card. The options must survive writing and reading the card's bytes,
 * and writing them again must replace the object rather than add one.
 */
#include "document/deploy_option_objects.h"

#include <gtest/gtest.h>

#include "document/card_document.h"
#include "document/deploy_options.h"
#include "document/object_ids.h"

namespace quelda {
namespace {

// The options written into the card come back when the card is read again, each one on its own.
TEST(DeployOptionObjectsTest, OptionsWrittenIntoTheCardComeBackFromTheFile) {
  DeployOptions all;
  all.keywords = "plumber Leeds";
  // The first variant keeps all options as declared, and each of the others turns one off, so any
  // options mixed up on the way would show.
  std::vector<DeployOptions> variants(7, all);
  variants[1].allowEmailClick = false;
  variants[2].allowWebClick = false;
  variants[3].allowStreetClick = false;
  variants[4].allowVCard = false;
  variants[5].showCardInSearch = false;
  variants[6].includeCardTextInSearch = false;
  for (const DeployOptions& options : variants) {
    CardDocument card;
    card.SetObject(object_id::kCardGeometry, "12,10,336,192");
    card.SetObject(1, "Jo Smith");
    WriteClickOptions(card, options);
    WriteSearchOptions(card, options);
    WriteHighlightColour(card, 0x123456);
    // The object texts are fixed markers; the options themselves are checked after the bytes are
    // read back.
    EXPECT_EQ(card.FindObject(object_id::kClickOptions)->text, "clks");
    EXPECT_EQ(card.FindObject(object_id::kHighlightColour)->text, "hclr");

    const std::vector<std::uint8_t> bytes = card.WriteDocument(false);
    CardDocument read;
    ASSERT_TRUE(read.ReadDocument(bytes.data(), bytes.size(), false));
    EXPECT_EQ(read.GetDeployOptions(), options);
    EXPECT_EQ(read.HighlightColour(), 0x123456);
  }
}

TEST(DeployOptionObjectsTest, RewritingKeepsOneObjectEachWithFieldsSetExactly) {
  CardDocument card;
  card.SetObject(1, "Jo Smith");  // unplaced lines shift where new objects would be put
  DeployOptions options;
  options.allowVCard = false;
  WriteClickOptions(card, options);
  options.allowVCard = true;
  options.allowEmailClick = false;
  WriteClickOptions(card, options);
  WriteSearchOptions(card, options);
  const CardObject& clicks = *card.FindObject(object_id::kClickOptions);
  // The bounds are set to fixed values and are not placed after the unplaced line.
  EXPECT_EQ(clicks.Bounds(), (Rect{1, 0, 1, 0}));
  const CardObject& search = *card.FindObject(object_id::kSearchOptions);
  EXPECT_EQ(search.Bounds(), (Rect{0, 0, 0, 0}));
  int count = 0;
  // Finding only one object with this id shows that the second write replaced the first.
  for (const CardObject& object : card.Objects()) count += object.id == object_id::kClickOptions;
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace quelda
