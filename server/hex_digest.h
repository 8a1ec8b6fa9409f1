#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelda::server {

// The BLAKE2b digest of the bytes, of `digestBytes` bytes (16 to 64), in lower-case hexadecimal.
std::string HexDigest(std::string_view bytes, std::size_t digestBytes);

}  // namespace quelda::server
