#pragma once

#include "document/label_texts.h"

namespace quelda {

class TLang;
class Tlangc;

// Gives the card's label lists their words from the text table and the country list.
class TextTableLabels final : public LabelTexts {
 public:
  TextTableLabels(const TLang& texts, const Tlangc& countries)
      : texts_(texts), countries_(countries) {}
  std::string Text(int textId) const override;
  std::vector<std::string> CountryNames() const override;

 private:
  const TLang& texts_;
  const Tlangc& countries_;
};

}  // namespace quelda
