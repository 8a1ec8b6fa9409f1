#include <algorithm>
#include <cstdlib>

#include "codecs/jpeg_codec.h"
#include "codecs/jpeg_errors.h"

namespace quelda {

namespace {

constexpr int kRgbComponents = 3;
constexpr int kLowestQuality = 1;
constexpr int kHighestQuality = 100;

// Everything that lives across the setjmp in WritePicture (see JpegErrors).
struct EncodeState {
  jpeg_compress_struct codec{};
  JpegErrors errors;
  bool created = false;
  unsigned char* buffer = nullptr;  // grown by libjpeg with malloc
  unsigned long size = 0;

  EncodeState() = default;
  EncodeState(const EncodeState&) = delete;
  EncodeState& operator=(const EncodeState&) = delete;
  ~EncodeState() {
    if (created) jpeg_destroy_compress(&codec);
    std::free(buffer);
  }
};

bool WritePicture(EncodeState& state, const Bitmap& picture, int quality) {
  jpeg_compress_struct& codec = state.codec;
  codec.err = AttachJpegErrors(state.errors);
  if (setjmp(state.errors.jump) != 0) return false;
  jpeg_create_compress(&codec);
  state.created = true;
  jpeg_mem_dest(&codec, &state.buffer, &state.size);
  codec.image_width = static_cast<JDIMENSION>(picture.Width());
  codec.image_height = static_cast<JDIMENSION>(picture.Height());
  codec.input_components = kRgbComponents;
  codec.in_color_space = JCS_RGB;
  // The defaults are a sequential Huffman-coded JFIF file in YCbCr: what every mail reader shows.
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, quality, TRUE);
  jpeg_start_compress(&codec, TRUE);
  while (codec.next_scanline < codec.image_height) {
    // libjpeg's row type is not const, but compression only reads the rows.
    JSAMPROW row = const_cast<JSAMPLE*>(picture.Row(static_cast<int>(codec.next_scanline)));
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
  if (bitmap.Empty() || bitmap.Width() > JPEG_MAX_DIMENSION || bitmap.Height() > JPEG_MAX_DIMENSION)
    return {};
  EncodeState state;
  if (!WritePicture(state, bitmap, std::clamp(quality, kLowestQuality, kHighestQuality))) return {};
  return std::vector<std::uint8_t>(state.buffer, state.buffer + state.size);
}

}  // namespace quelda
