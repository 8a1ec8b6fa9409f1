#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::server {

// The load balancers in front of the server. Behind one, every connection comes from the
// balancer's address; the client's address is in X-Forwarded-For, which only a balancer we know
// may set (anyone else could write any address there and escape the per-address limits).
class TrustedProxies {
 public:
  explicit TrustedProxies(const std::vector<std::string>& addresses);
  bool Contains(const boost::asio::ip::address& address) const;
  bool Empty() const { return addresses_.empty(); }

 private:
  std::vector<boost::asio::ip::address> addresses_;
};

// The client a trusted balancer reports: the last address of X-Forwarded-For, the one the
// balancer appended itself (earlier ones come from the client and prove nothing). Nothing when
// the header is missing or that entry is not an address, or an IPv6 address with a zone index.
std::optional<boost::asio::ip::address> ForwardedClient(std::string_view header);

// Whether every entry of a --trusted-proxy list is an IP address.
bool AreAddresses(const std::vector<std::string>& addresses);

}  // namespace quelda::server
