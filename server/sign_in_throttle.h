#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

namespace quelda::server {

// Slows down guessing: after a few failed credential checks from one address, each further
// request that carries a credential waits before it is looked at, twice as long each time.
class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SignInThrottle(int freeFailures) : freeFailures_(freeFailures) {}

  std::chrono::milliseconds DelayFor(const std::string& address, Clock::time_point now) const;
  void RecordFailure(const std::string& address, Clock::time_point now);
  void RecordSuccess(const std::string& address);

 private:
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };
  void Forget(Clock::time_point now);

  int freeFailures_;
  std::unordered_map<std::string, Failures> failures_;
};

}  // namespace quelda::server
