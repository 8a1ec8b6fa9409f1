#pragma once

#include <string>
#include <vector>

#include "text/country_codes.h"

// The country list of the address pages: 241 country names in alphabetical order, each with a
// stable numeric code, 10 + 4 x its position. Card files and the information pages store the
// code, never the position, so a code must keep naming the same country.

namespace quelda {

class CountryTable {
 public:
  CountryTable();

  int Count() const { return static_cast<int>(names_.size()); }
  // Empty for a position below 0 or beyond the list.
  std::string CountryName(int position) const;
  // The code as decimal text; empty for a position below 0 or beyond the list.
  std::string CountryCode(int position) const;
  // The position whose code text is the decimal form of `code`; -1 when none.
  int CountryPosition(int code) const;
  // The position of the default country (code 910), -1 when absent.
  int DefaultCountryPosition() const { return default_position_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> codes_;
  int default_position_ = -1;
};

}  // namespace quelda
