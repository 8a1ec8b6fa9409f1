/*
 * Answers label texts from the text table and country names from the country table.
 */
#include "document/text_table_labels.h"

#include "text/countries.h"
#include "text/lang.h"

namespace quelda {

std::string TextTableLabels::Text(int textId) const { return texts_.LookupText(textId); }

std::vector<std::string> TextTableLabels::CountryNames() const {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(countries_.Count()));
  // The names keep the country table's index order.
  for (int i = 0; i < countries_.Count(); ++i) names.push_back(countries_.CountryName(i));
  return names;
}

}  // namespace quelda
