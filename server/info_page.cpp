#include "server/info_page.h"

#include <algorithm>

#include "document/card_document.h"
#include "document/click_areas.h"
#include "document/object_ids.h"
#include "server/card_pages.h"
#include "server/query.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

using click_area::kFirstStreetIndex;
using click_area::kStreetBlocks;

struct StreetBlock {
  int city, state, street, streetSecond, zip, countryObject;
};
constexpr std::array<StreetBlock, kStreetBlocks> kStreetBlocksTable = {{
    {18, 20, 15, 16, 22, 23},
    {27, 29, 25, 90, 31, 32},
    {95, 97, 92, 93, 99, 100},
    {106, 108, 103, 104, 110, 111},
}};

struct Permissions {
  bool mail = true, web = true, street = true, vcard = true;
};

Permissions PermissionsOf(const CardDocument& description) {
  Permissions allowed;
  if (const CardObject* options = description.FindObject(object_id::kClickOptions)) {
    allowed.mail = options->left != 1;
    allowed.web = options->top != 1;
    allowed.street = options->width != 1;
    allowed.vcard = options->height != 1;
  }
  return allowed;
}

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

std::optional<std::string> LinkOfIndex(const CardDocument& description, int index,
                                       const Permissions& allowed) {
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

int HighlightSlotOfIndex(int index) {
  return index < kFirstStreetIndex ? index : click_area::kSlots + index - kFirstStreetIndex + 1;
}

std::string AreaStyles(const std::vector<ClickArea>& areas) {
  std::string css =
      ".card{position:relative;display:inline-block;line-height:0}"
      ".area{position:absolute;display:block}"
      ".area:focus{outline:1px dotted #888}"
      ".hl{position:absolute;left:0;top:0;visibility:hidden;pointer-events:none}"
      ".links li{margin:.3em 0}";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const ClickArea& area = areas[i];
    const std::string id = "#a" + std::to_string(i);
    css += id + "{left:" + std::to_string(area.left) + "px;top:" + std::to_string(area.top) +
           "px;width:" + std::to_string(area.width) + "px;height:" + std::to_string(area.height) +
           "px}";
    const std::string shown = "{visibility:visible}";
    css += id + ":hover~.hl" + std::to_string(area.highlightSlot) + shown;
    css += id + ":focus~.hl" + std::to_string(area.highlightSlot) + shown;
  }
  return css;
}

std::string CardWithAreas(const std::string& name, const std::vector<ClickArea>& areas,
                          const std::array<bool, kHighlightSlots>& highlights) {
  const std::string who = NameParameter(name);
  std::string html = "<div class=\"card\"><img src=\"?bizcard=" + who +
                     "\" alt=\"business card of " + EscapeHtml(name) + "\">";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const ClickArea& area = areas[i];
    html += "<a id=\"a" + std::to_string(i) + "\" class=\"area\" href=\"" + EscapeHtml(area.link) +
            "\" title=\"" + CardTextHtml(area.label) + "\" rel=\"noopener noreferrer\"></a>";
  }
  for (int slot = 1; slot <= kHighlightSlots; ++slot) {
    if (!highlights[static_cast<std::size_t>(slot - 1)]) continue;
    html += "<img class=\"hl hl" + std::to_string(slot) + "\" src=\"?hlimage=" + who +
            "&amp;n=" + std::to_string(slot) + "\" alt=\"\">";
  }
  return html + "</div>\n";
}

std::string LinkList(const std::vector<ClickArea>& areas) {
  std::string html;
  std::vector<std::string> seen;
  for (const ClickArea& area : areas) {
    if (std::find(seen.begin(), seen.end(), area.link) != seen.end()) continue;
    seen.push_back(area.link);
    html += "<li><a href=\"" + EscapeHtml(area.link) + "\" rel=\"noopener noreferrer\">" +
            CardTextHtml(area.label) + "</a></li>";
  }
  return html.empty() ? html : "<ul class=\"links\">" + html + "</ul>\n";
}

// The card's own lines, for search engines when the owner allows it.
std::string CardText(const CardDocument& description) {
  std::string text;
  for (const CardObject& object : description.Objects()) {
    if (object.id >= object_id::kFirstSystemObject || object.picture || object.hidden ||
        Trim(object.text).empty())
      continue;
    text += "<li>" + CardTextHtml(Trimmed(object.text)) + "</li>";
  }
  return text.empty() ? text : "<ul class=\"text\">" + text + "</ul>\n";
}

}  // namespace

bool VcardAllowed(const CardDocument& description) { return PermissionsOf(description).vcard; }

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

std::vector<ClickArea> ClickAreasOf(const CardDocument& description) {
  const Permissions allowed = PermissionsOf(description);
  std::vector<ClickArea> areas;
  for (const CardObject& object : description.Objects()) {
    const int index = object.colour;
    const bool clickIndex =
        (index >= 1 && index <= 14) ||
        (index >= kFirstStreetIndex && index < kFirstStreetIndex + kStreetBlocks);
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

Reply InfoPage(const std::string& name, const CardDocument* description,
               const std::array<bool, kHighlightSlots>& highlights) {
  const std::vector<ClickArea> areas =
      description ? ClickAreasOf(*description) : std::vector<ClickArea>{};
  std::string head;
  HeaderList headers;
  bool listed = true;
  bool withText = true;
  std::string keywords;
  if (description) {
    if (const CardObject* search = description->FindObject(object_id::kSearchOptions)) {
      listed = search->left != 1;
      withText = search->top != 1;
      keywords = Trimmed(search->text);
    }
  }
  if (!listed) headers.emplace_back("X-Robots-Tag", "noindex, nofollow");
  if (!listed) head += "<meta name=\"robots\" content=\"noindex, nofollow\">";
  if (listed && !keywords.empty())
    head += "<meta name=\"keywords\" content=\"" + CardTextHtml(keywords) + "\">";
  std::string body = "<h1>" + EscapeHtml(name) + "</h1>\n";
  body += CardWithAreas(name, areas, highlights);
  body += LinkList(areas);
  if (description && VcardAllowed(*description)) {
    body += "<p><a href=\"?vcard=" + NameParameter(name) +
            "\">Add me to your address book (vCard)</a></p>\n";
  }
  if (description && listed && withText) body += CardText(*description);
  return PageReply(200, "Business card of " + EscapeHtml(name), body, AreaStyles(areas), headers,
                   head);
}

}  // namespace quelda::server
