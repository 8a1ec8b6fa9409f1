/*
 * Builds the contact list of the personal page from a card description. ContactListHtml reads
 * ContactDetails and the card's click permissions. It writes one list item per mail, web, phone
 * and address entry, in that order. Each item is a sprite icon and text, linked only when the
 * owner allows that kind of click and a link can be made. ContactIconsHtml supplies the sprite
 * symbols that the items refer to by id.
 */
#include "server/contact_section.h"

#include <initializer_list>
#include <optional>

#include "document/card_document.h"
#include "server/contact_details.h"
#include "server/info_page.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

// Outline drawings on a 24 unit grid, coloured by the text colour through the style sheet.
constexpr const char* kIcons =
    "<svg class=\"sprite\" aria-hidden=\"true\" focusable=\"false\">"
    "<symbol id=\"i-mail\" viewBox=\"0 0 24 24\"><path d=\"M3 6h18v12H3zM3 7l9 6 9-6\"/></symbol>"
    "<symbol id=\"i-web\" viewBox=\"0 0 24 24\"><circle cx=\"12\" cy=\"12\" r=\"9\"/>"
    "<path d=\"M3 12h18M12 3c3.5 3.5 3.5 14.5 0 18M12 3c-3.5 3.5-3.5 14.5 0 18\"/></symbol>"
    "<symbol id=\"i-phone\" viewBox=\"0 0 24 24\"><path d=\"M5 3h4l2 5-2.5 1.5a11 11 0 0 0 6 "
    "6L16 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 5a2 2 0 0 1 2-2z\"/></symbol>"
    "<symbol id=\"i-place\" viewBox=\"0 0 24 24\"><path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 "
    "0C19 14.8 12 21 12 21z\"/><circle cx=\"12\" cy=\"9.5\" r=\"2.5\"/></symbol></svg>\n";

std::string Icon(const char* symbol, const std::string& label) {
  // The label goes into the attribute unescaped. Every caller in this file passes a fixed word or
  // a PhoneLabel result.
  return "<svg class=\"icon\" role=\"img\" aria-label=\"" + label + "\"><use href=\"#" + symbol +
         "\"/></svg>";
}

std::string Line(const char* symbol, const std::string& label, const std::string& textHtml,
                 const std::optional<std::string>& link) {
  std::string html = "<li>" + Icon(symbol, label) + "<span>";
  if (link) {
    // The link is escaped for the attribute. The text must already be HTML.
    html +=
        "<a href=\"" + EscapeHtml(*link) + "\" rel=\"noopener noreferrer\">" + textHtml + "</a>";
  } else {
    html += textHtml;
  }
  return html + "</span></li>";
}

// A dialling link from the digits of a number as typed ("+1 (555) 0100" gives "tel:+15550100");
// nothing when it has too few digits to be a number.
std::optional<std::string> PhoneLink(const std::string& typed) {
  std::string digits;
  for (char c : typed) {
    if (c >= '0' && c <= '9') digits += c;
    // A plus sign counts only before the first digit, and any later one is dropped.
    if (c == '+' && digits.empty()) digits = "+";
  }
  // The plus sign counts toward the minimum: "+12" gives "tel:+12", while "12" gives nothing.
  if (digits.size() < 3) return std::nullopt;
  return "tel:" + digits;
}

std::string PhoneLabel(const PhoneEntry& phone) {
  std::string label = phone.kind == "fax"     ? "Fax"
                      : phone.kind == "cell"  ? "Mobile"
                      : phone.kind == "pager" ? "Pager"
                                              : "Phone";
  // A home line gets a suffix, so a home voice line reads "Phone (home)".
  return phone.home ? label + " (home)" : label;
}

std::string AddressHtml(const AddressEntry& address) {
  std::string cityLine = address.city;
  if (!address.city.empty() && !address.state.empty()) cityLine += ",";
  // City "Springfield", state "IL" and zip "62701" give "Springfield, IL 62701". Without a city
  // the line is "IL 62701".
  if (!address.state.empty()) cityLine += (cityLine.empty() ? "" : " ") + address.state;
  if (!address.zip.empty()) cityLine += (cityLine.empty() ? "" : " ") + address.zip;
  std::string html;
  for (const std::string* line :
       std::initializer_list<const std::string*>{&address.street, &cityLine, &address.country}) {
    // Empty lines are skipped, so no line break stands alone.
    if (line->empty()) continue;
    if (!html.empty()) html += "<br>";
    html += CardTextHtml(*line);
  }
  return html;
}

}  // namespace

std::string ContactIconsHtml() { return kIcons; }

std::string ContactListHtml(const CardDocument& description) {
  const ContactDetails details = ContactDetailsOf(description);
  const ClickPermissions allowed = ClickPermissionsOf(description);
  std::string html;
  for (const std::string& mail : details.mails) {
    html += Line("i-mail", "E-mail", CardTextHtml(mail),
                 allowed.mail ? SafeMailLink(mail) : std::nullopt);
  }
  for (const std::string& web : details.webs) {
    html +=
        Line("i-web", "Web site", CardTextHtml(web), allowed.web ? SafeWebLink(web) : std::nullopt);
  }
  for (const PhoneEntry& phone : details.phones) {
    const std::string label = PhoneLabel(phone);
    // Only a plain work phone goes without a word: fax and mobile numbers are dialled differently.
    const std::string shown =
        CardTextHtml(phone.number) + (label == "Phone" ? "" : " <small>" + label + "</small>");
    html +=
        Line("i-phone", label, shown, phone.kind == "fax" ? std::nullopt : PhoneLink(phone.number));
  }
  for (const AddressEntry& address : details.addresses) {
    html += Line("i-place", address.home ? "Home address" : "Address", AddressHtml(address),
                 allowed.street ? StreetMapLink(description, address.block) : std::nullopt);
  }
  // Without any entry the result is empty, and no empty list is written.
  return html.empty() ? html : "<ul class=\"details\">" + html + "</ul>\n";
}

}  // namespace quelda::server
