#pragma once

#include <chrono>
#include <string>

#include "server/failure_store.h"

namespace quelda::server {

// Slows down guessing. Failed credential checks are counted for the address and account together,
// for the account from anywhere and for the address on any account; once a count passes its free
// failures, each further request that carries a credential waits before it is looked at, twice as
// long each time up to a cap. A success clears only the count of its own address and account, and
// marks that pair as the owner's, whose requests the account-wide count no longer slows down: an
// attacker's success on their own account changes nothing for anyone else.
class SignInThrottle {
 public:
  using Clock = FailureStore::Clock;

  // `freeFailures` for an address and account; kSharedFailureFactor times as many for the others.
  SignInThrottle(FailureStore& store, int freeFailures)
      : store_(store), freeFailures_(freeFailures) {}

  std::chrono::milliseconds DelayFor(const std::string& address, const std::string& account,
                                     Clock::time_point now) const;
  void RecordFailure(const std::string& address, const std::string& account, Clock::time_point now);
  void RecordSuccess(const std::string& address, const std::string& account, Clock::time_point now);

 private:
  std::chrono::milliseconds DelayOf(const std::string& key, int freeFailures,
                                    Clock::time_point now) const;

  FailureStore& store_;
  int freeFailures_;
};

}  // namespace quelda::server
