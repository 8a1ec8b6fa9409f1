/*
 * Builds and runs an address page of the information pane: label lists, text boxes, a country list
 * with a typed-country box sharing its cell, and lock buttons for hidden card lines. The
 * constructor builds every widget once, then Reload fills them from the document. User events go
 * through LabelChosen, PartTyped, CountryTyped and CountryChosen to the shared writer, and
 * ApplyVisibility and RefreshLocks then show or hide rows. Every handler returns at once while
 * `building_` is set, so refilling the widgets never writes back into the document.
 */
#include "editor/information/address_page.h"

#include <QComboBox>
#include <QGridLayout>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "editor/information/information_context.h"
#include "editor/information/information_writer.h"
#include "editor/information/label_box.h"
#include "editor/information/lock_button.h"
#include "editor/information/page_style.h"
#include "editor/information/text_box.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

AddressPage::AddressPage(int section, int tab, InformationContext& context, QWidget* parent)
    : InformationPage(parent), ids_(AddressPageIds(section, tab)), context_(context) {
  PaintBackground(*this, context.Preferences().windowColours.Get(colour_slot::kPane));
  auto* grid = new QGridLayout(this);
  StyleRowGrid(*grid);
  BuildRows(*grid);
  // Reload runs only after BuildRows has set every widget pointer it reads.
  Reload();
}

TextBox* AddressPage::NewTextBox(std::int32_t lineId) {
  auto* box = new TextBox(this);
  StyleTextBox(*box, context_.Preferences().windowColours);
  box->onFocusIn = [this, lineId] {
    // Focus selects the box's line on the card only once the document is modified. City, state and
    // zip boxes all pass the city's card line.
    if (context_.document.Document().Modified()) context_.writer.SelectLine(lineId);
  };
  return box;
}

LabelBox* AddressPage::NewLabelBox(std::int32_t labelId) {
  auto* label = new LabelBox(labelId, context_, this);
  // Every label's choice is routed to LabelChosen together with the label itself, which tells the
  // rows apart.
  label->onChoice = [this, label](int index) { LabelChosen(*label, index); };
  return label;
}

void AddressPage::BuildRows(QGridLayout& grid) {
  const std::int32_t cityLine = CardObjectOf(ids_.city);
  w_.streetLabel = NewLabelBox(ids_.streetLabel);
  w_.street = NewTextBox(ids_.street);
  w_.secondStreet = NewTextBox(ids_.secondStreet);
  w_.cityLabel = NewLabelBox(ids_.cityLabel);
  w_.city = NewTextBox(cityLine);
  w_.stateLabel = NewLabelBox(ids_.stateLabel);
  w_.state = NewTextBox(cityLine);
  w_.zipLabel = NewLabelBox(ids_.zipLabel);
  w_.zip = NewTextBox(cityLine);
  w_.countryLabel = NewLabelBox(ids_.countryLabel);
  w_.countries = new QComboBox(this);
  w_.countries->setStyleSheet(
      QStringLiteral("QComboBox { background-color: %1; }")
          .arg(ToQColor(context_.Preferences().windowColours.Get(colour_slot::kHint)).name()));
  w_.typedCountry = NewTextBox(ids_.country);

  // Each pair holds the address of a `w_` member, so the loop below fills the members themselves.
  // City, state and zip share one card line and so have one lock.
  const std::pair<LockButton**, std::int32_t> locks[] = {{&w_.streetLock, ids_.street},
                                                         {&w_.secondStreetLock, ids_.secondStreet},
                                                         {&w_.cityLock, cityLine},
                                                         {&w_.countryLock, ids_.country}};
  for (const auto& [lock, lineId] : locks) {
    *lock = new LockButton(this);
    // A lock click unhides its line on the card, then recomputes which locks still show.
    connect(*lock, &QToolButton::clicked, this, [this, lineId] {
      context_.writer.Unhide(lineId);
      RefreshLocks();
    });
  }

  grid.addWidget(w_.streetLabel, 0, 0);
  grid.addWidget(w_.street, 0, 1);
  grid.addWidget(w_.streetLock, 0, 2);
  grid.addWidget(w_.secondStreet, 1, 1);
  grid.addWidget(w_.secondStreetLock, 1, 2);
  grid.addWidget(w_.cityLabel, 2, 0);
  grid.addWidget(w_.city, 2, 1);
  grid.addWidget(w_.cityLock, 2, 2);
  grid.addWidget(w_.stateLabel, 3, 0);
  grid.addWidget(w_.state, 3, 1);
  grid.addWidget(w_.zipLabel, 4, 0);
  grid.addWidget(w_.zip, 4, 1);
  grid.addWidget(w_.countryLabel, 5, 0);
  // The typed country takes the country list's place.
  grid.addWidget(w_.countries, 5, 1);
  // Both sit in cell (5, 1); ApplyVisibility keeps at most the one that applies shown.
  grid.addWidget(w_.typedCountry, 5, 1);
  grid.addWidget(w_.countryLock, 5, 2);
  grid.setRowStretch(6, 1);

  for (TextBox* box : {w_.street, w_.secondStreet, w_.city, w_.state, w_.zip})
    connect(box, &QLineEdit::textEdited, this, [this, box] { PartTyped(*box); });
  connect(w_.typedCountry, &QLineEdit::textEdited, this, [this] { CountryTyped(); });
  connect(w_.countries, &QComboBox::activated, this, [this](int index) { CountryChosen(index); });
}

