/*
 * Checks what clients upload before the server uses it. GIF pictures are fully decoded and held to
 * size limits. A card's bottom and top code rows must match the account's normalised name and the
 * server's host name. Descriptions are parsed into a CardDocument with pictures either refused or
 * allowed. GifSizeOf reads only the size declared in the header of a file already stored.
 * MakeIconGif turns an accepted card bitmap into the small signature picture by cropping its
 * one-pixel border, scaling it to kIconWidth and encoding it as GIF.
 */
#include "server/upload_checks.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "base/ascii_case.h"
#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"
#include "document/card_document.h"
#include "document/card_stamp.h"
#include "imaging/rescale.h"
#include "server/server_limits.h"

namespace quelda::server {
namespace {

constexpr int kIconRescaleMethod = static_cast<int>(RescaleMethod::Mitchell);

bool ReadDescription(std::string_view bytes, CardDocument& document,
                     CardDocument::Pictures pictures) {
  // Empty bytes are not a description: the result is false without calling ReadDocument.
  if (bytes.empty()) return false;
  return document.ReadDocument(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               false, pictures);
}

}  // namespace

std::optional<GifSize> GifSizeOf(std::string_view bytes) {
  // Ten bytes cover the six-byte signature and the two 16-bit sizes that follow it; shorter input,
  // or any other signature, yields nothing.
  if (bytes.size() < 10 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a"))
    return std::nullopt;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  // The sizes are little-endian: bytes 40 01 F0 00 give width 0x140 = 320 and height 0xF0 = 240.
  const GifSize size{byte(6) | byte(7) << 8, byte(8) | byte(9) << 8};
  // A declared side of zero is treated the same as bytes that are not a GIF.
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

CheckedPicture CheckGif(std::string_view bytes, const PictureLimits& limits) {
  CheckedPicture result;
  if (bytes.empty()) {
    result.error = "no picture";
    return result;
  }
  GifDecodeResult decoded =
      DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) {
    result.error = "not a GIF picture: " + decoded.error;
    return result;
  }
  const Bitmap& picture = *decoded.bitmap;
  // The bounds are inclusive, so a picture exactly minWidth or maxWidth wide passes.
  if (picture.Width() < limits.minWidth || picture.Height() < limits.minHeight ||
      picture.Width() > limits.maxWidth || picture.Height() > limits.maxHeight) {
    result.error = "picture size " + std::to_string(picture.Width()) + "x" +
                   std::to_string(picture.Height()) + " out of range";
    return result;
  }
  result.bitmap = std::move(decoded.bitmap);
  return result;
}

std::string CheckStamp(const Bitmap& image, std::string_view normalisedName,
                       std::string_view hostName) {
  const std::vector<std::uint8_t> bottom = ReadCodeRow(image, image.Height() - 1);
  // The account name must match byte for byte, case included, and is checked before the host name.
  if (std::string(bottom.begin(), bottom.end()) != normalisedName)
    return "the card is not stamped for this account";
  const std::vector<std::uint8_t> top = ReadCodeRow(image, 0);
  // Only the host comparison ignores ASCII case, so a stamp written in upper case still matches a
  // lower-case host name.
  if (AsciiLower(std::string(top.begin(), top.end())) != AsciiLower(hostName)) {
    return "the card is not stamped for this server";
  }
  return {};
}

bool ReadUploadedDescription(std::string_view bytes, CardDocument& document) {
  // The upload form never carries pictures: one that does is refused before any is decoded.
  return ReadDescription(bytes, document, CardDocument::Pictures::kRefused);
}

bool ReadTemplateDescription(std::string_view bytes, CardDocument& document) {
  return ReadDescription(bytes, document, CardDocument::Pictures::kAllowed);
}

std::string MakeIconGif(const Bitmap& card) {
  // Leave out the frame and code rows, which would only darken the small picture's edges.
  Bitmap inner = card;
  // A card two pixels or less on a side is scaled whole, since removing a border would leave
  // nothing.
  if (card.Width() > 2 && card.Height() > 2) {
    inner = Bitmap(card.Width() - 2, card.Height() - 2);
    for (int y = 0; y < inner.Height(); ++y)
      for (int x = 0; x < inner.Width(); ++x) inner.SetPixel(x, y, card.Pixel(x + 1, y + 1));
  }
  // Integer division keeps the inner aspect ratio at kIconWidth wide: a 400x200 inner card gives
  // kIconWidth/2 rows. The clamp keeps the result between 1 and 4*kIconWidth, and max(1, ...)
  // avoids dividing by a zero width.
  const int height =
      std::clamp(inner.Height() * kIconWidth / std::max(1, inner.Width()), 1, 4 * kIconWidth);
  const std::vector<std::uint8_t> gif =
      EncodeGif(Rescale(inner, kIconWidth, height, kIconRescaleMethod));
  return std::string(gif.begin(), gif.end());
}

}  // namespace quelda::server
