#include <utility>
#include <vector>

#include "codecs/jpeg_codec.h"
#include "codecs/jpeg_errors.h"

namespace quelda {

namespace {

constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;

// Everything that lives across the setjmp in ReadPicture, owned here so that a jump out of
// libjpeg skips no destructor.
struct DecodeState {
  jpeg_decompress_struct codec{};
  JpegErrors errors;
  jpeg_progress_mgr progress{};
  bool created = false;
  Bitmap picture;
  std::vector<JSAMPLE> cmyk_row;
  std::string refusal;  // set when we refuse the file ourselves, without an error from libjpeg

  DecodeState() = default;
  DecodeState(const DecodeState&) = delete;
  DecodeState& operator=(const DecodeState&) = delete;
  ~DecodeState() {
    if (created) jpeg_destroy_decompress(&codec);
  }
};

// libjpeg calls this before reading each piece of input; a progressive file may split its
// picture into any number of scans, each of which costs a pass over all coefficients.
void LimitScans(j_common_ptr codec) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(codec);
  if (decompress->input_scan_number > kMaxJpegScans)
    AbortJpeg(codec, "the picture has more scans than this program accepts");
}

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

bool WithinLimits(const jpeg_decompress_struct& codec) {
  const std::int64_t width = codec.image_width;
  const std::int64_t height = codec.image_height;
  return width <= kMaxJpegSide && height <= kMaxJpegSide && width * height <= kMaxJpegPixels;
}

std::uint8_t Multiply(unsigned a, unsigned b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Adobe applications store CMYK inverted (0 is full ink); other writers store ink directly.
void CmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += kCmykComponents, rgb += kRgbComponents) {
    const unsigned key = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int channel = 0; channel < 3; ++channel) {
      const unsigned paper = inverted ? cmyk[channel] : 255u - cmyk[channel];
      rgb[channel] = Multiply(paper, key);
    }
  }
}

void ReadRows(DecodeState& state) {
  jpeg_decompress_struct& codec = state.codec;
  const bool cmyk = codec.out_color_space == JCS_CMYK;
  while (codec.output_scanline < codec.output_height) {
    const auto y = static_cast<int>(codec.output_scanline);
    JSAMPROW row = cmyk ? state.cmyk_row.data() : state.picture.Row(y);
    if (jpeg_read_scanlines(&codec, &row, 1) != 1) break;
    if (cmyk)
      CmykToRgb(row, state.picture.Row(y), state.picture.Width(), codec.saw_Adobe_marker != 0);
  }
}

// Runs libjpeg from header to end; false when the file is refused. Keeps no object with a
// destructor in its own frame (see JpegErrors).
bool ReadPicture(DecodeState& state, std::span<const std::uint8_t> file) {
  jpeg_decompress_struct& codec = state.codec;
  codec.err = AttachJpegErrors(state.errors);
  if (setjmp(state.errors.jump) != 0) return false;
  jpeg_create_decompress(&codec);
  state.created = true;
  codec.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  state.progress.progress_monitor = LimitScans;
  codec.progress = &state.progress;
  jpeg_mem_src(&codec, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&codec, TRUE);
  if (!WithinLimits(codec)) {
    state.refusal = "the picture is larger than this program accepts";
    return false;
  }
  codec.out_color_space = IsCmyk(codec.jpeg_color_space) ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&codec);
  const int expected = codec.out_color_space == JCS_CMYK ? kCmykComponents : kRgbComponents;
  if (codec.output_components != expected) {
    state.refusal = "libjpeg gave an unexpected number of colour components";
    return false;
  }
  state.picture =
      Bitmap(static_cast<int>(codec.output_width), static_cast<int>(codec.output_height));
  if (codec.out_color_space == JCS_CMYK)
    state.cmyk_row.resize(static_cast<std::size_t>(codec.output_width) * kCmykComponents);
  ReadRows(state);
  jpeg_finish_decompress(&codec);
  return true;
}

}  // namespace

JpegDecodeResult DecodeJpeg(std::span<const std::uint8_t> file) {
  DecodeState state;
  if (!ReadPicture(state, file)) {
    std::string why = state.refusal.empty() ? state.errors.message : state.refusal;
    return {std::nullopt, "the JPEG file was refused: " + why, false};
  }
  return {std::move(state.picture), {}, state.errors.data_ended};
}

}  // namespace quelda
