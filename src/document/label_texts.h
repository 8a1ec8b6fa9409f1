#pragma once

#include <string>
#include <vector>

#include "text/country_codes.h"  // the order of CountryNames()

namespace quelda {

// Where the catalogue takes the words of label lists and the country names from. The program's
// text table implements it; tests give fixed words.
class LabelTexts {
 public:
  virtual ~LabelTexts() = default;
  // Text of the text table, Windows-1252 bytes, references expanded.
  virtual std::string Text(int textId) const = 0;
  // Country names in the order of their codes (code = 10 + 4 * position).
  virtual std::vector<std::string> CountryNames() const = 0;
};

// Text id of the label "n/a" that ends every label list.
inline constexpr int kTextNotApplicable = 1;
// Text id of "Customize..." that precedes "n/a" in lists with a custom entry.
inline constexpr int kTextCustomize = 111;

}  // namespace quelda
