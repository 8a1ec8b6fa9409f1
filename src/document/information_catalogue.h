#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelda {

class LabelTexts;
class CardDocument;

// The meaning of every information id: the page where it is typed, its label, tag and card line.
// These ids are stored in card files, so the tables are part of the file format.

// Information page (1 to 10) of an id, 0 when the id belongs to none.
int PageOf(std::int32_t id);
// Tag object of a value line, 0 when the line has none.
std::int32_t TagOf(std::int32_t valueId);
// Value line of a tag (or of any label id of a city, state and zip line), 0 when none.
std::int32_t LineOf(std::int32_t tagId);
bool IsLabelId(std::int32_t id);
// The value item whose label a label id holds (20 for the state label 19), 0 for other ids.
std::int32_t ValueOfLabel(std::int32_t labelId);
// Whether an id holds what a person types about themselves; such items stay out of templates.
bool IsPersonal(std::int32_t id);
// Card object that shows a value id (the five name parts share line 1, city, state and zip share
// the city line); 0 for an id outside the catalogue.
std::int32_t CardObjectOf(std::int32_t valueId);
// The label id a line starts with on a new card, and its 1-based choice; 0 when none.
int DefaultLabelOf(std::int32_t labelId);
// Every label id with a default choice, in catalogue order.
const std::vector<std::int32_t>& LabelIdsWithDefaults();

// The entries of a label id's list as built now: text-table words, the person's own label when
// they typed one, "Customize..." and "n/a" where the list has them. Empty for other ids.
std::vector<std::string> LabelList(std::int32_t labelId, const CardDocument& info,
                                   const LabelTexts& texts);
// The entries of a country value line's list: every country name, then the typed country when
// there is one.
std::vector<std::string> CountryList(std::int32_t countryValueId, const CardDocument& info,
                                     const LabelTexts& texts);
bool IsCountryValueId(std::int32_t id);
// The text a country line shows: the typed country when the custom label is chosen, otherwise
// the name of the stored country code (the default country when none is stored).
std::string CountryLineText(std::int32_t countryValueId, const CardDocument& info,
                            const LabelTexts& texts);

// Composite card lines.
std::string NameLineText(const CardDocument& info);
// City, state and zip joined like "Springfield, IL 62701"; cityId is 18, 27, 95 or 106.
std::string CityLineText(std::int32_t cityId, const CardDocument& info);
bool IsCityLine(std::int32_t id);

}  // namespace quelda
