#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelda {

class CardDocument;

// A banner document keeps its three settings as information items, saved with the file and sent
// to the server with the banner's description.
namespace banner_item {
// The destination address as typed, with or without "http://" or "https://".
inline constexpr int kDestination = 907;
// 1 when the banner is not shown in e-mails; anything else shows it.
inline constexpr int kNotUsed = 908;
// The protocol chosen in the deploy banner window: "0" for "http://", "1" for "https://".
inline constexpr int kProtocol = 909;
}  // namespace banner_item

struct BannerSettings {
  std::string destination;
  bool used = true;
  bool https = false;
};

BannerSettings ReadBannerSettings(const CardDocument& banner);

// The value the protocol list stores: only ever "0" or "1".
inline std::string ProtocolItemText(bool https) { return https ? "1" : "0"; }

// The address "Test the URL" opens: the destination as it stands when it begins with "http://"
// or "https://" in any case, else with the chosen prefix put before it. Nothing (and the shell is
// not asked) unless the result is a web address with a host: no blanks or control characters, a
// host of letters, digits, dots and hyphens (or a bracketed IPv6 address), no user name and at
// most a numeric port. A destination such as "javascript:..." or "file:///etc" therefore gets the
// prefix and fails as a host, rather than reaching a browser as typed.
std::optional<std::string> BannerTestAddress(std::string_view destination, bool https);

}  // namespace quelda
