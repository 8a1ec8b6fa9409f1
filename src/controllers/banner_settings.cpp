/*
 * Reads a banner document's settings from its information items and builds the address that the
 * banner test opens. BannerTestAddress trims the destination, adds the chosen scheme unless one is
 * typed, refuses blanks and control characters anywhere, then cuts out the authority between "://"
 * and the first "/", "?" or "#" and hands it to IsValidAuthority. The character tests are plain
 * ASCII ranges, so no locale changes what they accept.
 */
#include "controllers/banner_settings.h"

#include "base/ascii_case.h"
#include "base/trim.h"
#include "document/card_document.h"

namespace quelda {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool IsHostNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// Dots are accepted besides hex digits and colons; only the characters are checked, not the form
// of the address.
bool IsHexOrColon(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

bool AllOf(std::string_view text, bool (*accept)(char)) {
  for (const char c : text)
    if (!accept(c)) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// host[:port] or [IPv6][:port]. A "user@" part is refused: "http://bank.example@other.example"
// is a trick, not a destination.
bool IsValidAuthority(std::string_view authority) {
  std::string_view host = authority;
  std::string_view port;
  // For "[::1]:8080", close is 4, port becomes ":8080" and host "::1".
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    port = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (host.empty() || !AllOf(host, IsHexOrColon)) return false;
    if (!port.empty() && !port.starts_with(':')) return false;
  } else {
    // Without brackets the first colon starts the port, so "a:b:c" gives host "a" and port ":b:c",
    // which then fails as not all digits.
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
      port = host.substr(colon);
      host = host.substr(0, colon);
    }
    if (host.empty() || !AllOf(host, IsHostNameCharacter) || host.front() == '.' ||
        host.front() == '-' || host.find("..") != std::string_view::npos)
      return false;
  }
  if (port.empty()) return true;
  port.remove_prefix(1);
  // The port must be one to five digits; "host:" with nothing after the colon is refused.
  return !port.empty() && port.size() <= 5 && AllOf(port, IsDigit);
}

}  // namespace

BannerSettings ReadBannerSettings(const CardDocument& banner) {
  BannerSettings settings;
  settings.destination = banner.GetInfo(banner_item::kDestination);
  // Only exactly 1 marks the banner as unused; every other number leaves it used.
  settings.used = banner.GetInfoNumber(banner_item::kNotUsed) != 1;
  settings.https = banner.GetInfoNumber(banner_item::kProtocol) == 1;
  return settings;
}

std::optional<std::string> BannerTestAddress(std::string_view destination, bool https) {
  destination = Trim(destination);
  if (destination.empty()) return std::nullopt;
  std::string address;
  if (StartsWithIgnoringCase(destination, kHttp) || StartsWithIgnoringCase(destination, kHttps))
    address = destination;
  else
    address = std::string(https ? kHttps : kHttp) + std::string(destination);
  for (const char c : address)
    if (IsBlankOrControl(c) || c == '\x7f') return std::nullopt;
  // Both branches above put a scheme ending in "://" at the front, so this find always succeeds
  // and hostStart lands just past it.
  const std::size_t hostStart = address.find("://") + 3;
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string_view authority = std::string_view(address).substr(
      hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (!IsValidAuthority(authority)) return std::nullopt;
  return address;
}

}  // namespace quelda
