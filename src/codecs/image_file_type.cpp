/*
 * Classifies a picture path by the last extension of its file name and tells which of those types
 * the card can be exported as.
 */
#include "codecs/image_file_type.h"

#include <string>

#include "base/ascii_case.h"
#include "base/trim.h"

namespace quelda {

ImageFileType ImageFileTypeOf(std::string_view path) {
  path = Trim(path);
  // Both separators are accepted, so a dot in a directory name never counts as the extension.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The last dot wins, so photo.backup.png is PNG; a name with no dot is unsupported.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return ImageFileType::kUnsupported;
  // Blanks around the extension are trimmed as well, and a name ending in a dot gives an empty
  // extension and so kUnsupported.
  const std::string extension = AsciiUpper(Trim(name.substr(dot + 1)));
  if (extension == "BMP") return ImageFileType::kBmp;
  if (extension == "GIF") return ImageFileType::kGif;
  if (extension == "JPG" || extension == "JPEG") return ImageFileType::kJpeg;
  if (extension == "ICO") return ImageFileType::kIco;
  if (extension == "EMF") return ImageFileType::kEmf;
  if (extension == "WMF") return ImageFileType::kWmf;
  if (extension == "PNG") return ImageFileType::kPng;
  if (extension == "SVG") return ImageFileType::kSvg;
  if (extension == "WEBP") return ImageFileType::kWebp;
  return ImageFileType::kUnsupported;
}

bool IsExportType(ImageFileType type) {
  return type == ImageFileType::kBmp || type == ImageFileType::kGif ||
         type == ImageFileType::kJpeg || type == ImageFileType::kPng;
}

}  // namespace quelda
