#pragma once

#include <string_view>

namespace quelda {

// Picture file types by extension: the last extension of the name, trimmed of blanks, upper-cased.
enum class ImageFileType { kUnsupported, kBmp, kGif, kJpeg, kIco, kEmf, kWmf, kPng, kSvg, kWebp };
ImageFileType ImageFileTypeOf(std::string_view path);

// Whether the card can be exported as this type (BMP, GIF, JPEG and PNG).
bool IsExportType(ImageFileType type);

}  // namespace quelda
