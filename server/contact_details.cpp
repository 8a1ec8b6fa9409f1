/*
 * Reads a card description into ContactDetails, the owner's details for public display. Reader
 * wraps the description: an item is read trimmed, and ShownItem and ObjectText give empty text
 * when the card line showing it is hidden. ContactDetailsOf fills the name, organisation, units
 * and title. It then fills four address blocks, fourteen phone lines and the click-area slots,
 * using the fixed item tables at the top. Empty values are dropped, so each list holds only what
 * is both filled in and shown.
 */
#include "server/contact_details.h"

#include <array>
#include <cstdint>

#include "base/trim.h"
#include "document/card_document.h"
#include "document/click_areas.h"
#include "document/information_catalogue.h"

namespace quelda::server {
namespace {

struct AddressFields {
  int street, streetSecond, city, state, zip, countryObject;
  bool home;
};
// The order of these rows sets each block's number (1 to 4), which is what a street map link asks
// for.
constexpr std::array<AddressFields, 4> kAddresses = {{
    {15, 16, 18, 20, 22, 23, false},
    {25, 90, 27, 29, 31, 32, false},
    {92, 93, 95, 97, 99, 100, true},
    {103, 104, 106, 108, 110, 111, true},
}};

struct PhoneLine {
  int value, label;
  bool home;
};
// The order of these rows is the order in which phones are listed: the seven work lines first,
// then the seven home lines.
constexpr std::array<PhoneLine, 14> kPhones = {{
    {39, 36, false},
    {45, 42, false},
    {51, 48, false},
    {57, 54, false},
    {63, 60, false},
    {69, 66, false},
    {181, 180, false},
    {116, 113, true},
    {122, 119, true},
    {128, 125, true},
    {134, 131, true},
    {140, 137, true},
    {146, 143, true},
    {185, 184, true},
}};

constexpr int kTitleItem = 173;
constexpr int kOrganisationItem = 7;

// The phone label choices: 3 Fax, 4 Cell Phone, 5 Pager; the rest are voice lines.
std::string PhoneKind(std::int64_t labelChoice) {
  switch (labelChoice) {
    case 3:
      return "fax";
    case 4:
      return "cell";
    case 5:
      return "pager";
    default:
      return "voice";
  }
}

class Reader {
 public:
  explicit Reader(const CardDocument& description) : description_(description) {}

  // Whether the card line showing a value is hidden; a value without a line is not.
  bool Hidden(int valueId) const {
    // Visibility belongs to the card object that shows the value, not to the value item itself.
    const CardObject* line = description_.FindObject(CardObjectOf(valueId));
    return line != nullptr && line->hidden;
  }
  std::string Item(int id) const { return std::string(Trim(description_.GetInfo(id))); }
  std::string ShownItem(int id) const { return Hidden(id) ? std::string() : Item(id); }
  std::string ObjectText(int id) const {
    const CardObject* object = description_.FindObject(id);
    // This reads the object's own text, not an information item, and it is empty when the object
    // is missing or hidden.
    return object && !object->hidden ? std::string(Trim(object->text)) : std::string();
  }

  const CardDocument& description_;
};

void ReadAddresses(const Reader& read, ContactDetails& details) {
  int block = 0;
  for (const AddressFields& fields : kAddresses) {
    // The number advances even for blocks that are skipped later, so the third row stays block 3
    // when the first two are empty.
    ++block;
    AddressEntry address;
    address.block = block;
    address.home = fields.home;
    address.street = read.ShownItem(fields.street);
    const std::string second = read.ShownItem(fields.streetSecond);
    // A second street line is joined with one space, or stands alone when the first is empty.
    if (!second.empty()) address.street += address.street.empty() ? second : " " + second;
    // City, state and zip are shown or left out together, depending only on the city line.
    if (!read.Hidden(fields.city)) {
      address.city = read.Item(fields.city);
      address.state = read.Item(fields.state);
      address.zip = read.Item(fields.zip);
    }
    address.country = read.ObjectText(fields.countryObject);
    // The country does not count here, so a block with only a country is dropped.
    if (address.street.empty() && address.city.empty() && address.state.empty() &&
        address.zip.empty())
      continue;
    details.addresses.push_back(std::move(address));
  }
}

}  // namespace

ContactDetails ContactDetailsOf(const CardDocument& description) {
  const Reader read(description);
  ContactDetails details;
  details.prefix = read.Item(1);
  details.given = read.Item(2);
  details.middle = read.Item(3);
  details.family = read.Item(4);
  details.suffix = read.Item(5);
  // Only the shown name depends on whether the name line is hidden.
  if (!read.Hidden(1)) details.shownName = std::string(Trim(NameLineText(description)));
  details.organisation = read.ShownItem(kOrganisationItem);
  // The three division items keep their order, and empty ones are skipped.
  for (int division : {9, 11, 13}) {
    if (std::string unit = read.ShownItem(division); !unit.empty())
      details.units.push_back(std::move(unit));
  }
  details.title = read.ShownItem(kTitleItem);
  ReadAddresses(read, details);
  for (const PhoneLine& line : kPhones) {
    std::string number = read.ShownItem(line.value);
    if (number.empty()) continue;
    details.phones.push_back(
        {std::move(number), PhoneKind(description.GetInfoNumber(line.label)), line.home});
  }
  for (int item : click_area::kSlotObjects) {
    std::string text = read.ShownItem(item);
    if (text.empty()) continue;
    (text.find('@') != std::string::npos ? details.mails : details.webs).push_back(std::move(text));
  }
  return details;
}

}  // namespace quelda::server
