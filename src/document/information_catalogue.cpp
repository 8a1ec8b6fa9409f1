/*
 * Describes the information pages as one fixed table and answers lookups over it: which page an id
 * belongs to, which card objects show a field's value and its label, which labels start with a
 * default, and what each label's drop-down offers. Lookups scan kLines linearly by value id or
 * label id and return 0, null or an empty list when the id is absent. The card document supplies
 * the person's own labels and typed countries, stored under the negated id, and the numbers chosen
 * for labels and country codes. The text builders put together the name, city and country lines
 * from those stored values.
 */
#include "document/information_catalogue.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "document/card_document.h"
#include "document/label_texts.h"

namespace quelda {

namespace {

// Selects which word list a label's drop-down shows; rows with kNone have no label.
enum class ListKind {
  kNone,
  kSalutation,
  kFirstName,
  kMiddleName,
  kLastName,
  kSuffix,
  kTitle,
  kOrganisation,
  kDivision,
  kStreet,
  kLocality,
  kCountryLabel,
  kPhone,
  kEmail,
};

// One line of the information pages.
struct Line {
  // The information id that holds the field's text.
  std::int32_t value;
  std::int32_t label;  // 0 when the line has no label
  ListKind list;
  int defaultLabel;   // 1-based choice on a new card, 0 for none
  std::int32_t tag;   // card object showing the label, 0 for none
  std::int32_t card;  // card object showing the value
  bool personal;
};

// Short aliases keep the table rows on one line; kCountry stands for kCountryLabel.
constexpr ListKind kPhone = ListKind::kPhone;
constexpr ListKind kEmail = ListKind::kEmail;
constexpr ListKind kStreet = ListKind::kStreet;
constexpr ListKind kLocality = ListKind::kLocality;
constexpr ListKind kCountry = ListKind::kCountryLabel;
constexpr ListKind kDivision = ListKind::kDivision;

// Rows can share label and card objects: the city, state and zip rows of an address all use the
// city's tag and card, so values 20 and 22 both point at objects 17 and 18. The title row's label
// is its own tag, 179. Only the four country rows are not personal.
constexpr std::array kLines = {
    // My Name
    Line{1, 174, ListKind::kSalutation, 0, 0, 1, true},
    Line{2, 175, ListKind::kFirstName, 1, 0, 1, true},
    Line{3, 176, ListKind::kMiddleName, 1, 0, 1, true},
    Line{4, 177, ListKind::kLastName, 1, 0, 1, true},
    Line{5, 178, ListKind::kSuffix, 0, 0, 1, true},
    Line{173, 179, ListKind::kTitle, 1, 179, 173, true},
    // Business, address 1
    Line{7, 6, ListKind::kOrganisation, 1, 6, 7, true},
    Line{9, 8, kDivision, 0, 8, 9, true},
    Line{11, 10, kDivision, 0, 10, 11, true},
    Line{13, 12, kDivision, 0, 12, 13, true},
    Line{15, 14, kStreet, 1, 14, 15, true},
    Line{16, 0, ListKind::kNone, 0, 0, 16, true},
    Line{18, 17, kLocality, 1, 17, 18, true},
    Line{20, 19, kLocality, 2, 17, 18, true},
    Line{22, 21, kLocality, 4, 17, 18, true},
    Line{23, 188, kCountry, 0, 188, 23, false},
    // Business, address 2
    Line{25, 24, kStreet, 1, 24, 25, true},
    Line{90, 0, ListKind::kNone, 0, 0, 90, true},
    Line{27, 26, kLocality, 1, 26, 27, true},
    Line{29, 28, kLocality, 2, 26, 27, true},
    Line{31, 30, kLocality, 4, 26, 27, true},
    Line{32, 189, kCountry, 0, 189, 32, false},
    // Business phone and fax
    Line{39, 36, kPhone, 1, 36, 39, true},
    Line{45, 42, kPhone, 3, 42, 45, true},
    Line{51, 48, kPhone, 0, 48, 51, true},
    Line{57, 54, kPhone, 0, 54, 57, true},
    Line{63, 60, kPhone, 0, 60, 63, true},
    Line{69, 66, kPhone, 0, 66, 69, true},
    Line{181, 180, kPhone, 0, 180, 181, true},
    // Business e-mail and Web
    Line{73, 72, kEmail, 1, 72, 73, true},
    Line{76, 75, kEmail, 5, 75, 76, true},
    Line{79, 78, kEmail, 0, 78, 79, true},
    Line{82, 81, kEmail, 0, 81, 82, true},
    Line{85, 84, kEmail, 0, 84, 85, true},
    Line{88, 87, kEmail, 0, 87, 88, true},
    Line{183, 182, kEmail, 0, 182, 183, true},
    // Personal, address 1
    Line{92, 91, kStreet, 1, 91, 92, true},
    Line{93, 0, ListKind::kNone, 0, 0, 93, true},
    Line{95, 94, kLocality, 1, 94, 95, true},
    Line{97, 96, kLocality, 2, 94, 95, true},
    Line{99, 98, kLocality, 4, 94, 95, true},
    Line{100, 190, kCountry, 0, 190, 100, false},
    // Personal, address 2
    Line{103, 102, kStreet, 1, 102, 103, true},
    Line{104, 0, ListKind::kNone, 0, 0, 104, true},
    Line{106, 105, kLocality, 1, 105, 106, true},
    Line{108, 107, kLocality, 2, 105, 106, true},
    Line{110, 109, kLocality, 4, 105, 106, true},
    Line{111, 191, kCountry, 0, 191, 111, false},
    // Personal phone and fax
    Line{116, 113, kPhone, 1, 113, 116, true},
    Line{122, 119, kPhone, 0, 119, 122, true},
    Line{128, 125, kPhone, 0, 125, 128, true},
    Line{134, 131, kPhone, 0, 131, 134, true},
    Line{140, 137, kPhone, 0, 137, 140, true},
    Line{146, 143, kPhone, 0, 143, 146, true},
    Line{185, 184, kPhone, 0, 184, 185, true},
    // Personal e-mail and Web
    Line{150, 149, kEmail, 1, 149, 150, true},
    Line{153, 152, kEmail, 0, 152, 153, true},
    Line{156, 155, kEmail, 0, 155, 156, true},
    Line{159, 158, kEmail, 0, 158, 159, true},
    Line{162, 161, kEmail, 0, 161, 162, true},
    Line{165, 164, kEmail, 0, 164, 165, true},
    Line{187, 186, kEmail, 0, 186, 187, true},
};

// The free text lines of the Miscellaneous page.
constexpr std::int32_t kFirstFreeLine = 192;
// CardObjectOf maps ids in this range to themselves, because these lines have no rows in kLines.
constexpr std::int32_t kLastFreeLine = 291;

// The city value id of each address; CityLineText reads the state at +2 and the zip at +4, so 18
// goes with 20 and 22.
constexpr std::array<std::int32_t, 4> kCityLines = {18, 27, 95, 106};
constexpr std::array<std::int32_t, 4> kCountryValues = {23, 32, 100, 111};

const Line* LineOfValue(std::int32_t value) {
  for (const Line& line : kLines)
    if (line.value == value) return &line;
  return nullptr;
}

const Line* LineOfLabel(std::int32_t label) {
  // Label 0 marks rows without a label, so 0 and negative ids are refused before the scan;
  // otherwise 0 would match the first unlabelled row.
  if (label <= 0) return nullptr;
  for (const Line& line : kLines)
    if (line.label == label) return &line;
  return nullptr;
}

// Ranges are closed at both ends.
bool InRanges(std::int32_t id, std::initializer_list<std::pair<int, int>> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [id](const auto& r) { return id >= r.first && id <= r.second; });
}

// The text-table words of a list, before the custom entry.
std::vector<int> WordsOf(ListKind kind) {
  switch (kind) {
    case ListKind::kSalutation:
      return {101, 102, 103, 100};
    case ListKind::kFirstName:
      return {15};
    case ListKind::kMiddleName:
      return {16};
    case ListKind::kLastName:
      return {17};
    case ListKind::kSuffix:
      return {104, 105, 106, 107, 100};
    case ListKind::kTitle:
      return {108, 109, 110};
    case ListKind::kOrganisation:
      return {5, 6, 7, 8, 9};
    case ListKind::kDivision:
      return {10, 11, 12, 13};
    case ListKind::kStreet:
      return {19, 20, 21};
    case ListKind::kLocality:
      return {22, 23, 24, 25, 26};
    case ListKind::kCountryLabel:
      return {116};
    case ListKind::kPhone:
      return {28, 29, 30, 31, 32, 33, 34};
    case ListKind::kEmail:
      return {35, 36, 37, 38, 39, 40};
    case ListKind::kNone:
      return {};
  }
  // Reached only for a value outside the enumerators.
  return {};
}

// Lists whose words are followed by the person's own label and "Customize...".
bool HasCustomEntry(ListKind kind) {
  switch (kind) {
    case ListKind::kSalutation:
    case ListKind::kFirstName:
    case ListKind::kMiddleName:
    case ListKind::kLastName:
    case ListKind::kSuffix:
    // Name-part lists get neither a custom label nor Customize..., only the not-applicable entry
    // that LabelList adds to every list.
    case ListKind::kNone:
      return false;
    default:
      return true;
  }
}

// Only trailing blanks are removed, so leading spaces stay in the name and city lines.
std::string RightTrimmedInfo(const CardDocument& info, std::int32_t id) {
  return std::string(RightTrim(info.GetInfo(id)));
}

}  // namespace

