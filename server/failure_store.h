#pragma once

#include <chrono>
#include <string>

namespace quelda::server {

// The memory of the sign-in throttle: a count of recent failures under a key (an address and an
// account, an account, an address). Replicas behind one balancer keep it in the shared database
// (SharedFailureStore); MemoryFailureStore keeps it in one process. Times are wall-clock times,
// which every replica reads alike.
class FailureStore {
 public:
  using Clock = std::chrono::system_clock;
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };

  virtual ~FailureStore() = default;
  // The failures under key; a count of 0 when there are none.
  virtual Failures Get(const std::string& key) const = 0;
  // One more failure at `now`; a count whose last failure is older than `memory` starts again.
  virtual void Add(const std::string& key, Clock::time_point now, Clock::duration memory) = 0;
  virtual void Clear(const std::string& key) = 0;
};

}  // namespace quelda::server
