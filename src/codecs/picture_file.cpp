#include "codecs/picture_file.h"

#include "codecs/bmp_codec.h"
#include "codecs/gif_decoder.h"
#include "codecs/ico_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_decoder.h"

namespace quelda {

namespace {

template <typename Result>
PictureReadResult From(Result result) {
  return {std::move(result.bitmap), std::move(result.error)};
}

}  // namespace

PictureReadResult DecodeRasterPicture(std::span<const std::uint8_t> bytes, ImageFileType type,
                                      ColorRef backdrop) {
  switch (type) {
    case ImageFileType::kBmp:
      return From(DecodeBmp(bytes));
    case ImageFileType::kGif:
      return From(DecodeGif(bytes));
    case ImageFileType::kJpeg:
      return From(DecodeJpeg(bytes));
    case ImageFileType::kIco:
      return From(DecodeIco(bytes));
    case ImageFileType::kPng:
      return From(DecodePng(bytes, PngLimits{kMaxPngSide, kMaxPngPixels}, backdrop));
    default:
      return {std::nullopt, "not a raster picture type"};
  }
}

}  // namespace quelda
