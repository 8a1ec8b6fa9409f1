#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/server_config.h"

namespace quelda::server {

// Passwords rest only as salted Argon2id hashes. Because every upload carries the password again,
// a password that has been verified once is remembered as a keyed BLAKE2b digest (key chosen at
// start, never stored), so the slow hash runs once per account and process, not per request.
class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordHashLimits limits);

  // The encoded hash ("$argon2id$..."), empty when hashing failed (out of memory).
  std::string Hash(std::string_view password) const;
  bool Verify(std::string_view storedHash, std::string_view password);
  // The work of a failed Verify, for a name that has no account: a sign-in on an unknown name
  // then takes as long as a wrong password on a known one, and timing tells no one which exists.
  void VerifyWithoutAccount(std::string_view password);
  // Slow hashes run so far (hashing and full verifications).
  std::uint64_t SlowHashes() const { return slowHashes_.load(); }

 private:
  std::string Digest(std::string_view storedHash, std::string_view password) const;

  PasswordHashLimits limits_;
  mutable std::atomic<std::uint64_t> slowHashes_{0};
  std::string digestKey_;
  std::string dummyHash_;  // of a random password, made with the same limits
  // stored hash -> digest of the password that matched it
  std::unordered_map<std::string, std::string> verified_;
};

}  // namespace quelda::server