// The second street has no label and the country label has no text box, so both give nullptr here.
TextBox* AddressPage::BoxOfLabel(const LabelBox& label) const {
  if (&label == w_.streetLabel) return w_.street;
  if (&label == w_.cityLabel) return w_.city;
  if (&label == w_.stateLabel) return w_.state;
  if (&label == w_.zipLabel) return w_.zip;
  return nullptr;
}

// Any box other than the first four, including the zip box, maps to the zip value.
std::int32_t AddressPage::ValueOfBox(const TextBox& box) const {
  if (&box == w_.street) return ids_.street;
  if (&box == w_.secondStreet) return ids_.secondStreet;
  if (&box == w_.city) return ids_.city;
  if (&box == w_.state) return ids_.state;
  return ids_.zip;
}

void AddressPage::FillCountries() {
  // The combo's signals are blocked while it is cleared, refilled and repositioned.
  const QSignalBlocker blocker(w_.countries);
  w_.countries->clear();
  for (const std::string& name : CountryList(ids_.country, context_.Info(), context_.Labels()))
    w_.countries->addItem(ShownText(name));
  std::int64_t code = context_.Info().GetInfoNumber(ids_.country);
  // A stored code of 0 means no country yet, so the list shows the default country.
  if (code == 0) code = kDefaultCountryCode;
  w_.countries->setCurrentIndex(CountryPositionOfCode(static_cast<int>(code)));
}

void AddressPage::Reload() {
  // Set for the whole refill so the handlers fired by setText and Select write nothing.
  building_ = true;
  const CardDocument& info = context_.Info();
  const std::pair<TextBox*, std::int32_t> boxes[] = {
      {w_.street, ids_.street}, {w_.secondStreet, ids_.secondStreet},
      {w_.city, ids_.city},     {w_.state, ids_.state},
      {w_.zip, ids_.zip},       {w_.typedCountry, -ids_.country}};
  // A box whose stored form already equals the document's keeps its text, so typing in it is not
  // disturbed. The typed country is read under the negated country id.
  for (const auto& [box, id] : boxes)
    if (StoredFromShown(box->text()) != info.GetInfo(id)) box->setText(ShownText(info.GetInfo(id)));
  for (LabelBox* label :
       {w_.streetLabel, w_.cityLabel, w_.stateLabel, w_.zipLabel, w_.countryLabel}) {
    label->Fill(-1);
    // Each label is refilled with no selection, then given the choice its stored index decides.
    label->Select(DecideLabelChoice(label->Shape(), label->StoredIndex(), false).selection);
  }
  FillCountries();
  ApplyVisibility();
  building_ = false;
  // Run after `building_` clears: it reads the visibility that ApplyVisibility just set.
  RefreshLocks();
}

bool AddressPage::CustomCountryChosen() const {
  const int selection = w_.countryLabel->Selection();
  // A negative selection means no label, which never counts as the custom entry even when Custom()
  // is negative too.
  return selection >= 0 && selection == w_.countryLabel->Shape().Custom();
}

