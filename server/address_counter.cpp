/*
 * Counts units taken per address and refuses a new unit once the address holds the caller's limit.
 * An address is only in the map while its count is above zero.
 */
#include "server/address_counter.h"

namespace quelda::server {

bool LocalAddressCounter::TryAcquire(const std::string& address, std::size_t limit) {
  const auto found = counts_.find(address);
  if (found == counts_.end()) {
    // A limit of zero refuses even the first unit, and the address is not added.
    if (limit == 0) return false;
    counts_.emplace(address, 1);
    return true;
  }
  if (found->second >= limit) return false;
  ++found->second;
  return true;
}

void LocalAddressCounter::Release(const std::string& address) {
  const auto found = counts_.find(address);
  // Releasing an address that holds nothing is ignored, so the count never wraps below zero.
  if (found == counts_.end()) return;
  // An address with nothing in progress takes no memory.
  if (--found->second == 0) counts_.erase(found);
}

std::size_t LocalAddressCounter::Count(const std::string& address) const {
  const auto found = counts_.find(address);
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace quelda::server
