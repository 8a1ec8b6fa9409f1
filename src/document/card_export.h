#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "document/bitmap.h"

namespace quelda {

class TUserInfo;

// File types by extension: the last extension of the name, trimmed of blanks, upper-cased.
enum class ImageFileType { kUnsupported, kBmp, kGif, kJpeg, kIco, kEmf, kWmf };
ImageFileType ImageFileTypeOf(std::string_view path);
// Whether the card can be exported as this type (BMP, GIF and JPEG).
bool IsExportType(ImageFileType type);

// The card picture encoded as an export file of the type: BMP as it is, GIF with the card
// palette, JPEG at quality 90. Nothing for a type the export does not write.
std::optional<std::vector<std::uint8_t>> EncodeExport(const Bitmap& card, ImageFileType type);

// Renders the card and writes it to the path in the type its extension names; false when the
// extension is not an export type or the file could not be written.
bool RenderCardToFile(TUserInfo& info, const std::string& path);

}  // namespace quelda
