/*
 * Reads PNG data through libpng's simplified API and flattens it onto a backdrop colour. DecodePng
 * checks the signature and reads the header. It refuses pictures beyond the caller's limits before
 * any pixel buffer exists, then reads all rows as 8-bit RGBA and hands them to CompositeOnto,
 * which blends each pixel into a 24-bit Bitmap. SimplifiedImage ties libpng's state to a scope, so
 * every return frees it.
 */
#include "codecs/png_decoder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "imaging/alpha_blend.h"

namespace quelda {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kRgbaBytes = 4;

PngDecodeResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }

// Frees libpng's reading state on every way out of DecodePng.
class SimplifiedImage {
 public:
  // The simplified API needs a zeroed png_image with its version set before reading begins.
  SimplifiedImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~SimplifiedImage() { png_image_free(&image_); }
  SimplifiedImage(const SimplifiedImage&) = delete;
  SimplifiedImage& operator=(const SimplifiedImage&) = delete;

  png_image& Get() { return image_; }

 private:
  png_image image_;
};

Bitmap CompositeOnto(const std::vector<std::uint8_t>& rgba, int width, int height,
                     ColorRef backdrop) {
  const std::uint8_t backdropChannels[3] = {RedOf(backdrop), GreenOf(backdrop), BlueOf(backdrop)};
  Bitmap picture(width, height);
  const std::uint8_t* source = rgba.data();
  std::uint8_t* target = picture.Data().data();
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < pixels; ++i, source += kRgbaBytes, target += 3) {
    for (int channel = 0; channel < 3; ++channel)
      target[channel] = BlendOnto(source[channel], source[3], backdropChannels[channel]);
  }
  return picture;
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> data) {
  return data.size() >= kPngSignature.size() &&
         std::memcmp(data.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

PngDecodeResult DecodePng(std::span<const std::uint8_t> data, const PngLimits& limits,
                          ColorRef backdrop) {
  if (!HasPngSignature(data)) return Fail("the data is not a PNG picture");
  SimplifiedImage reader;
  png_image& image = reader.Get();
  if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0)
    return Fail(std::string("damaged PNG header: ") + image.message);
  const std::int64_t width = image.width;
  const std::int64_t height = image.height;
  // A 16384 x 16384 picture passes the side checks, but its 268 million pixels exceed the 64 Mi
  // cap, so it is refused without allocating.
  if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels)
    return Fail("the PNG picture is larger than this program accepts");

  image.format = PNG_FORMAT_RGBA;
  // With the RGBA format this comes to width x height x 4 bytes.
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for tightly packed rows, which matches the 4-byte step in
  // CompositeOnto.
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0)
    return Fail(std::string("damaged PNG data: ") + image.message);
  return {CompositeOnto(rgba, static_cast<int>(width), static_cast<int>(height), backdrop), {}};
}

}  // namespace quelda
