#pragma once

#include "document/label_texts.h"

namespace quelda {

class TextTable;
class CountryTable;

// Gives the card's label lists their words from the text table and the country list.
class TextTableLabels final : public LabelTexts {
 public:
  TextTableLabels(const TextTable& texts, const CountryTable& countries)
      : texts_(texts), countries_(countries) {}
  std::string Text(int textId) const override;
  std::vector<std::string> CountryNames() const override;

 private:
  const TextTable& texts_;
  const CountryTable& countries_;
};

}  // namespace quelda
