#pragma once

#include <map>
#include <string>
#include <vector>

#include "document/label_texts.h"

namespace quelda::test {

// Label words for tests: the real words for the ids tests look at, "text N" for the rest.
class FixedLabelTexts final : public LabelTexts {
 public:
  std::string Text(int id) const override {
    static const std::map<int, std::string> words = {
        {1, "n/a"},
        {15, "First Name"},
        {17, "Last Name"},
        {22, "City"},
        {23, "State"},
        {24, "Province"},
        {25, "Zip Code"},
        {26, "Postal Code"},
        {28, "Phone"},
        {30, "Fax"},
        {35, "E-mail"},
        {39, "Web Site"},
        {108, "Professional Title"},
        {111, "Customize..."},
        {116, "Country"},
    };
    const auto found = words.find(id);
    return found != words.end() ? found->second : "text " + std::to_string(id);
  }
  std::vector<std::string> CountryNames() const override {
    std::vector<std::string> names(241);
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = "Country " + std::to_string(i);
    names[225] = "United States";  // code 910
    return names;
  }
};

}  // namespace quelda::test
