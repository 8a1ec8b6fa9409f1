/*
 * Turns the card's click areas into the addresses a click opens. An index from 1 to 14 reads the
 * slot's card line and becomes a mailto address when it holds "@", or a Web address when it has no
 * scheme or an http or https scheme; an index from 1001 to 1004 builds a street-map query from the
 * block's information items and country line. SchemeOf decides whether a text already names a
 * scheme, and EscapeMapValue encodes every value put into the map query.
 */
#include "document/click_links.h"

#include "base/ascii_case.h"
#include "base/trim.h"
#include "document/card_document.h"
#include "document/click_areas.h"

namespace quelda {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kWebPrefix = "http://";
constexpr std::string_view kMailPrefix = "mailto:";

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

bool IsSchemeCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsUnreserved(byte) || byte == '+';
}

// The scheme an address starts with ("https" of "https://x"), lower case; empty when it names
// none. "www.example.com:8080" and "localhost:80" name a port, not a scheme.
std::string SchemeOf(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  const std::string_view scheme = address.substr(0, colon);
  for (char c : scheme)
    if (!IsSchemeCharacter(c)) return {};
  // A digit after the colon marks a port, so "localhost:80" names no scheme while "mailto:x" gives
  // "mailto".
  if (colon + 1 < address.size() && address[colon + 1] >= '0' && address[colon + 1] <= '9')
    return {};
  return AsciiLower(scheme);
}

ClickLink Address(std::string address) { return {ClickLink::Kind::kAddress, std::move(address)}; }

ClickLink SlotLink(const CardDocument& info, std::int32_t index) {
  // The index must already be 1..14; LinkOfArea checks it before calling, and the array is read at
  // index - 1.
  const CardObject* line =
      info.FindObject(click_area::kSlotObjects[static_cast<std::size_t>(index - 1)]);
  const std::string text = line ? std::string(Trim(line->text)) : std::string();
  if (text.empty()) return {};
  if (text.find('@') != std::string::npos)
    return Address(SchemeOf(text) == "mailto" ? text : std::string(kMailPrefix) + text);
  const std::string scheme = SchemeOf(text);
  if (scheme.empty()) return Address(std::string(kWebPrefix) + text);
  if (scheme == "http" || scheme == "https") return Address(text);
  // Any other scheme, such as "file", gives kNothing, so the card cannot open it.
  return {};
}

}  // namespace

std::string EscapeMapValue(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      escaped += c;
    } else if (byte <= ' ') {
      escaped += '+';
    } else {
      escaped += '%';
      // Each byte becomes two upper-case hex digits: "&" (0x26) becomes "%26".
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 15];
    }
  }
  return escaped;
}

std::optional<std::string> StreetMapQuery(const CardDocument& info, int block) {
  if (block < 1 || block > click_area::kStreetBlocks) return std::nullopt;
  const click_area::StreetBlock& fields =
      click_area::kStreetBlockTable[static_cast<std::size_t>(block - 1)];
  auto item = [&info](std::int32_t id) { return std::string(Trim(info.GetInfo(id))); };
  const std::string city = item(fields.cityItem);
  const std::string state = item(fields.stateItem);
  // City and state are the only required fields; the other parts are added only when present.
  if (city.empty() || state.empty()) return std::nullopt;
  // Trimming after joining means a block with only a second street line gets no leading space.
  const std::string street = std::string(
      Trim(info.GetInfo(fields.streetItem) + " " + info.GetInfo(fields.streetSecondItem)));
  const std::string zip = item(fields.zipItem);
  const CardObject* countryLine = info.FindObject(fields.countryLine);
  const std::string country = countryLine ? std::string(Trim(countryLine->text)) : std::string();

  std::string query =
      "maps/map.adp?city=" + EscapeMapValue(city) + "&state=" + EscapeMapValue(state);
  if (!street.empty()) query += "&address=" + EscapeMapValue(street);
  if (!zip.empty()) query += "&zip=" + EscapeMapValue(zip);
  if (!country.empty()) query += "&country=" + EscapeMapValue(country);
  return query + "&zoom=8";
}

ClickLink LinkOfArea(const CardDocument& info, std::int32_t index,
                     const std::string& streetMapRoot) {
  if (click_area::IsSlotIndex(index)) return SlotLink(info, index);
  if (!click_area::IsStreetIndex(index)) return {};
  const std::optional<std::string> query =
      StreetMapQuery(info, index - click_area::kFirstStreetIndex + 1);
  // This kind lets the caller warn instead of opening a map that cannot locate the address.
  if (!query) return {ClickLink::Kind::kNoCityOrState, {}};
  return Address(streetMapRoot + *query);
}

}  // namespace quelda
