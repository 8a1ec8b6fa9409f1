#include "server/vcard.h"

#include <array>

#include "base/codepage.h"
#include "document/card_document.h"
#include "document/click_areas.h"
#include "document/information_catalogue.h"
#include "server/card_pages.h"
#include "server/info_page.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

constexpr std::size_t kFoldWidth = 75;

struct AddressFields {
  int street, streetSecond, city, state, zip, countryObject;
  const char* type;
};
constexpr std::array<AddressFields, 4> kAddresses = {{
    {15, 16, 18, 20, 22, 23, "work"},
    {25, 90, 27, 29, 31, 32, "work"},
    {92, 93, 95, 97, 99, 100, "home"},
    {103, 104, 106, 108, 110, 111, "home"},
}};

struct PhoneLine {
  int value, label;
  const char* type;
};
constexpr std::array<PhoneLine, 14> kPhones = {{
    {39, 36, "work"},
    {45, 42, "work"},
    {51, 48, "work"},
    {57, 54, "work"},
    {63, 60, "work"},
    {69, 66, "work"},
    {181, 180, "work"},
    {116, 113, "home"},
    {122, 119, "home"},
    {128, 125, "home"},
    {134, 131, "home"},
    {140, 137, "home"},
    {146, 143, "home"},
    {185, 184, "home"},
}};

// Text value escaping of vCard: backslash, comma, semicolon and line breaks. Other control bytes
// (NUL, escape, form feed...) have no place in a contact and would reach the address book that
// imports the card: dropped, a tab becoming a space.
std::string Escape(std::string_view windows1252) {
  const std::string utf8 = Windows1252ToUtf8(Trim(windows1252));
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ',':
        out += "\\,";
        break;
      case ';':
        out += "\\;";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += ' ';
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
  }
  return out;
}

// Folds a content line after 75 octets, never inside a UTF-8 sequence.
void AppendLine(std::string& card, const std::string& line) {
  std::size_t start = 0;
  bool first = true;
  while (start < line.size()) {
    std::size_t length = std::min(kFoldWidth - (first ? 0 : 1), line.size() - start);
    while (start + length < line.size() &&
           (static_cast<unsigned char>(line[start + length]) & 0xC0) == 0x80)
      --length;
    if (!first) card += ' ';
    card.append(line, start, length);
    card += "\r\n";
    start += length;
    first = false;
  }
}

// The phone label choices: 3 Fax, 4 Cell Phone, 5 Pager; the rest are voice lines.
std::string PhoneType(const CardDocument& description, const PhoneLine& phone) {
  switch (description.GetInfoNumber(phone.label)) {
    case 3:
      return std::string(phone.type) + ",fax";
    case 4:
      return std::string(phone.type) + ",cell";
    case 5:
      return std::string(phone.type) + ",pager";
    default:
      return std::string(phone.type) + ",voice";
  }
}

void AppendAddresses(std::string& card, const CardDocument& description) {
  for (const AddressFields& address : kAddresses) {
    const CardObject* countryLine = description.FindObject(address.countryObject);
    const std::string country = countryLine ? Escape(countryLine->text) : std::string();
    const std::string street = Escape(description.GetInfo(address.street) + " " +
                                      description.GetInfo(address.streetSecond));
    const std::string city = Escape(description.GetInfo(address.city));
    const std::string state = Escape(description.GetInfo(address.state));
    const std::string zip = Escape(description.GetInfo(address.zip));
    if (street.empty() && city.empty() && state.empty() && zip.empty()) continue;
    AppendLine(card, std::string("ADR;TYPE=") + address.type + ":;;" + street + ";" + city + ";" +
                         state + ";" + zip + ";" + country);
  }
}

}  // namespace

std::string BuildVcard(const CardDocument& description) {
  std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  std::string fullName = Escape(NameLineText(description));
  if (fullName.empty()) fullName = Escape(description.GetInfo(7));
  AppendLine(card, "FN:" + fullName);
  AppendLine(card, "N:" + Escape(description.GetInfo(4)) + ";" + Escape(description.GetInfo(2)) +
                       ";" + Escape(description.GetInfo(3)) + ";" + Escape(description.GetInfo(1)) +
                       ";" + Escape(description.GetInfo(5)));
  if (const std::string org = Escape(description.GetInfo(7)); !org.empty()) {
    std::string line = "ORG:" + org;
    for (int division : {9, 11, 13}) {
      if (const std::string unit = Escape(description.GetInfo(division)); !unit.empty())
        line += ";" + unit;
    }
    AppendLine(card, line);
  }
  if (const std::string title = Escape(description.GetInfo(173)); !title.empty())
    AppendLine(card, "TITLE:" + title);
  AppendAddresses(card, description);
  for (const PhoneLine& phone : kPhones) {
    if (const std::string number = Escape(description.GetInfo(phone.value)); !number.empty()) {
      AppendLine(card, "TEL;TYPE=\"" + PhoneType(description, phone) + "\":" + number);
    }
  }
  for (int item : click_area::kSlotObjects) {
    const std::string text = description.GetInfo(item);
    if (Trim(text).empty()) continue;
    if (text.find('@') != std::string::npos) {
      if (LooksLikeMailAddress(text)) AppendLine(card, "EMAIL:" + Escape(text));
    } else if (const auto link = SafeWebLink(text)) {
      AppendLine(card, "URL:" + *link);
    }
  }
  card += "END:VCARD\r\n";
  return card;
}

Reply VcardReply(const std::string& name, const CardDocument* description) {
  if (description == nullptr || !VcardAllowed(*description))
    return NotFoundPage("There is no vCard for this name.");
  return MakeReply(200, "text/vcard; charset=utf-8", BuildVcard(*description),
                   {{"Content-Disposition", "attachment; filename=\"" + name + ".vcf\""},
                    {"Cache-Control", "no-cache, max-age=0"}});
}

}  // namespace quelda::server
