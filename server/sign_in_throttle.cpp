/*
 * Works out how long a request carrying a credential waits, from failure counts kept in a
 * FailureStore under four kinds of key: address and account together, account alone, address
 * alone, and an owner mark left by a success. DelayFor takes the largest delay that applies,
 * RecordFailure raises three counts, and RecordSuccess clears the pair and renews the owner mark.
 * All state lives in the store, so every throttle sharing that store sees the same counts.
 */
#include "server/sign_in_throttle.h"

#include <algorithm>
#include <cstdint>

#include "server/server_limits.h"

namespace quelda::server {
namespace {

// Keys of the failure store. Account names hold only A-Z and 0-9, so no key is a prefix of
// another kind's.
std::string PairKey(const std::string& address, const std::string& account) {
  return "pair " + address + " " + account;
}
std::string OwnerKey(const std::string& address, const std::string& account) {
  return "owner " + address + " " + account;
}
std::string AccountKey(const std::string& account) { return "account " + account; }
std::string AddressKey(const std::string& address) { return "address " + address; }

}  // namespace

std::chrono::milliseconds SignInThrottle::DelayOf(const std::string& key, int freeFailures,
                                                  Clock::time_point now) const {
  const FailureStore::Failures failures = store_.Get(key);
  // A count whose last failure is older than kFailedSignInMemory costs nothing, even if the store
  // still holds it.
  if (failures.count == 0 || now - failures.last > kFailedSignInMemory) return {};
  const int over = failures.count - freeFailures;
  if (over <= 0) return {};
  // With 3 free failures the 4th waits 250 ms, the 5th 500, the 6th 1000, and the 9th reaches the
  // 8000 ms cap; limiting the shift to 16 keeps a huge count from overflowing the multiplication.
  const int doublings = std::min(over - 1, 16);
  const std::chrono::milliseconds delay = kFirstSignInDelay * (std::int64_t{1} << doublings);
  return std::min(delay, kMaxSignInDelay);
}

std::chrono::milliseconds SignInThrottle::DelayFor(const std::string& address,
                                                   const std::string& account,
                                                   Clock::time_point now) const {
  // With 3 free failures per pair, the account and address counts each get 30 free.
  const int shared = freeFailures_ * kSharedFailureFactor;
  std::chrono::milliseconds delay = std::max(DelayOf(PairKey(address, account), freeFailures_, now),
                                             DelayOf(AddressKey(address), shared, now));
  const FailureStore::Failures owner = store_.Get(OwnerKey(address, account));
  // The owner mark counts only while its last success is within kFailedSignInMemory.
  const bool knownOwner = owner.count > 0 && now - owner.last <= kFailedSignInMemory;
  // A pair that signed in recently skips the account-wide count, so failures from other addresses
  // do not slow it; the pair and address counts still apply.
  if (!knownOwner) delay = std::max(delay, DelayOf(AccountKey(account), shared, now));
  return delay;
}

void SignInThrottle::RecordFailure(const std::string& address, const std::string& account,
                                   Clock::time_point now) {
  // The owner mark is left as it is, so a known owner's mistakes still add to the account count
  // without slowing that owner.
  store_.Add(PairKey(address, account), now, kFailedSignInMemory);
  store_.Add(AccountKey(account), now, kFailedSignInMemory);
  store_.Add(AddressKey(address), now, kFailedSignInMemory);
}

void SignInThrottle::RecordSuccess(const std::string& address, const std::string& account,
                                   Clock::time_point now) {
  // Account and address counts stay, so a success does not erase failures made from elsewhere.
  store_.Clear(PairKey(address, account));
  // Clearing before adding makes the owner mark a single entry timed now instead of a growing
  // count.
  store_.Clear(OwnerKey(address, account));
  store_.Add(OwnerKey(address, account), now, kFailedSignInMemory);
}

}  // namespace quelda::server
