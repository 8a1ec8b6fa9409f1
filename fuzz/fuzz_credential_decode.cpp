// Decodes arbitrary bytes as a credential value, with a key taken from the input's first bytes:
// the server decodes whatever arrives in a request's "id" value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/credential.h"

namespace {
constexpr std::size_t kMaxKeyLength = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t key_length = std::min<std::size_t>(data[0] % kMaxKeyLength, size - 1);
  const std::string_view key(reinterpret_cast<const char*>(data + 1), key_length);
  const std::string_view hex(reinterpret_cast<const char*>(data + 1 + key_length),
                             size - 1 - key_length);
  const std::string text = quelda::DecodeCredential(hex, key);
  if (text.size() > hex.size() / 2 + 1) __builtin_trap();  // never more bytes than arrived
  if (key.size() >= quelda::kMinCredentialKeyLength &&
      quelda::DecodeCredential(quelda::EncodeCredential(text, key), key) != text)
    __builtin_trap();
  return 0;
}
