/*
 * Hashes the bytes with libsodium's unkeyed generic hash (BLAKE2b) and returns the digest as
 * lower-case hexadecimal text.
 */
#include "server/hex_digest.h"

#include <sodium.h>

#include <algorithm>

namespace quelda::server {

std::string HexDigest(std::string_view bytes, std::size_t digestBytes) {
  unsigned char digest[crypto_generichash_BYTES_MAX];
  // Out-of-range sizes are clamped rather than refused: 8 gives a 16-byte digest, 100 a 64-byte
  // one.
  digestBytes = std::clamp<std::size_t>(digestBytes, crypto_generichash_BYTES_MIN,
                                        crypto_generichash_BYTES_MAX);
  crypto_generichash(digest, digestBytes, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES_MAX * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, digestBytes);
  return hex;
}

}  // namespace quelda::server
