/*
 * Hashes passwords with Argon2id and verifies them. For each stored hash it caches a keyed BLAKE2b
 * digest of the password that last matched, so a repeated check skips the slow hash. The
 * constructor makes the digest key and a dummy hash once, and slowHashes_ is bumped on each path
 * that may run an Argon2 computation.
 */
#include "server/password_hash.h"

#include <sodium.h>

namespace quelda::server {
namespace {

// Bounds the remembered digests; when full, they are forgotten and re-learnt.
constexpr std::size_t kMaxRememberedPasswords = 100000;

}  // namespace

PasswordHasher::PasswordHasher(PasswordHashLimits limits) : limits_(limits) {
  digestKey_.resize(crypto_generichash_KEYBYTES);
  randombytes_buf(digestKey_.data(), digestKey_.size());
  std::string password(16, '\0');
  randombytes_buf(password.data(), password.size());
  dummyHash_ = Hash(password);
  // Resets the counter so the dummy hash made just above is not counted.
  slowHashes_ = 0;
}

std::string PasswordHasher::Hash(std::string_view password) const {
  ++slowHashes_;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), limits_.opsLimit,
                            limits_.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return out;
}

std::string PasswordHasher::Digest(std::string_view storedHash, std::string_view password) const {
  crypto_generichash_state state;
  crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(digestKey_.data()),
                          digestKey_.size(), crypto_generichash_BYTES);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storedHash.data()),
                            storedHash.size());
  // A zero byte between the inputs keeps apart pairs whose concatenations are equal, e.g. hash
  // "ab" with password "c" versus "a" with "bc".
  const unsigned char separator = 0;
  crypto_generichash_update(&state, &separator, 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                            password.size());
  std::string digest(crypto_generichash_BYTES, '\0');
  crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(digest.data()), digest.size());
  return digest;
}

bool PasswordHasher::Verify(std::string_view storedHash, std::string_view password) {
  if (storedHash.empty()) return false;
  const std::string digest = Digest(storedHash, password);
  const std::string key(storedHash);
  if (auto found = verified_.find(key); found != verified_.end()) {
    // The comparison takes constant time, so timing does not show how many digest bytes match.
    if (sodium_memcmp(found->second.data(), digest.data(), digest.size()) == 0) return true;
  }
  ++slowHashes_;
  if (crypto_pwhash_str_verify(key.c_str(), password.data(), password.size()) != 0) return false;
  // At the bound the cache is emptied whole rather than trimmed; later verifications refill it,
  // each with one slow hash.
  if (verified_.size() >= kMaxRememberedPasswords) verified_.clear();
  verified_[key] = digest;
  return true;
}

void PasswordHasher::VerifyWithoutAccount(std::string_view password) {
  ++slowHashes_;
  if (dummyHash_.empty()) return;
  // The result is of no use; the time it takes is the point.
  [[maybe_unused]] const int ignored =
      crypto_pwhash_str_verify(dummyHash_.c_str(), password.data(), password.size());
}

}  // namespace quelda::server
