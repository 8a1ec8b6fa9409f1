#include "server/sign_in_throttle.h"

#include <algorithm>
#include <cstdint>

#include "server/server_limits.h"

namespace quelda::server {

std::chrono::milliseconds SignInThrottle::DelayFor(const std::string& address, Clock::time_point now) const {
  const auto found = failures_.find(address);
  if (found == failures_.end() || now - found->second.last > kFailedSignInMemory) return {};
  const int over = found->second.count - freeFailures_;
  if (over <= 0) return {};
  const int doublings = std::min(over - 1, 16);
  const std::chrono::milliseconds delay = kFirstSignInDelay * (std::int64_t{1} << doublings);
  return std::min(delay, kMaxSignInDelay);
}

void SignInThrottle::RecordFailure(const std::string& address, Clock::time_point now) {
  if (failures_.size() >= kMaxThrottledAddresses) Forget(now);
  Failures& entry = failures_[address];
  if (now - entry.last > kFailedSignInMemory) entry.count = 0;
  ++entry.count;
  entry.last = now;
}

void SignInThrottle::RecordSuccess(const std::string& address) { failures_.erase(address); }

void SignInThrottle::Forget(Clock::time_point now) {
  std::erase_if(failures_, [&](const auto& entry) { return now - entry.second.last > kFailedSignInMemory; });
  // Still full: an attack from many addresses; start over rather than grow without bound.
  if (failures_.size() >= kMaxThrottledAddresses) failures_.clear();
}

}  // namespace quelda::server
