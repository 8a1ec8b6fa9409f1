/*
 * Builds the personal "?info=" page of an account from its card description. InfoPage reads the
 * owner's click permissions and search options from two option objects, derives the name and role
 * lines from the contact details, and assembles the head, body and extra style sheet for
 * PageReply. ClickAreasOf turns each text line whose colour holds a click-area index into a
 * rectangle with a link. CardWithAreas and AreaStyles then emit one anchor and one CSS rule per
 * area in the same order, so anchor #aN and its rule stay paired. Without a description, or
 * without a known card size, the card is shown with no clickable areas.
 */
#include "server/info_page.h"

#include <cstdio>

#include "document/card_document.h"
#include "document/click_areas.h"
#include "document/object_ids.h"
#include "server/card_pages.h"
#include "server/contact_details.h"
#include "server/contact_section.h"
#include "server/query.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

using click_area::kFirstStreetIndex;
using click_area::kStreetBlocks;

// The info indices of one street block's fields; countryObject alone is an object id, read with
// FindObject instead of GetInfo.
struct StreetBlock {
  int city, state, street, streetSecond, zip, countryObject;
};
// Row n-1 belongs to street block n; StreetMapLink checks the block is 1..kStreetBlocks before
// indexing.
constexpr std::array<StreetBlock, kStreetBlocks> kStreetBlocksTable = {{
    {18, 20, 15, 16, 22, 23},
    {27, 29, 25, 90, 31, 32},
    {95, 97, 92, 93, 99, 100},
    {106, 108, 103, 104, 110, 111},
}};

}  // namespace

// A value of exactly 1 in the options object's left, top, width or height turns off mail, web,
// street or vCard respectively; any other value, or no options object, leaves it allowed.
ClickPermissions ClickPermissionsOf(const CardDocument& description) {
  ClickPermissions allowed;
  if (const CardObject* options = description.FindObject(object_id::kClickOptions)) {
    allowed.mail = options->left != 1;
    allowed.web = options->top != 1;
    allowed.street = options->width != 1;
    allowed.vcard = options->height != 1;
  }
  return allowed;
}

namespace {

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// Indices 1..kSlots name a slot object whose text is the target: text containing '@' becomes a
// mail link, other text a web link, each only when allowed and when the Safe* function returns
// one. Street indices count from kFirstStreetIndex, so kFirstStreetIndex+2 gives block 3.
std::optional<std::string> LinkOfIndex(const CardDocument& description, int index,
                                       const ClickPermissions& allowed) {
  if (index >= 1 && index <= click_area::kSlots) {
    const CardObject* item =
        description.FindObject(click_area::kSlotObjects[static_cast<std::size_t>(index - 1)]);
    if (item == nullptr) return std::nullopt;
    if (item->text.find('@') != std::string::npos) {
      return allowed.mail ? SafeMailLink(item->text) : std::nullopt;
    }
    return allowed.web ? SafeWebLink(item->text) : std::nullopt;
  }
  const int block = index - kFirstStreetIndex + 1;
  if (block >= 1 && block <= kStreetBlocks && allowed.street)
    return StreetMapLink(description, block);
  return std::nullopt;
}

// Slot indices keep their number; street indices follow the slot highlights, so kFirstStreetIndex
// maps to kSlots+1, the next index to kSlots+2.
int HighlightSlotOfIndex(int index) {
  return index < kFirstStreetIndex ? index : click_area::kSlots + index - kFirstStreetIndex + 1;
}

// A length on the card as a share of the card's side, so that the areas follow the picture when
// a narrow screen scales it down.
std::string Share(int length, int side) {
  // "%.4f" always writes a '.', so the zero-stripping loop stops at the dot at the latest.
  // Share(120, 400) gives "30.0000", then "30.", then "30%"; Share(1, 3) gives "33.3333%". The
  // side must not be zero; InfoPage only calls AreaStyles when both sides are positive.
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", 100.0 * length / side);
  std::string share = text;
  while (share.back() == '0') share.pop_back();
  if (share.back() == '.') share.pop_back();
  return share + "%";
}

// The personal page's part of the style sheet.
constexpr std::string_view kPersonStyles =
    // The card with its clickable areas: every place is a share of the card, so the areas and
    // the highlights keep matching the picture when a narrow screen scales it down.
    ".layout{display:flex;flex-wrap:wrap;gap:1.5rem;align-items:flex-start}"
    ".card{position:relative;max-width:100%;flex:none;line-height:0}"
    ".card img{display:block;width:100%;height:auto}"
    ".face{box-shadow:0 2px 12px rgba(0,0,0,.25);border-radius:2px}"
    ".area{position:absolute;display:block}.area:focus-visible{outline:2px dashed var(--link)}"
    ".hl{position:absolute;left:0;top:0;visibility:hidden;pointer-events:none}"
    ".contact{flex:1 1 18rem;min-width:0}"
    ".details{list-style:none;margin:0 0 1rem;padding:0}"
    ".details li{display:flex;gap:.6rem;margin:.45rem 0;overflow-wrap:anywhere}"
    ".details small{color:var(--muted)}"
    ".icon{width:1.25rem;height:1.25rem;flex:none;margin-top:.15rem;fill:none;"
    "stroke:var(--muted);stroke-width:2;stroke-linecap:round;stroke-linejoin:round}"
    ".sprite{position:absolute;width:0;height:0;overflow:hidden}"
    ".qr{margin:1rem 0 0}.qr img{background:#fff;padding:4px;border-radius:4px;width:10rem}"
    ".qr figcaption{color:var(--muted);font-size:.875rem}"
    ".text{margin-top:1.5rem;color:var(--muted)}.text ul{margin:.5rem 0}";

// Hovering or focusing anchor #ai reveals highlight image .hlN through the general sibling
// combinator "~". This works only because CardWithAreas puts every anchor before the highlight
// images inside the same div and numbers the ids in this same order. A rule for a slot with no
// stored image matches nothing.
std::string AreaStyles(const std::vector<ClickArea>& areas, int width, int height) {
  std::string css = ".card{width:" + std::to_string(width) + "px}";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const ClickArea& area = areas[i];
    const std::string id = "#a" + std::to_string(i);
    css += id + "{left:" + Share(area.left, width) + ";top:" + Share(area.top, height) +
           ";width:" + Share(area.width, width) + ";height:" + Share(area.height, height) + "}";
    const std::string shown = "{visibility:visible}";
    css += id + ":hover~.hl" + std::to_string(area.highlightSlot) + shown;
    css += id + ":focus~.hl" + std::to_string(area.highlightSlot) + shown;
  }
  return css;
}

