// Feeds arbitrary bytes to the BMP reader. A picture it accepts must stay within the reader's
// limits and come back unchanged through our own writer.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codecs/bmp_codec.h"
#include "codecs/bmp_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelda::BmpDecodeResult result = quelda::DecodeBmp(std::span(data, size));
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const quelda::Bitmap& picture = *result.bitmap;
  if (static_cast<std::int64_t>(picture.Width()) * picture.Height() > quelda::kMaxBmpPixels)
    std::abort();
  const quelda::BmpDecodeResult again = quelda::DecodeBmp(quelda::EncodeBmp(picture));
  if (!again || !(*again.bitmap == picture)) std::abort();
  return 0;
}
