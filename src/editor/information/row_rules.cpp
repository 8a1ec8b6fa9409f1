/*
 * Turns a label list and a selection into plain results that the pages then apply to their
 * widgets; nothing here touches a widget.
 */
#include "editor/information/row_rules.h"

namespace quelda {

LabelListShape ShapeOfList(const std::vector<std::string>& list, const std::string& customLabel,
                           const std::string& customizeText) {
  LabelListShape shape;
  shape.count = static_cast<int>(list.size());
  // Example: {Home, Work, Customize..., n/a} has count 4 and "Customize..." at index 2, which is
  // count - 2, so hasCustomize is true.
  shape.hasCustomize = shape.count >= 2 && list[list.size() - 2] == customizeText;
  shape.hasCustom = shape.hasCustomize && shape.count >= 3 && !customLabel.empty();
  return shape;
}

LabelChoice DecideLabelChoice(const LabelListShape& shape, int index, bool fromUser) {
  LabelChoice choice;
  // An out-of-range index becomes -1, so it stores 0 (no label) and hides the text box.
  if (index < 0 || index >= shape.count) index = -1;
  if (index >= 0 && index == shape.Customize()) {
    if (fromUser) {
      choice.openCustomEditor = true;
      return choice;
    }
    index = -1;
  }
  if (index >= 0 && index == shape.NotApplicable()) {
    choice.clearText = true;
    index = -1;
  }
  choice.selection = index;
  // Example: picking index 1 stores 2, and no selection stores 0.
  choice.storedNumber = index + 1;
  choice.textBoxVisible = index >= 0;
  return choice;
}

NamePick DecideNamePick(const std::vector<std::string>& list, int index) {
  NamePick pick;
  const int count = static_cast<int>(list.size());
  if (index < 0 || index >= count) return pick;
  pick.storedNumber = index + 1;
  pick.setText = true;
  const bool notApplicable = index == count - 1;
  const bool other = index == count - 2;
  if (!notApplicable && !other) pick.text = list[static_cast<std::size_t>(index)];
  pick.textBoxVisible = !notApplicable;
  return pick;
}

// With a list of 5 entries, stored numbers 1 to 4 show the box; 5 is the last entry, "n/a", and 0
// means no choice was made.
bool NamePickerBoxVisible(std::int64_t storedNumber, int listCount) {
  return storedNumber > 0 && storedNumber < listCount;
}

AddressRowsShown AddressVisibility(const AddressChoices& choices) {
  AddressRowsShown shown;
  if (!choices.street) return shown;
  shown.streetBoxes = true;
  shown.localityLabels = true;
  shown.cityBox = choices.city;
  shown.stateBox = choices.state;
  shown.zipBox = choices.zip;
  shown.countryLabel = true;
  shown.typedCountry = choices.countryLabel && choices.customCountry;
  shown.countryList = choices.countryLabel && !choices.customCountry;
  return shown;
}

}  // namespace quelda