// Pages 1 to 9 are the information pages in walk order, from My Name to personal e-mail and Web,
// and 10 is the Miscellaneous free lines; 0 means the id is on no page. For example, country label
// 188 is on page 2.
int PageOf(std::int32_t id) {
  if (InRanges(id, {{1, 5}, {173, 173}})) return 1;
  if (InRanges(id, {{6, 23}, {188, 188}})) return 2;
  if (InRanges(id, {{24, 32}, {90, 90}, {189, 189}})) return 3;
  if (InRanges(id, {{36, 71}, {180, 181}})) return 4;
  if (InRanges(id, {{72, 89}, {182, 183}})) return 5;
  if (InRanges(id, {{91, 101}, {190, 190}})) return 6;
  if (InRanges(id, {{102, 111}, {191, 191}})) return 7;
  if (InRanges(id, {{113, 148}, {184, 185}})) return 8;
  if (InRanges(id, {{149, 166}, {186, 187}})) return 9;
  if (InRanges(id, {{192, 292}})) return 10;
  return 0;
}

// Returns 0 for an unknown value id or for a row that has no label object.
std::int32_t TagOf(std::int32_t valueId) {
  const Line* line = LineOfValue(valueId);
  return line ? line->tag : 0;
}

// Maps a label id to the card object of its value, but only when the row has a label object; the
// state label 19 gives 18, the city's object.
std::int32_t LineOf(std::int32_t tagId) {
  const Line* line = LineOfLabel(tagId);
  return line && line->tag != 0 ? line->card : 0;
}

