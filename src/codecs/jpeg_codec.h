#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Limits of the JPEG reader, checked against the frame header before any pixel memory exists: a
// few hundred bytes can announce a picture of 65500 x 65500 pixels. The pixel cap matches the
// BMP reader's (about 200 MB as RGB); libjpeg's own working memory (the coefficients of a
// progressive picture) is capped separately, and so is the number of scans, which a hostile
// progressive file can otherwise multiply without end.
constexpr std::int64_t kMaxJpegSide = 65500;
constexpr std::int64_t kMaxJpegPixels = std::int64_t{1} << 26;
constexpr long kMaxJpegWorkingMemory = 1024L * 1024 * 1024;
constexpr int kMaxJpegScans = 500;

// Exported cards are baseline JPEGs of 24-bit colour at this quality.
constexpr int kJpegExportQuality = 90;

struct JpegDecodeResult {
  std::optional<Bitmap> bitmap;  // set on success
  std::string error;             // why the file was refused, for messages and tests
  // The file ended before its end-of-image marker. What it held is decoded; rows whose data is
  // missing are what libjpeg makes of no data (a flat grey in a baseline file).
  bool truncated = false;
  explicit operator bool() const { return bitmap.has_value(); }
};

// Reads a JPEG file through libjpeg: baseline, extended, progressive and arithmetic-coded
// pictures of 8-bit samples; greyscale, YCbCr, RGB, CMYK and YCCK all come out as RGB (CMYK as
// Adobe applications write it, with inverted samples, when the file has an Adobe marker). A file
// cut short is accepted with what it holds, since a partly received photo is still worth placing
// and libjpeg pads it safely; see JpegDecodeResult::truncated. Anything libjpeg cannot read (12-bit
// or lossless pictures, damaged headers) is refused with libjpeg's message; the process never
// exits and allocation stays within the limits above.
JpegDecodeResult DecodeJpeg(std::span<const std::uint8_t> file);

// Writes a baseline (sequential, Huffman-coded) JFIF file of three YCbCr components at the given
// quality, 1 to 100. An empty picture, or one wider or higher than JPEG allows, gives no bytes.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality = kJpegExportQuality);

}  // namespace quelda
