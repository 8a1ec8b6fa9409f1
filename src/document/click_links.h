#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelda {

class CardDocument;

// A value inside the street-map address: letters, digits and - . _ ~ stay, blanks and control
// characters become "+", every other byte its percent escape ("%" "%25", "&" "%26", "+" "%2B").
std::string EscapeMapValue(std::string_view value);

// The street-map search of street block 1..4, relative to the street-map service's root:
// "maps/map.adp?city=..&state=..[&address=..][&zip=..][&country=..]&zoom=8". Nothing when the
// block has no city or no state, since the map cannot find an address without them.
std::optional<std::string> StreetMapQuery(const CardDocument& info, int block);

// What a click on an area of the card opens.
struct ClickLink {
  enum class Kind {
    kAddress,        // open the address
    kNoCityOrState,  // a street block the map cannot locate: warn instead
    kNothing,        // no link (not an area, or an address that may not be opened)
  };
  Kind kind = Kind::kNothing;
  std::string address;
};

// The link of a click-area index: for an e-mail slot "mailto:" and the address; for a Web slot
// the address itself, with "http://" when it names no scheme (only http and https are opened,
// never a local file or program); for a street block the street-map root and the block's query.
ClickLink LinkOfArea(const CardDocument& info, std::int32_t index,
                     const std::string& streetMapRoot);

}  // namespace quelda
