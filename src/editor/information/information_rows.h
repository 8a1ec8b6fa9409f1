#pragma once

#include <cstdint>
#include <vector>

namespace quelda {

// Which information items the rows of each information page type into. The ids come from the
// information catalogue; this says where on the pages they sit.

enum class LinePageKind {
  kBusinessName,  // Business, above the tabs: the organisation and three division lines
  kName,          // My Name: salutation, first, middle and last name, suffix, and the title
  kPhone,         // the Phone/Fax tab of Business or Personal
  kEmail,         // the E-mail/Web tab of Business or Personal
};

struct LineRow {
  int row;               // 1 to 7, the place on the page
  std::int32_t valueId;  // the item typed in the text box
  std::int32_t labelId;  // the item holding the label choice
};

// The rows of a line page; `section` tells Business from Personal for phone and e-mail pages.
std::vector<LineRow> LinePageRows(LinePageKind kind, int section);

// On the name page the salutation, first, middle and last name and suffix all type into the
// name line; the title row (row 7) is a line of its own. Row 6 is never shown.
inline constexpr int kNameTitleRow = 7;
bool IsNamePart(std::int32_t valueId);
// The salutation and suffix lists only pick a text for their box.
bool IsNamePicker(std::int32_t labelId);

// The items of one address page (tabs 1 and 2 of Business and Personal).
struct AddressIds {
  std::int32_t street, streetLabel;
  std::int32_t secondStreet;
  std::int32_t city, cityLabel;
  std::int32_t state, stateLabel;
  std::int32_t zip, zipLabel;
  std::int32_t country, countryLabel;
};

AddressIds AddressPageIds(int section, int tab);

}  // namespace quelda
