#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace quelda::server {

// The bytes of request bodies that connections may hold: all together, and per client (an IPv4
// address or an IPv6 /64). A connection reserves the size of its body (announced, or the key's
// limit for a chunked body) before reading it and gives it back once the answer is written.
// Used from the network thread only.
class BodyBudget {
 public:
  BodyBudget(std::size_t maxBytes, std::size_t maxBytesPerClient)
      : maxBytes_(maxBytes), maxBytesPerClient_(maxBytesPerClient) {}

  bool TryReserve(const std::string& client, std::size_t bytes) {
    if (bytes > maxBytes_ - used_) return false;
    std::size_t& held = perClient_[client];
    if (bytes > maxBytesPerClient_ - held) {
      if (held == 0) perClient_.erase(client);
      return false;
    }
    held += bytes;
    used_ += bytes;
    return true;
  }
  void Release(const std::string& client, std::size_t bytes) {
    used_ -= bytes;
    const auto found = perClient_.find(client);
    if (found == perClient_.end()) return;
    found->second -= bytes;
    if (found->second == 0) perClient_.erase(found);
  }
  std::size_t Used() const { return used_; }

 private:
  std::size_t maxBytes_;
  std::size_t maxBytesPerClient_;
  std::size_t used_ = 0;
  std::unordered_map<std::string, std::size_t> perClient_;
};

}  // namespace quelda::server