std::string CardWithAreas(const PersonalPageParts& parts, const std::vector<ClickArea>& areas,
                          const std::string& whoHtml) {
  const std::string who = NameParameter(parts.name);
  const std::string size = parts.cardWidth > 0
                               ? " width=\"" + std::to_string(parts.cardWidth) + "\" height=\"" +
                                     std::to_string(parts.cardHeight) + "\""
                               : std::string();
  std::string html = "<div class=\"card\"><img class=\"face\" src=\"?bizcard=" + who + "\"" + size +
                     " alt=\"Business card of " + whoHtml + "\">";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const ClickArea& area = areas[i];
    const std::string label = CardTextHtml(area.label);
    html += "<a id=\"a" + std::to_string(i) + "\" class=\"area\" href=\"" + EscapeHtml(area.link) +
            "\" title=\"" + label + "\" aria-label=\"" + label +
            "\" rel=\"noopener noreferrer\"></a>";
  }
  // Only stored highlight slots get an image; the images load lazily because they are only seen on
  // hover or focus.
  for (int slot = 1; slot <= kHighlightSlots; ++slot) {
    if (!parts.highlights[static_cast<std::size_t>(slot - 1)]) continue;
    html += "<img class=\"hl hl" + std::to_string(slot) + "\" src=\"?hlimage=" + who +
            "&amp;n=" + std::to_string(slot) + "\"" + size + " alt=\"\" loading=\"lazy\">";
  }
  return html + "</div>\n";
}

// The card's own lines, for search engines when the owner allows it.
std::string CardText(const CardDocument& description) {
  std::string text;
  // Only visible, non-picture lines with ids below the system objects and with non-blank text are
  // listed; when none qualify, the whole details block is left out.
  for (const CardObject& object : description.Objects()) {
    if (object.id >= object_id::kFirstSystemObject || object.picture || object.hidden ||
        Trim(object.text).empty())
      continue;
    text += "<li>" + CardTextHtml(Trimmed(object.text)) + "</li>";
  }
  return text.empty() ? text
                      : "<details class=\"text\"><summary>Text on the card</summary><ul>" + text +
                            "</ul></details>\n";
}

}  // namespace

bool VcardAllowed(const CardDocument& description) { return ClickPermissionsOf(description).vcard; }

