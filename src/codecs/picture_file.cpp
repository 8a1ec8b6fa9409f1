/*
 * Routes raster picture bytes to the decoder for their type and converts each decoder's result
 * into a PictureReadResult; only GIF and PNG make use of the backdrop.
 */
#include "codecs/picture_file.h"

#include "codecs/bmp_codec.h"
#include "codecs/gif_decoder.h"
#include "codecs/ico_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_decoder.h"

namespace quelda {

namespace {

// Works for any decoder result that has bitmap and error members; other members, such as JPEG's
// truncated flag, are dropped.
template <typename Result>
PictureReadResult From(Result result) {
  return {std::move(result.bitmap), std::move(result.error)};
}

// A GIF's transparent pixels are laid over the backdrop like a PNG's, rather than showing the
// colour its palette happens to hold there (often black).
PictureReadResult FromGif(GifDecodeResult result, ColorRef backdrop) {
  // transparency holds one entry per pixel, row after row, with non-zero meaning transparent; an
  // empty vector leaves the picture as decoded.
  if (result.bitmap && !result.transparency.empty()) {
    Bitmap& picture = *result.bitmap;
    const int width = picture.Width();
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < width; ++x)
        if (result.transparency[static_cast<std::size_t>(y) * width + x] != 0)
          picture.SetPixel(x, y, backdrop);
  }
  return From(std::move(result));
}

}  // namespace

PictureReadResult DecodeRasterPicture(std::span<const std::uint8_t> bytes, ImageFileType type,
                                      ColorRef backdrop) {
  switch (type) {
    case ImageFileType::kBmp:
      return From(DecodeBmp(bytes));
    case ImageFileType::kGif:
      return FromGif(DecodeGif(bytes), backdrop);
    case ImageFileType::kJpeg:
      return From(DecodeJpeg(bytes));
    case ImageFileType::kIco:
      return From(DecodeIco(bytes));
    case ImageFileType::kPng:
      return From(DecodePng(bytes, PngLimits{kMaxPngSide, kMaxPngPixels}, backdrop));
    // Every other type, kUnsupported included, is refused with an error.
    default:
      return {std::nullopt, "not a raster picture type"};
  }
}

}  // namespace quelda
