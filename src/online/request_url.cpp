/*
 * Builds query addresses for the service and judges whether a server root keeps credentials off
 * the open network. Values are escaped byte by byte. The host is cut out of the root by hand, so
 * the loopback test sees only the host and not a user name, port or path.
 */
#include "online/request_url.h"

#include "base/ascii_case.h"

namespace quelda {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string EscapeQueryValue(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const char byte : bytes) {
    // The byte is taken unsigned so that bytes above 127 split into two table indexes of 0 to 15;
    // for example 0xE9 gives "%E9".
    const auto c = static_cast<unsigned char>(byte);
    if (Unreserved(c)) {
      escaped += byte;
    } else if (c == ' ') {
      escaped += '+';
    } else {
      escaped += '%';
      escaped += kHexDigits[c >> 4];
      escaped += kHexDigits[c & 15];
    }
  }
  return escaped;
}

std::string RequestUrl(const std::string& root, std::string_view key, std::string_view value,
                       std::string_view id) {
  return root + "?" + std::string(key) + "=" + EscapeQueryValue(value) +
         "&id=" + EscapeQueryValue(id);
}

std::string HostOfRoot(std::string_view root) {
  const std::size_t scheme = root.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = root.substr(scheme + 3);
  // The path, query and fragment are cut off first, then any user part up to the last "@".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
    rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    // An opening bracket with no closing one gives an empty host.
    return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
  }
  // Any port after ":" is dropped; for example "user@host:8080" gives "host".
  return std::string(rest.substr(0, rest.find(':')));
}

bool RootIsLoopback(std::string_view root) {
  const std::string host = AsciiLower(HostOfRoot(root));
  // 127.0.0.0/8 written as an address, not a name that happens to start with "127.".
  const bool loopbackAddress =
      host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "::1" || loopbackAddress;
}

bool RootKeepsCredentialsPrivate(std::string_view root) {
  return AsciiLower(root.substr(0, 8)) == "https://" || RootIsLoopback(root);
}

}  // namespace quelda
