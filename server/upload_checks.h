#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imaging/bitmap.h"

namespace quelda {
class CardDocument;
}

// Everything a client uploads is hostile until these checks pass.
namespace quelda::server {

struct PictureLimits {
  int minWidth, minHeight, maxWidth, maxHeight;
};

// Decodes a whole GIF within the limits; the error says why it was refused.
struct CheckedPicture {
  std::optional<Bitmap> bitmap;
  std::string error;
};
CheckedPicture CheckGif(std::string_view bytes, const PictureLimits& limits);

// The size a stored GIF declares in its header, without decoding it; nothing for bytes that do
// not start like a GIF.
struct GifSize {
  int width = 0, height = 0;
};
std::optional<GifSize> GifSizeOf(std::string_view bytes);

// The upload stamp: the bottom row must carry the account's normalised name and the top row our
// host name. Returns the error, empty when both match.
std::string CheckStamp(const Bitmap& image, std::string_view normalisedName,
                       std::string_view hostName);

// Reads a card or banner description as the program uploads it (the card file format without
// pictures) into `document`; false when it is not one.
bool ReadUploadedDescription(std::string_view bytes, CardDocument& document);
// Reads a template description, which may carry pictures.
bool ReadTemplateDescription(std::string_view bytes, CardDocument& document);

// The small picture a signature can show instead of the card, as GIF bytes.
std::string MakeIconGif(const Bitmap& card);

}  // namespace quelda::server