// The street's two lines are joined with a space and trimmed, so either one alone still gives an
// address; city and state are both required. Address, zip and country parameters are added only
// when non-empty, and the link always ends with "&zoom=8".
std::optional<std::string> StreetMapLink(const CardDocument& description, int block) {
  if (block < 1 || block > kStreetBlocks) return std::nullopt;
  const StreetBlock& fields = kStreetBlocksTable[static_cast<std::size_t>(block - 1)];
  const std::string city = Trimmed(description.GetInfo(fields.city));
  const std::string state = Trimmed(description.GetInfo(fields.state));
  if (city.empty() || state.empty()) return std::nullopt;
  const std::string street =
      Trimmed(description.GetInfo(fields.street) + " " + description.GetInfo(fields.streetSecond));
  const std::string zip = Trimmed(description.GetInfo(fields.zip));
  const CardObject* countryLine = description.FindObject(fields.countryObject);
  const std::string country = countryLine ? Trimmed(countryLine->text) : std::string();
  std::string link = "maps/map.adp?city=" + PercentEncode(city) + "&state=" + PercentEncode(state);
  if (!street.empty()) link += "&address=" + PercentEncode(street);
  if (!zip.empty()) link += "&zip=" + PercentEncode(zip);
  if (!country.empty()) link += "&country=" + PercentEncode(country);
  return link + "&zoom=8";
}

// The object's colour field holds its click-area index.
std::vector<ClickArea> ClickAreasOf(const CardDocument& description) {
  const ClickPermissions allowed = ClickPermissionsOf(description);
  std::vector<ClickArea> areas;
  for (const CardObject& object : description.Objects()) {
    const int index = object.colour;
    const bool clickIndex =
        (index >= 1 && index <= 14) ||
        (index >= kFirstStreetIndex && index < kFirstStreetIndex + kStreetBlocks);
    // System objects, ids below 1, pictures, hidden lines, blank text, non-positive sizes and
    // lines without a permitted link are all skipped. Kept areas follow the document's object
    // order, which fixes the anchor ids #a0, #a1 and so on.
    if (object.id >= object_id::kFirstSystemObject || object.id < 1 || object.picture ||
        object.hidden || !clickIndex)
      continue;
    if (Trim(object.text).empty() || object.width <= 0 || object.height <= 0) continue;
    std::optional<std::string> link = LinkOfIndex(description, index, allowed);
    if (!link) continue;
    areas.push_back({object.left, object.top, object.width, object.height, std::move(*link),
                     Trimmed(object.text), HighlightSlotOfIndex(index)});
  }
  return areas;
}

namespace {

struct SearchOptions {
  bool listed = true;    // "Show the card"
  bool withText = true;  // "Include the text on the card"
  std::string keywords;
};

// As with the click options, a 1 in left or top turns listing or card text off. A null description
// or a missing object keeps the defaults: listed, with text, no keywords.
SearchOptions SearchOptionsOf(const CardDocument* description) {
  SearchOptions options;
  if (description == nullptr) return options;
  if (const CardObject* search = description->FindObject(object_id::kSearchOptions)) {
    options.listed = search->left != 1;
    options.withText = search->top != 1;
    options.keywords = Trimmed(search->text);
  }
  return options;
}

// The name the page is about, as escaped HTML: the card's name line, its organisation, or the
// account name.
std::string PersonHtml(const PersonalPageParts& parts, const ContactDetails* details) {
  // The fallbacks run in order: shown name, then organisation, then the HTML-escaped account name.
  if (details && !details->shownName.empty()) return CardTextHtml(details->shownName);
  if (details && !details->organisation.empty()) return CardTextHtml(details->organisation);
  return EscapeHtml(parts.name);
}

// What the person does: title and organisation, for the line under the name and link previews.
std::string RoleHtml(const ContactDetails* details) {
  if (details == nullptr) return {};
  std::string role = details->title;
  // The organisation is appended after the title, so title T and organisation O give "T, O", and
  // an empty title gives just "O". It is skipped when it equals the shown name, which the page
  // already uses as its heading.
  if (!details->organisation.empty() && details->organisation != details->shownName)
    role += (role.empty() ? "" : ", ") + details->organisation;
  return CardTextHtml(role);
}

// Link previews in chat programs and social sites: the card picture with the name.
std::string PreviewTags(const PersonalPageParts& parts, const std::string& personHtml,
                        const std::string& descriptionHtml) {
  // The name is percent-encoded for the URL first and then HTML-escaped for the attribute; og:url
  // and og:image are absolute because they are built on publicRoot.
  const std::string who = EscapeHtml(PercentEncode(parts.name));
  const std::string root = EscapeHtml(parts.publicRoot);
  std::string tags = "<meta name=\"description\" content=\"" + descriptionHtml + "\">" +
                     "<meta property=\"og:type\" content=\"profile\">" +
                     "<meta property=\"og:title\" content=\"" + personHtml + "\">" +
                     "<meta property=\"og:description\" content=\"" + descriptionHtml + "\">" +
                     "<meta property=\"og:url\" content=\"" + root + "?info=" + who + "\">" +
                     "<meta property=\"og:image\" content=\"" + root + "?bizcard=" + who + "\">";
  if (parts.cardWidth > 0) {
    tags += "<meta property=\"og:image:width\" content=\"" + std::to_string(parts.cardWidth) +
            "\"><meta property=\"og:image:height\" content=\"" + std::to_string(parts.cardHeight) +
            "\">";
  }
  return tags + "<meta property=\"og:image:alt\" content=\"Business card of " + personHtml + "\">";
}

std::string VcardHtml(const std::string& who, const std::string& personHtml) {
  return "<p class=\"actions\"><a class=\"button\" href=\"?vcard=" + who +
         "\" download>Add to contacts</a></p>"
         "<figure class=\"qr\"><img src=\"?qr=" +
         who + "\" width=\"160\" height=\"160\" alt=\"QR code of the contact details of " +
         personHtml + "\"><figcaption>Scan with a phone's camera to add " + personHtml +
         " to its contacts.</figcaption></figure>\n";
}

}  // namespace

