#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "server/http_reply.h"
#include "server/image_cache.h"

namespace quelda {
class CardDocument;
}

namespace quelda::server {

// One clickable area of a deployed card: a rectangle on the card picture, where it leads, and
// the highlight image shown while the pointer is over it.
struct ClickArea {
  int left = 0, top = 0, width = 0, height = 0;
  std::string link;       // safe, not yet HTML-escaped
  std::string label;      // the card text, Windows-1252
  int highlightSlot = 0;  // 1..18
};

// The areas that the card description marks clickable (click-area index of text lines), within
// what the owner allowed (object 905); links with unsafe schemes are left out.
std::vector<ClickArea> ClickAreasOf(const CardDocument& description);
// What the owner lets a visitor click (object 905); everything when the card does not say.
struct ClickPermissions {
  bool mail = true, web = true, street = true, vcard = true;
};
ClickPermissions ClickPermissionsOf(const CardDocument& description);
// Whether the owner allows the vCard download.
bool VcardAllowed(const CardDocument& description);
// The street-map search link of street block 1..4, relative to the server root; nothing when
// the city or the state is missing.
std::optional<std::string> StreetMapLink(const CardDocument& description, int block);

// What a personal page is made of.
struct PersonalPageParts {
  std::string name;                                // the account name
  const CardDocument* description = nullptr;       // none for a card deployed without one
  std::array<bool, kHighlightSlots> highlights{};  // which highlight images are stored
  int cardWidth = 0, cardHeight = 0;               // of the card picture; 0 when unknown
  std::string publicRoot;                          // for the link preview's absolute addresses
};

// "?info=NAME": the owner's name, the card with its clickable areas (hovering an area shows its
// highlight image), the contact details, the vCard and its QR code. Without the description:
// the card alone.
Reply InfoPage(const PersonalPageParts& parts);

}  // namespace quelda::server
