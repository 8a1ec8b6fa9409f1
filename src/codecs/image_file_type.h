#pragma once

#include <string_view>

namespace quelda {

// Picture file types by extension: the last extension of the name, trimmed of blanks, upper-cased.
enum class ImageFileType { kUnsupported, kBmp, kGif, kJpeg, kIco, kEmf, kWmf };
ImageFileType ImageFileTypeOf(std::string_view path);

// Whether the card can be exported as this type (BMP, GIF and JPEG).
bool IsExportType(ImageFileType type);

}  // namespace quelda