void AddressPage::ApplyVisibility() {
  AddressChoices choices;
  choices.street = w_.streetLabel->Selection() >= 0;
  choices.city = w_.cityLabel->Selection() >= 0;
  choices.state = w_.stateLabel->Selection() >= 0;
  choices.zip = w_.zipLabel->Selection() >= 0;
  choices.countryLabel = w_.countryLabel->Selection() >= 0;
  choices.customCountry = CustomCountryChosen();
  const AddressRowsShown shown = AddressVisibility(choices);
  w_.street->setHidden(!shown.streetBoxes);
  w_.secondStreet->setHidden(!shown.streetBoxes);
  for (LabelBox* label : {w_.cityLabel, w_.stateLabel, w_.zipLabel})
    label->setHidden(!shown.localityLabels);
  w_.city->setHidden(!shown.cityBox);
  w_.state->setHidden(!shown.stateBox);
  w_.zip->setHidden(!shown.zipBox);
  w_.countryLabel->setHidden(!shown.countryLabel);
  w_.countries->setHidden(!shown.countryList);
  w_.typedCountry->setHidden(!shown.typedCountry);
}

void AddressPage::RefreshLocks() {
  const std::pair<LockButton*, const QWidget*> rows[] = {{w_.streetLock, w_.street},
                                                         {w_.secondStreetLock, w_.secondStreet},
                                                         {w_.cityLock, w_.cityLabel},
                                                         {w_.countryLock, w_.countryLabel}};
  const std::int32_t lines[] = {ids_.street, ids_.secondStreet, CardObjectOf(ids_.city),
                                ids_.country};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const CardObject* line = context_.Info().FindObject(lines[i]);
    // A lock shows only when its line exists, is hidden on the card and its row is visible. For
    // the city and country rows, visibility is taken from the label rather than the box.
    rows[i].first->setHidden(!(line && line->hidden && !rows[i].second->isHidden()));
  }
}

void AddressPage::LabelChosen(LabelBox& label, int index) {
  if (building_) return;
  const LabelChoice choice = DecideLabelChoice(label.Shape(), index, true);
  // Opening the custom editor returns before anything is written.
  if (choice.openCustomEditor) {
    label.OpenCustomEditor();
    return;
  }
  // The writes below are made while this Edit object lives.
  InformationWriter::Edit edit(context_.writer);
  label.Select(choice.selection);
  TextBox* box = BoxOfLabel(label);
  // A cleared choice empties both the box and its stored value; labels without a box skip this.
  if (choice.clearText && box) {
    box->clear();
    context_.writer.WriteValue(ValueOfBox(*box), {}, InformationWriter::LineTag::kNone);
  }
  context_.writer.WriteLabel(label.LabelId(), choice.storedNumber,
                             StoredFromShown(label.EntryText(choice.selection)));
  // Visibility is reapplied before the country handling, which checks whether the typed-country
  // box is now hidden.
  ApplyVisibility();
  if (&label == w_.countryLabel)
    CountryLabelChosen(choice.selection);
  else if (box && choice.textBoxVisible)
    FocusAtEnd(*box);
  RefreshLocks();
}

void AddressPage::CountryLabelChosen(int selection) {
  if (selection < 0) {
    // No country label: no typed country, and the card shows no country.
    w_.typedCountry->clear();
    context_.writer.WriteTypedCountry(ids_.country, {});
    context_.writer.WriteCountryLine(ids_.country, {});
  } else if (!w_.typedCountry->isHidden()) {
    context_.writer.WriteCountryLine(ids_.country, context_.Info().GetInfo(-ids_.country));
    FocusAtEnd(*w_.typedCountry);
  } else {
    context_.writer.WriteCountryLine(ids_.country, StoredFromShown(w_.countries->currentText()));
  }
}

void AddressPage::PartTyped(TextBox& box) {
  if (building_) return;
  context_.writer.TypeAddressPart(ValueOfBox(box), StoredFromShown(box.text()));
}

void AddressPage::CountryTyped() {
  if (building_) return;
  context_.writer.TypeCountry(ids_.country, StoredFromShown(w_.typedCountry->text()));
}

void AddressPage::CountryChosen(int index) {
  if (building_ || index < 0) return;
  // Positions below the size of the country names are countries; CountryCodeOfPosition turns the
  // position into the stored code.
  const std::vector<std::string> names = context_.Labels().CountryNames();
  if (index < static_cast<int>(names.size())) {
    context_.writer.ChooseCountry(ids_.country, CountryCodeOfPosition(index),
                                  names[static_cast<std::size_t>(index)]);
    return;
  }
  // The typed country, listed after the countries.
  InformationWriter::Edit edit(context_.writer);
  context_.writer.WriteCountryLine(ids_.country, context_.Info().GetInfo(-ids_.country));
}

}  // namespace quelda
