/*
 * Declares the address page: a fixed set of label, text, list and lock widgets held in one Widgets
 * record, the address ids of its section and tab, and a flag that silences the event handlers
 * while the page refills itself from the document.
 */
#pragma once

#include "editor/information/information_page.h"
#include "editor/information/information_rows.h"

class QComboBox;
class QGridLayout;

namespace quelda {

class LabelBox;
class LockButton;
class TextBox;
struct InformationContext;

// An address page: street, second street, city, state and zip, and the country chosen from the
// country list or typed. Rows appear as their labels are chosen.
class AddressPage final : public InformationPage {
 public:
  // BuildRows sets every pointer once; each widget is a child of the page and is owned by it.
  struct Widgets {
    LabelBox* streetLabel = nullptr;
    TextBox* street = nullptr;
    TextBox* secondStreet = nullptr;
    LabelBox* cityLabel = nullptr;
    TextBox* city = nullptr;
    LabelBox* stateLabel = nullptr;
    TextBox* state = nullptr;
    LabelBox* zipLabel = nullptr;
    TextBox* zip = nullptr;
    LabelBox* countryLabel = nullptr;
    QComboBox* countries = nullptr;
    TextBox* typedCountry = nullptr;
    LockButton* streetLock = nullptr;
    LockButton* secondStreetLock = nullptr;
    LockButton* cityLock = nullptr;
    LockButton* countryLock = nullptr;
  };

  AddressPage(int section, int tab, InformationContext& context, QWidget* parent = nullptr);

  void Reload() override;
  void RefreshLocks() override;

  const AddressIds& Ids() const { return ids_; }
  // Read-only access to the widgets, all nullptr only before construction ends.
  const Widgets& Parts() const { return w_; }

  // What the widgets report.
  void LabelChosen(LabelBox& label, int index);
  void PartTyped(TextBox& box);
  void CountryTyped();
  void CountryChosen(int index);

 private:
  void BuildRows(QGridLayout& grid);
  TextBox* NewTextBox(std::int32_t lineId);
  LabelBox* NewLabelBox(std::int32_t labelId);
  TextBox* BoxOfLabel(const LabelBox& label) const;
  std::int32_t ValueOfBox(const TextBox& box) const;
  void FillCountries();
  void ApplyVisibility();
  void CountryLabelChosen(int selection);
  bool CustomCountryChosen() const;

  AddressIds ids_;
  InformationContext& context_;
  Widgets w_;
  // True only inside Reload; every handler returns at once while it is set.
  bool building_ = false;
};

}  // namespace quelda