bool IsLabelId(std::int32_t id) { return LineOfLabel(id) != nullptr; }

std::int32_t ValueOfLabel(std::int32_t labelId) {
  const Line* line = LineOfLabel(labelId);
  return line ? line->value : 0;
}

// False for unknown ids and for the four country values.
bool IsPersonal(std::int32_t id) {
  const Line* line = LineOfValue(id);
  return line && line->personal;
}

// Free lines are their own card objects; catalogued values map through their row, so state 20 and
// zip 22 both give the city object 18.
std::int32_t CardObjectOf(std::int32_t valueId) {
  if (valueId >= kFirstFreeLine && valueId <= kLastFreeLine) return valueId;
  const Line* line = LineOfValue(valueId);
  return line ? line->card : 0;
}

int DefaultLabelOf(std::int32_t labelId) {
  const Line* line = LineOfLabel(labelId);
  return line ? line->defaultLabel : 0;
}

// Built once, on the first call, from the rows with a positive default, in table order; business
// address 1, for example, adds labels 14, 17, 19 and 21.
const std::vector<std::int32_t>& LabelIdsWithDefaults() {
  static const std::vector<std::int32_t> ids = [] {
    std::vector<std::int32_t> result;
    for (const Line& line : kLines)
      if (line.defaultLabel > 0) result.push_back(line.label);
    return result;
  }();
  return ids;
}

