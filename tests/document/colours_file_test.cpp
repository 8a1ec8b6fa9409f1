/*
 * Checks that ReadColoursFileText sets only the slots whose key it knows, takes decimal or
 * $-prefixed hex values and skips lines it cannot read, and that ColoursFileText writes key=value
 * lines ending in CRLF.
 */
#include "document/colours_file.h"

#include <gtest/gtest.h>

namespace quelda {
namespace {

TEST(ColoursFile, ReadsKnownKeysAndLeavesTheRest) {
  WindowColours colours;
  const WindowColours defaults;
  ReadColoursFileText("color3=255\r\n", colours);
  EXPECT_EQ(colours.Get(118), 255);
  for (int slot : WindowColours::kSlots)
    if (slot != 118) {
      EXPECT_EQ(colours.Get(slot), defaults.Get(slot)) << slot;
    }

  ReadColoursFileText("COLORA=$FF00\nnonsense\ncolor1=12x\ncolor2=-1\n", colours);
  EXPECT_EQ(colours.Get(128), 0xFF00);
  EXPECT_EQ(colours.Get(121), defaults.Get(121));
  EXPECT_EQ(colours.Get(117), -1);
  EXPECT_EQ(ColoursFileText(colours).substr(0, 17), "color1=16753669\r\n");
}

}  // namespace
}  // namespace quelda
