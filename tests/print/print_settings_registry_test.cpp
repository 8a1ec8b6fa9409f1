/*
 * Checks that print settings survive a trip through the registry: WritePrintSettings stores every
 * field as a string value under the print settings key, and ReadPrintSettings fills a
 * PrintSettings back from those values. Each test gets an empty in-memory registry with no
 * seeding, so any value present was written by that test.
 */
#include "print/print_settings_registry.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "text/settings_store.h"

namespace quelda {
namespace {

class PrintSettingsRegistryTest : public ::testing::Test {
 protected:
  // Opens the key the settings functions use, so a later call still sees values written through an
  // earlier one.
  RegistryKey Key() {
    return registry.CreateKey(Hive::kCurrentUser, SettingsStore::PrintSettingsKey());
  }

  Registry registry{":memory:", Registry::Seeding::kNone};
};

TEST_F(PrintSettingsRegistryTest, WritesTwentyFiveStringsThatReadBackUnchanged) {
  PrintSettings written;
  // Texts such as "3,5", "2." and "" are stored exactly as typed, not read as numbers first.
  written.inches = {"8.5", "14", "3,5", "2.", "", "0.25", "4", "3", "0.1", "0.2"};
  written.mm = {"216", "356", "90", "50", "15", "23.5", "5", "2", "1", "2"};
  written.cardOutlines = true;
  written.printText = false;
  written.singleCard = true;
  WritePrintSettings(registry, written);

  const RegistryKey key = Key();
  EXPECT_EQ(key.ValueNames().size(), 25u);
  EXPECT_EQ(key.ReadString("printVars2"), "14");
  EXPECT_EQ(key.ReadString("printVars9"), "90");
  EXPECT_EQ(key.ReadString("printVarsAdd1"), "4");
  EXPECT_EQ(key.ReadString("printVarsAdd10"), "2");
  // Four slots of the additional group carry no setting; they are written as empty strings and
  // still count toward the 25.
  for (const char* unused : {"printVarsAdd5", "printVarsAdd6", "printVarsAdd11", "printVarsAdd12"})
    EXPECT_EQ(key.ReadString(unused), "") << unused;
  // One digit per switch, in the order outlines, graphics, text, crop marks, single card; graphics
  // and crop marks were left at their defaults of on and off.
  EXPECT_EQ(key.ReadString("printVarsOpt"), "11001");

  PrintSettings read;
  read.millimetres = true;  // the units in use are not stored and stay as they were
  ReadPrintSettings(registry, read);
  EXPECT_EQ(read.inches, written.inches);
  EXPECT_EQ(read.mm, written.mm);
  EXPECT_TRUE(read.cardOutlines);
  EXPECT_TRUE(read.printGraphics);
  EXPECT_FALSE(read.printText);
  EXPECT_FALSE(read.cropMarks);
  EXPECT_TRUE(read.singleCard);
  EXPECT_TRUE(read.millimetres);
}

TEST_F(PrintSettingsRegistryTest, ShortOptionsSetOnlyTheFlagsTheyReach) {
  Key().WriteString("printVarsOpt", "1");
  PrintSettings read;
  ReadPrintSettings(registry, read);
  EXPECT_TRUE(read.cardOutlines);
  EXPECT_TRUE(read.printGraphics);
  EXPECT_TRUE(read.printText);
  EXPECT_FALSE(read.cropMarks);
  EXPECT_FALSE(read.singleCard);

  Key().WriteString("printVarsOpt", "0x1111");  // anything but "1" is false
  ReadPrintSettings(registry, read);
  // The digits are read one by one: "0" clears the outlines, "x" clears graphics, and the third
  // character "1" keeps text on.
  EXPECT_FALSE(read.cardOutlines);
  EXPECT_FALSE(read.printGraphics);
  EXPECT_TRUE(read.printText);
}

TEST_F(PrintSettingsRegistryTest, MissingOrWrongTypedValuesKeepTheDefaults) {
  PrintSettings untouched;
  ReadPrintSettings(registry, untouched);
  EXPECT_TRUE(registry.KeyExists(Hive::kCurrentUser, SettingsStore::PrintSettingsKey()))
      << "the key is created when it is missing";
  EXPECT_EQ(untouched.inches, PrintSettings{}.inches);

  // An integer value is skipped like a missing one, so the inches keep their defaults while the
  // string in the same key is still read.
  Key().WriteInteger("printVars3", 4);
  Key().WriteString("printVars9", "90");
  PrintSettings read;
  ReadPrintSettings(registry, read);
  EXPECT_EQ(read.inches, PrintSettings{}.inches);
  EXPECT_EQ(read.mm[2], "90");
  // mm[3] was never written and keeps its default of 55.
  EXPECT_EQ(read.mm[3], "55");
}

}  // namespace
}  // namespace quelda
