// Applying a template: the design comes from the template, the information from the card.
#include "document/template_fill.h"

#include <array>
#include <string>
#include <vector>

#include "base/trim.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"

namespace quelda {

namespace {

// The information ids a template's lines are refilled from.
constexpr std::int32_t kFirstFilledId = 1;
constexpr std::int32_t kLastFilledId = 292;

// The options the person chose for their Web page: the card keeps them whatever design it wears.
constexpr std::array<std::int32_t, 3> kDeployOptionObjects = {
    object_id::kHighlightColour, object_id::kClickOptions, object_id::kSearchOptions};

void ApplySizeMode(CardDocument& card, const CardPlacement& canvasPlacement) {
  const CardObject* mode = card.FindObject(object_id::kSizeMode);
  const std::int64_t sizeMode = mode ? ParseWholeNumber(mode->text) : 0;
  if (sizeMode == ParseWholeNumber(kSizeModeFixed)) return;
  // A variable-size template takes the card the canvas shows; before there is a canvas, and for
  // any size mode other than these two, the card gets the default size of the person's units.
  if (sizeMode == ParseWholeNumber(kSizeModeVariable) && !canvasPlacement.IsEmpty()) {
    card.SetObject(object_id::kCardGeometry, std::to_string(canvasPlacement.left) + ',' +
                                                 std::to_string(canvasPlacement.top) + ',' +
                                                 std::to_string(canvasPlacement.width) + ',' +
                                                 std::to_string(canvasPlacement.height));
    return;
  }
  card.SetObject(object_id::kCardGeometry, card.DefaultCardGeometry());
}

// A country line shows a country only when one was chosen or typed: an empty item does not
// become the default country on someone else's design.
std::string CountryText(const CardDocument& card, std::int32_t countryId) {
  const std::int32_t labelId = TagOf(countryId);
  const bool typed = card.GetInfoNumber(labelId) == 2 && !card.GetInfo(-labelId).empty();
  if (!typed && card.GetInfoNumber(countryId) == 0) return {};
  if (const LabelTexts* texts = card.GetLabelTexts())
    return CountryLineText(countryId, card, *texts);
  return typed ? card.GetInfo(-countryId) : std::string();
}

// What an information line shows, composed from the card's items.
std::string FilledText(const CardDocument& card, std::int32_t id) {
  if (id == object_id::kNameLine) return NameLineText(card);
  if (IsCityLine(id)) return CityLineText(id, card);
  if (IsCountryValueId(id)) return CountryText(card, id);
  return card.GetInfo(id);
}

// The name parts and the state and zip items have no line of their own.
bool ShownOnAnotherLine(std::int32_t id) {
  const std::int32_t shownOn = CardObjectOf(id);
  return shownOn != 0 && shownOn != id;
}

// A tag the design shows beside its line takes the card's label and is visible exactly while the
// line shows something.
void FillTag(CardDocument& card, std::int32_t labelId) {
  const std::int32_t lineId = LineOf(labelId);
  const CardObject* line = lineId ? card.FindObject(lineId) : nullptr;
  if (!line || !line->tagShown) return;
  const bool lineHidden = line->hidden;
  const std::string text = card.TagText(labelId);
  if (!text.empty()) card.SetObject(labelId, text);
  if (CardObject* tag = card.FindObject(labelId))
    tag->hidden = lineHidden || Trim(FilledText(card, lineId)).empty();
}

void FillLine(CardDocument& card, std::int32_t id) {
  if (ShownOnAnotherLine(id)) return;
  if (IsLabelId(id)) {
    FillTag(card, id);
    return;
  }
  const std::string text = FilledText(card, id);
  if (!text.empty()) card.SetObject(id, text);
}

// What the person chose on their own card and keeps across designs.
struct PersonsChoices {
  std::vector<std::int32_t> hiddenLines;
  std::vector<CardObject> deployOptions;
};

PersonsChoices RememberChoices(const CardDocument& card) {
  PersonsChoices choices;
  for (const CardObject& object : card.Objects()) {
    const bool informationLine = object.id >= kFirstFilledId &&
                                 object.id <= object_id::kLastInformationLine &&
                                 !IsLabelId(object.id);
    if (informationLine && object.hidden) choices.hiddenLines.push_back(object.id);
  }
  for (std::int32_t id : kDeployOptionObjects)
    if (const CardObject* option = card.FindObject(id)) choices.deployOptions.push_back(*option);
  return choices;
}

void RestoreChoices(CardDocument& card, const PersonsChoices& choices) {
  for (std::int32_t id : choices.hiddenLines) {
    card.SetHidden(id, true);
    if (const std::int32_t tagId = TagOf(id)) card.SetHidden(tagId, true);
  }
  for (std::int32_t id : kDeployOptionObjects) card.RemoveObject(id);
  for (const CardObject& option : choices.deployOptions)
    *card.SetObject(option.id, option.text) = option;
}

}  // namespace

void FillFromTemplate(CardDocument& card, const CardPlacement& canvasPlacement) {
  ApplySizeMode(card, canvasPlacement);
  for (std::int32_t id = kFirstFilledId; id <= kLastFilledId; ++id) FillLine(card, id);
}

bool ReadTemplateDesign(const std::uint8_t* data, std::size_t size, CardDocument& design) {
  return design.ReadDocument(data, size, true);
}

void ApplyTemplateDesign(CardDocument& card, const CardDocument& design,
                         const CardPlacement& canvasPlacement) {
  const PersonsChoices choices = RememberChoices(card);
  card.ReplaceObjects(design.Objects());
  FillFromTemplate(card, canvasPlacement);
  RestoreChoices(card, choices);
}

}  // namespace quelda
