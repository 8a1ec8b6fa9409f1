// Feeds arbitrary bytes to the GIF reader; whatever it accepts must survive being written again
// and read back with the same size, and a picture of 256 colours or fewer (every single GIF
// frame) with the same pixels, since the writer keeps such a picture's own palette.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_set>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"

namespace {

// Re-encoding is only worth its time on small pictures; large ones would slow the search down.
constexpr std::size_t kMaxReencodedPixels = 256 * 256;

// Whether the picture holds at most 256 distinct colours.
bool FitsOnePalette(const quelda::Bitmap& bitmap) {
  std::unordered_set<quelda::ColorRef> colours;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (colours.insert(bitmap.Pixel(x, y)).second && colours.size() > 256) return false;
  return true;
}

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
  if (FitsOnePalette(bitmap))
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (again.bitmap->Pixel(x, y) != bitmap.Pixel(x, y)) std::abort();
  return 0;
}
