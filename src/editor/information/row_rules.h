#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelda {

// What the rows of the information pages do when a label list changes, decided from the list as
// built now. Lists end with "n/a"; lists with a person's own label have "Customize..." before
// it, and the own label, when there is one, before "Customize...".

struct LabelListShape {
  int count = 0;
  bool hasCustomize = false;
  bool hasCustom = false;

  int NotApplicable() const { return count - 1; }
  int Customize() const { return hasCustomize ? count - 2 : -1; }
  int Custom() const { return hasCustom ? count - 3 : -1; }
};

// `customLabel` is the person's own label (item -L), `customizeText` the "Customize..." word.
LabelListShape ShapeOfList(const std::vector<std::string>& list, const std::string& customLabel,
                           const std::string& customizeText);

struct LabelChoice {
  bool openCustomEditor = false;  // nothing else happens
  bool clearText = false;         // "n/a": the row's text is emptied
  int selection = -1;             // the list's selection afterwards, -1 for none
  std::int64_t storedNumber = 0;  // the label item: position + 1, 0 for none
  bool textBoxVisible = false;
};

// A label list's selection changed to `index` (-1 for none), by the person or while the page is
// built. A stored choice of "Customize..." (left when an own label was removed) counts as none.
LabelChoice DecideLabelChoice(const LabelListShape& shape, int index, bool fromUser);

// The salutation and suffix lists pick a text for their box and then show no selection.
struct NamePick {
  bool setText = false;  // the box gets `text` (a picked word, or empty for "Other..." and "n/a")
  std::string text;
  bool textBoxVisible = false;
  std::int64_t storedNumber = 0;
};

NamePick DecideNamePick(const std::vector<std::string>& list, int index);
// Whether a name picker's box is shown for a stored choice: a choice was made and it was not
// "n/a".
bool NamePickerBoxVisible(std::int64_t storedNumber, int listCount);

// The rows of an address page that are shown.
struct AddressChoices {
  bool street = false, city = false, state = false, zip = false;
  bool countryLabel = false;
  bool customCountry = false;  // the country label's own entry is chosen
};

struct AddressRowsShown {
  bool streetBoxes = false;
  bool localityLabels = false;
  bool cityBox = false, stateBox = false, zipBox = false;
  bool countryLabel = false;
  bool countryList = false;
  bool typedCountry = false;

  bool operator==(const AddressRowsShown&) const = default;
};

AddressRowsShown AddressVisibility(const AddressChoices& choices);

}  // namespace quelda
