/*
 * Checks that AccountValues drops trailing blanks, keeps one value per id with a later Set
 * replacing the earlier one, reads missing ids as empty and non-numbers as 0, cuts texts to 4096
 * bytes and empties on Clear.
 */
#include "document/account_values.h"

#include <gtest/gtest.h>

#include <string>

namespace quelda {
namespace {

TEST(AccountValuesTest, ValuesAreStoredTrimmedAndReplacedById) {
  AccountValues values;
  values.Set(1750, "me@example.com  ");
  values.Set(1601, "12");
  values.Set(1601, " 13 ");
  EXPECT_EQ(values.Get(1750), "me@example.com");
  EXPECT_EQ(values.GetNumber(1601), 13);
  EXPECT_EQ(values.Items().size(), 2u);
  EXPECT_EQ(values.Get(1752), "");
  EXPECT_EQ(values.GetNumber(1750), 0);  // not a number
  values.Set(1752, std::string(5000, 'x'));
  EXPECT_EQ(values.Get(1752).size(), 4096u);
  values.Clear();
  EXPECT_EQ(values.Get(1750), "");
  EXPECT_TRUE(values.Items().empty());
}

}  // namespace
}  // namespace quelda
