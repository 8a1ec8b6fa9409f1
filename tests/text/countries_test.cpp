#include "text/countries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace quelda {
namespace {

TEST(CountryTable, HoldsTheCountriesWithCodesFromTheirPositions) {
  const CountryTable countries;
  ASSERT_EQ(countries.Count(), 241);
  EXPECT_EQ(countries.CountryName(0), "Afghanistan");
  EXPECT_EQ(countries.CountryCode(0), "10");
  EXPECT_EQ(countries.CountryName(240), "Zimbabwe");
  EXPECT_EQ(countries.CountryCode(240), "970");
  EXPECT_EQ(countries.CountryName(countries.CountryPosition(14)), "Albania");
  // Names are kept exactly as people have stored them, spelling included.
  EXPECT_EQ(countries.CountryName(countries.CountryPosition(10 + 4 * 7)), "Antartica");
}

// country_names.tsv holds the whole published list, one country a line as "code<TAB>name", in list
// order. Names are compared byte for byte: a lost period or blank is a fault.
TEST(CountryTable, MatchesThePublishedListNameForName) {
  std::ifstream list(QUELDA_SOURCE_DIR "/tests/text/country_names.tsv");
  ASSERT_TRUE(list) << "country_names.tsv not found";
  const CountryTable countries;
  int position = 0;
  for (std::string line; std::getline(list, line); ++position) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(countries.CountryCode(position), line.substr(0, tab)) << line;
    EXPECT_EQ(countries.CountryName(position), line.substr(tab + 1)) << line;
  }
  EXPECT_EQ(position, countries.Count());
}

TEST(CountryTable, DefaultIsUnitedStatesUnderCode910) {
  const CountryTable countries;
  EXPECT_EQ(countries.CountryPosition(910), countries.DefaultCountryPosition());
  EXPECT_EQ(countries.CountryName(countries.DefaultCountryPosition()), "United States");
  EXPECT_EQ(countries.CountryCode(countries.DefaultCountryPosition()), "910");
}

TEST(CountryTable, OutOfRangeGivesEmptyOrMinusOne) {
  const CountryTable countries;
  EXPECT_EQ(countries.CountryName(-1), "");
  EXPECT_EQ(countries.CountryCode(241), "");
  for (int code : {0, 9, 11, 974, -910}) EXPECT_EQ(countries.CountryPosition(code), -1) << code;
}

}  // namespace
}  // namespace quelda
