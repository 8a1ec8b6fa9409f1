#include "platform/colour_dialog_custom_colours.h"

#include <gtest/gtest.h>

namespace quelda {
namespace {

// Empty entries go through the dialog as empty ("FFFFFFFF"), never as white, and chosen colours
// keep their value; "ffffffff" in any case reads as empty.
TEST(ColourDialogCustomColours, EmptyEntriesStayEmptyAndColoursKeepTheirValue) {
  LoadDialogCustomColours({"colorA=FF", "colorC=ffffffff", "colorD=FFFFFF", "colorP=123456"});
  const std::vector<std::string> saved = SavedDialogCustomColours();
  ASSERT_EQ(saved.size(), 16u);
  EXPECT_EQ(saved[0], "colorA=FF");
  EXPECT_EQ(saved[1], "colorB=FFFFFFFF");
  EXPECT_EQ(saved[2], "colorC=FFFFFFFF");
  EXPECT_EQ(saved[3], "colorD=FFFFFF");  // a chosen white is a colour
  EXPECT_EQ(saved[15], "colorP=123456");
}

}  // namespace
}  // namespace quelda
