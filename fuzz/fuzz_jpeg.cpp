// Feeds arbitrary bytes to the JPEG reader. A picture it accepts must stay within the reader's
// limits, and a picture of up to a megapixel must survive our writer and reader again at the same
// size. A few bytes can declare a picture of many megapixels, which the reader then fills in a
// second: writing and reading such a picture twice more would only slow the search down, and the
// writer meets pictures of every size up to that one.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codecs/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelda::JpegDecodeResult result = quelda::DecodeJpeg(std::span(data, size));
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const quelda::Bitmap& picture = *result.bitmap;
  if (picture.Empty() ||
      static_cast<std::int64_t>(picture.Width()) * picture.Height() > quelda::kMaxJpegPixels)
    std::abort();
  constexpr std::int64_t kLargestRoundTripPixels = std::int64_t{1} << 20;
  if (static_cast<std::int64_t>(picture.Width()) * picture.Height() > kLargestRoundTripPixels)
    return 0;
  const quelda::JpegDecodeResult again = quelda::DecodeJpeg(quelda::EncodeJpeg(picture));
  if (!again || again.truncated || again.bitmap->Width() != picture.Width() ||
      again.bitmap->Height() != picture.Height())
    std::abort();
  return 0;
}
