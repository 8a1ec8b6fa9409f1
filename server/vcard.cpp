/*
 * Turns a card description into a vCard 4.0 download. ContactDetailsOf supplies the contact
 * fields. Escape trims each Windows-1252 text, converts it to UTF-8 and escapes it, and AppendLine
 * writes every property as a folded CRLF line. BuildVcard emits the name, organisation, title,
 * addresses, phones, filtered mail addresses and web links in that order. VcardReply serves the
 * result as an attachment only when a description exists and VcardAllowed permits it.
 */
#include "server/vcard.h"

#include "base/codepage.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "server/card_pages.h"
#include "server/contact_details.h"
#include "server/info_page.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

// Counted in octets, not characters, for each physical line before its CRLF.
constexpr std::size_t kFoldWidth = 75;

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
        // After conversion, bytes 0x80 and above belong to UTF-8 sequences and pass. A carriage
        // return is dropped, so a CRLF inside a value ends up as the two characters \n.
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
    // The first line takes 75 octets and later ones take 74 after their leading space, so no
    // physical line exceeds 75. A 160-octet ASCII line folds into 75, 74 and 11.
    std::size_t length = std::min(kFoldWidth - (first ? 0 : 1), line.size() - start);
    // A cut landing on a continuation byte (10xxxxxx) moves back so that the next segment starts
    // at a lead byte; in well-formed UTF-8 this takes at most three steps.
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

void AppendAddresses(std::string& card, const ContactDetails& details) {
  for (const AddressEntry& address : details.addresses) {
    // The two leading semicolons leave post office box and extended address empty. The five parts
    // that follow are street, locality, region, postal code and country.
    AppendLine(card, std::string("ADR;TYPE=") + (address.home ? "home" : "work") + ":;;" +
                         Escape(address.street) + ";" + Escape(address.city) + ";" +
                         Escape(address.state) + ";" + Escape(address.zip) + ";" +
                         Escape(address.country));
  }
}

}  // namespace

std::string BuildVcard(const CardDocument& description) {
  const ContactDetails details = ContactDetailsOf(description);
  std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  // A vCard needs a formatted name: the card's name line, even when the card hides it, else the
  // organisation.
  std::string fullName = Escape(NameLineText(description));
  // Escape trims, so a name line of only spaces counts as empty and falls back to the
  // organisation.
  if (fullName.empty()) fullName = Escape(details.organisation);
  AppendLine(card, "FN:" + fullName);
  AppendLine(card, "N:" + Escape(details.family) + ";" + Escape(details.given) + ";" +
                       Escape(details.middle) + ";" + Escape(details.prefix) + ";" +
                       Escape(details.suffix));
  if (!details.organisation.empty()) {
    std::string line = "ORG:" + Escape(details.organisation);
    // Units follow the organisation as further semicolon-separated components, each escaped so
    // that a semicolon inside a unit cannot split it.
    for (const std::string& unit : details.units) line += ";" + Escape(unit);
    AppendLine(card, line);
  }
  if (!details.title.empty()) AppendLine(card, "TITLE:" + Escape(details.title));
  AppendAddresses(card, details);
  for (const PhoneEntry& phone : details.phones) {
    // phone.kind is joined to home or work inside the quoted TYPE parameter as it stands, for
    // example TYPE="home,voice".
    AppendLine(card, std::string("TEL;TYPE=\"") + (phone.home ? "home," : "work,") + phone.kind +
                         "\":" + Escape(phone.number));
  }
  for (const std::string& mail : details.mails) {
    // Entries that LooksLikeMailAddress rejects are left out.
    if (LooksLikeMailAddress(mail)) AppendLine(card, "EMAIL:" + Escape(mail));
  }
  for (const std::string& web : details.webs) {
    // Only links that SafeWebLink returns are written, in the form it returns them, without
    // Escape.
    if (const auto link = SafeWebLink(web)) AppendLine(card, "URL:" + *link);
  }
  card += "END:VCARD\r\n";
  return card;
}

Reply VcardReply(const std::string& name, const CardDocument* description) {
  // A missing description and one whose owner disallows the download get the same not-found page.
  if (description == nullptr || !VcardAllowed(*description))
    return NotFoundPage("There is no vCard for this name.");
  return MakeReply(200, "text/vcard; charset=utf-8", BuildVcard(*description),
                   {{"Content-Disposition", "attachment; filename=\"" + name + ".vcf\""},
                    {"Cache-Control", "no-cache, max-age=0"}});
}

}  // namespace quelda::server
