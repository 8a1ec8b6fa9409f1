// Feeds arbitrary bytes to the icon reader. A picture it accepts must stay within the reader's
// limits; a refusal must say why.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codecs/ico_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelda::IcoDecodeResult result = quelda::DecodeIco(std::span(data, size));
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const quelda::Bitmap& picture = *result.bitmap;
  if (picture.Empty() || picture.Width() > quelda::kMaxIconSide ||
      picture.Height() > quelda::kMaxIconSide ||
      static_cast<std::int64_t>(picture.Width()) * picture.Height() > quelda::kMaxIconPixels)
    std::abort();
  return 0;
}
