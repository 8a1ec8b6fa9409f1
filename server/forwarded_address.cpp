#include "server/forwarded_address.h"

#include <algorithm>

namespace quelda::server {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<boost::asio::ip::address> ParseAddress(std::string_view text) {
  boost::system::error_code error;
  const auto address = boost::asio::ip::make_address(std::string(text), error);
  if (error) return std::nullopt;
  return address;
}

}  // namespace

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
  for (const std::string& text : addresses) {
    if (const auto address = ParseAddress(text)) addresses_.push_back(*address);
  }
}

bool TrustedProxies::Contains(const boost::asio::ip::address& address) const {
  auto plain = address;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    plain = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  return std::find(addresses_.begin(), addresses_.end(), plain) != addresses_.end();
}

std::optional<boost::asio::ip::address> ForwardedClient(std::string_view header) {
  const auto comma = header.rfind(',');
  std::string_view last =
      TrimBlanks(comma == std::string_view::npos ? header : header.substr(comma + 1));
  // "[v6]" and "[v6]:port" are written by some balancers.
  if (last.starts_with('[')) last = last.substr(1, last.find(']') - 1);
  // A zone index ("fe80::1%eth0") names a link of the machine that wrote it, never a client's
  // public address, and the address without it would count as another client.
  if (last.empty() || last.find('%') != std::string_view::npos) return std::nullopt;
  return ParseAddress(last);
}

bool AreAddresses(const std::vector<std::string>& addresses) {
  return std::all_of(addresses.begin(), addresses.end(),
                     [](const std::string& text) { return ParseAddress(text).has_value(); });
}

}  // namespace quelda::server
