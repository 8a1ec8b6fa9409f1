#pragma once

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

 private:
  std::string Digest(std::string_view storedHash, std::string_view password) const;

  PasswordHashLimits limits_;
  std::string digestKey_;
  // stored hash -> digest of the password that matched it
  std::unordered_map<std::string, std::string> verified_;
};

}  // namespace quelda::server