Reply InfoPage(const PersonalPageParts& parts) {
  const CardDocument* description = parts.description;
  // Areas need both sides to be positive. The image size attributes in CardWithAreas and
  // PreviewTags only test that the width is positive.
  const bool sized = parts.cardWidth > 0 && parts.cardHeight > 0;
  // Areas need the card's size to follow it when it is scaled; an unreadable size leaves the
  // card without them rather than with areas in the wrong places.
  const std::vector<ClickArea> areas =
      description && sized ? ClickAreasOf(*description) : std::vector<ClickArea>{};
  const std::optional<ContactDetails> details =
      description ? std::optional(ContactDetailsOf(*description)) : std::nullopt;
  const SearchOptions search = SearchOptionsOf(description);
  const std::string person = PersonHtml(parts, details ? &*details : nullptr);
  const std::string role = RoleHtml(details ? &*details : nullptr);

  HeaderList headers;
  std::string head;
  // An unlisted card is hidden from search engines both by the HTTP header and by the page's meta
  // tag; keywords are only offered for listed cards.
  if (!search.listed) headers.emplace_back("X-Robots-Tag", "noindex, nofollow");
  if (!search.listed) head += "<meta name=\"robots\" content=\"noindex, nofollow\">";
  if (search.listed && !search.keywords.empty())
    head += "<meta name=\"keywords\" content=\"" + CardTextHtml(search.keywords) + "\">";
  // When the role is empty, the preview description falls back to "Business card of NAME".
  head += PreviewTags(parts, person, role.empty() ? "Business card of " + person : role);

  std::string body = "<header class=\"person\"><h1>" + person + "</h1>";
  if (!role.empty()) body += "<p class=\"sub\">" + role + "</p>";
  body += "</header>\n<div class=\"layout\">";
  body += CardWithAreas(parts, areas, person);
  std::string contact = description ? ContactListHtml(*description) : std::string();
  // The contact section is omitted entirely when there is neither a contact list nor a permitted
  // vCard.
  if (description && VcardAllowed(*description))
    contact += VcardHtml(NameParameter(parts.name), person);
  if (!contact.empty()) {
    // Without "Include the text on the card", search engines are asked to quote none of it.
    body += std::string("<section class=\"panel contact\"") +
            (search.withText ? "" : " data-nosnippet") +
            " aria-labelledby=\"contact\"><h2 id=\"contact\">Contact</h2>" + ContactIconsHtml() +
            contact + "</section>";
  }
  body += "</div>\n";
  // The card's text is only appended when the card is both listed and allowed to show its text.
  if (description && search.listed && search.withText) body += CardText(*description);
  std::string styles(kPersonStyles);
  // With a known size but no description, the areas list is empty and only the .card width rule is
  // added.
  if (sized) styles += AreaStyles(areas, parts.cardWidth, parts.cardHeight);
  return PageReply(200, person, body, styles, headers, head);
}

}  // namespace quelda::server
