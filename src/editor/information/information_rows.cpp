/*
 * Maps each information page row to the catalogue ids it edits. A line page asks LinePageRows for
 * its rows by kind and section, and an address page asks AddressPageIds for its eleven ids by
 * section and tab. IsNamePart and IsNamePicker let the name page tell shared-line rows and
 * pick-only lists from the rest.
 */
#include "editor/information/information_rows.h"

#include "editor/information/information_navigation.h"

namespace quelda {

namespace {

constexpr std::int32_t kSalutationLabel = 174;
constexpr std::int32_t kSuffixLabel = 178;

// The seven phone and e-mail lines of one tab: value and label ids.
struct SevenLines {
  std::int32_t values[7];
  std::int32_t labels[7];
};

constexpr SevenLines kBusinessPhones = {{39, 45, 51, 57, 63, 69, 181},
                                        {36, 42, 48, 54, 60, 66, 180}};
constexpr SevenLines kPersonalPhones = {{116, 122, 128, 134, 140, 146, 185},
                                        {113, 119, 125, 131, 137, 143, 184}};
constexpr SevenLines kBusinessEmails = {{73, 76, 79, 82, 85, 88, 183},
                                        {72, 75, 78, 81, 84, 87, 182}};
constexpr SevenLines kPersonalEmails = {{150, 153, 156, 159, 162, 165, 187},
                                        {149, 152, 155, 158, 161, 164, 186}};

// Row numbers follow table order: kBusinessPhones gives row 1 as {1, 39, 36} and row 7 as {7, 181,
// 180}.
std::vector<LineRow> RowsOf(const SevenLines& lines) {
  std::vector<LineRow> rows;
  for (int i = 0; i < 7; ++i) rows.push_back({i + 1, lines.values[i], lines.labels[i]});
  return rows;
}

}  // namespace

std::vector<LineRow> LinePageRows(LinePageKind kind, int section) {
  // Any section other than kPersonalSection counts as Business here.
  const bool personal = section == kPersonalSection;
  switch (kind) {
    case LinePageKind::kBusinessName:
      return {{1, 7, 6}, {2, 9, 8}, {3, 11, 10}, {4, 13, 12}};
    case LinePageKind::kName:
      // Six rows only: rows 1 to 5, then the title at kNameTitleRow (7), so there is no row 6.
      return {{1, 1, 174}, {2, 2, 175}, {3, 3, 176},
              {4, 4, 177}, {5, 5, 178}, {kNameTitleRow, 173, 179}};
    case LinePageKind::kPhone:
      return RowsOf(personal ? kPersonalPhones : kBusinessPhones);
    case LinePageKind::kEmail:
      return RowsOf(personal ? kPersonalEmails : kBusinessEmails);
  }
  // Reached only for a value outside the four kinds; the caller gets no rows.
  return {};
}

// Value ids 1 to 5 are exactly the first five rows of the name page.
bool IsNamePart(std::int32_t valueId) { return valueId >= 1 && valueId <= 5; }

bool IsNamePicker(std::int32_t labelId) {
  return labelId == kSalutationLabel || labelId == kSuffixLabel;
}

AddressIds AddressPageIds(int section, int tab) {
  const bool personal = section == kPersonalSection;
  // Fields fill in declaration order: street, streetLabel, secondStreet, city, cityLabel, state,
  // stateLabel, zip, zipLabel, country, countryLabel. Any tab other than 1 gets the second
  // address.
  if (!personal && tab == 1) return {15, 14, 16, 18, 17, 20, 19, 22, 21, 23, 188};
  if (!personal) return {25, 24, 90, 27, 26, 29, 28, 31, 30, 32, 189};
  if (tab == 1) return {92, 91, 93, 95, 94, 97, 96, 99, 98, 100, 190};
  return {103, 102, 104, 106, 105, 108, 107, 110, 109, 111, 191};
}

}  // namespace quelda
