// Feeds arbitrary bytes to the GIF reader; whatever it accepts must survive being written again
// and read back with the same size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"

namespace {

// Re-encoding is only worth its time on small pictures; large ones would slow the search down.
constexpr std::size_t kMaxReencodedPixels = 256 * 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelda::GifDecodeResult result = quelda::DecodeGif(std::span(data, size));
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const quelda::Bitmap& bitmap = *result.bitmap;
  const std::size_t pixels =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  if (!result.transparency.empty() && result.transparency.size() != pixels) std::abort();
  if (pixels > kMaxReencodedPixels) return 0;
  const quelda::GifDecodeResult again = quelda::DecodeGif(quelda::EncodeGif(bitmap));
  if (!again || again.bitmap->Width() != bitmap.Width() ||
      again.bitmap->Height() != bitmap.Height())
    std::abort();
  return 0;
}
