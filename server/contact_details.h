#pragma once

#include <string>
#include <vector>

namespace quelda {
class CardDocument;
}

// What a card description tells about its owner, as the personal page and the vCard show it.
// Texts are Windows-1252 as typed, trimmed; an item whose line the owner hid on the card is left
// out, since hiding a line is how the owner keeps it from the public.
namespace quelda::server {

struct PhoneEntry {
  std::string number;
  std::string kind;  // "voice", "fax", "cell" or "pager"
  bool home = false;
};

struct AddressEntry {
  int block = 0;  // 1..4, the street block of the card
  std::string street, city, state, zip, country;
  bool home = false;
};

struct ContactDetails {
  // The name as the card's name line writes it; empty when there is none or it is hidden.
  std::string shownName;
  std::string prefix, given, middle, family, suffix;
  std::string organisation;
  std::vector<std::string> units;  // divisions of the organisation
  std::string title;
  std::vector<std::string> mails;  // typed texts with "@", not yet checked
  std::vector<std::string> webs;   // typed texts without "@", not yet checked
  std::vector<PhoneEntry> phones;
  std::vector<AddressEntry> addresses;
};

ContactDetails ContactDetailsOf(const CardDocument& description);

}  // namespace quelda::server