// The choices in drop-down order: the list's fixed words from the text table; then, for lists with
// a custom entry, the person's own label if one is stored and Customize...; and last, not
// applicable. Empty for an id that is not a label.
std::vector<std::string> LabelList(std::int32_t labelId, const CardDocument& info,
                                   const LabelTexts& texts) {
  const Line* line = LineOfLabel(labelId);
  if (!line) return {};
  std::vector<std::string> list;
  for (int word : WordsOf(line->list)) list.push_back(texts.Text(word));
  if (HasCustomEntry(line->list)) {
    const std::string custom = info.GetInfo(-labelId);
    if (!custom.empty()) list.push_back(custom);
    list.push_back(texts.Text(kTextCustomize));
  }
  list.push_back(texts.Text(kTextNotApplicable));
  return list;
}

bool IsCountryValueId(std::int32_t id) {
  return std::find(kCountryValues.begin(), kCountryValues.end(), id) != kCountryValues.end();
}

// All country names, followed by the country the person typed, if there is one, as the last
// choice.
std::vector<std::string> CountryList(std::int32_t countryValueId, const CardDocument& info,
                                     const LabelTexts& texts) {
  if (!IsCountryValueId(countryValueId)) return {};
  std::vector<std::string> list = texts.CountryNames();
  const std::string typed = info.GetInfo(-countryValueId);
  if (!typed.empty()) list.push_back(typed);
  return list;
}

std::string CountryLineText(std::int32_t countryValueId, const CardDocument& info,
                            const LabelTexts& texts) {
  const Line* line = LineOfValue(countryValueId);
  if (!line || !IsCountryValueId(countryValueId)) return {};
  // When the country label's chosen number is 2 and a custom label is stored for it, the text
  // typed under the negated country id is shown as it is.
  const bool customChosen =
      info.GetInfoNumber(line->label) == 2 && !info.GetInfo(-line->label).empty();
  if (customChosen) return info.GetInfo(-countryValueId);

  const std::vector<std::string> names = texts.CountryNames();
  // Code 0 means no country was chosen and falls back to kDefaultCountryCode, as does a code whose
  // position lies outside the names; if the default's position is also out of range, the result is
  // empty.
  std::int64_t code = info.GetInfoNumber(countryValueId);
  if (code == 0) code = kDefaultCountryCode;
  int position = CountryPositionOfCode(static_cast<int>(code));
  if (position < 0 || position >= static_cast<int>(names.size()))
    position = CountryPositionOfCode(kDefaultCountryCode);
  return position < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(position)]
                                                   : std::string();
}

// Joins the right-trimmed value ids 1 to 5, salutation to suffix, with single spaces and skips
// empty parts, so parts X, empty and Y give "X Y"; the title, 173, is not included.
std::string NameLineText(const CardDocument& info) {
  std::string result;
  for (std::int32_t id = 1; id <= 5; ++id) {
    const std::string part = RightTrimmedInfo(info, id);
    if (!part.empty()) result += part + ' ';
  }
  return std::string(RightTrim(result));
}

bool IsCityLine(std::int32_t id) {
  return std::find(kCityLines.begin(), kCityLines.end(), id) != kCityLines.end();
}

// Builds "city, state zip". The zip is used untrimmed. A city with no state gives "city zip", and
// a city alone keeps a trailing space. With no city, a state gives "state zip" and an empty state
// leaves just the zip.
std::string CityLineText(std::int32_t cityId, const CardDocument& info) {
  const std::string city = RightTrimmedInfo(info, cityId);
  const std::string state = RightTrimmedInfo(info, cityId + 2);
  const std::string zip = info.GetInfo(cityId + 4);
  std::string result = city;
  if (!city.empty()) {
    if (!state.empty()) result += ',';
    result += ' ';
  }
  result += state;
  if (!state.empty()) result += ' ';
  result += zip;
  return result;
}

}  // namespace quelda
