#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/image_file_type.h"
#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;

// The card picture encoded as an export file of the type: BMP as it is, GIF with the card
// palette, JPEG at quality 90, PNG lossless. Nothing for a type the export does not write.
std::optional<std::vector<std::uint8_t>> EncodeExport(const Bitmap& card, ImageFileType type);

// Renders the card and writes it to the path in the type its extension names; false when the
// extension is not an export type or the file could not be written.
bool RenderCardToFile(CardDocument& info, const std::string& path);

}  // namespace quelda
