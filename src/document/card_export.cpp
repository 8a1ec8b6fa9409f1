#include "document/card_export.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "document/bmp_codec.h"
#include "document/card_renderer.h"
#include "document/file_io.h"
#include "document/gif_encoder.h"
#include "document/jpeg_codec.h"
#include "document/user_info.h"

namespace quelda {

ImageFileType ImageFileTypeOf(std::string_view path) {
  path = Trim(path);
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return ImageFileType::kUnsupported;
  std::string extension(Trim(name.substr(dot + 1)));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (extension == "BMP") return ImageFileType::kBmp;
  if (extension == "GIF") return ImageFileType::kGif;
  if (extension == "JPG" || extension == "JPEG") return ImageFileType::kJpeg;
  if (extension == "ICO") return ImageFileType::kIco;
  if (extension == "EMF") return ImageFileType::kEmf;
  if (extension == "WMF") return ImageFileType::kWmf;
  return ImageFileType::kUnsupported;
}

bool IsExportType(ImageFileType type) {
  return type == ImageFileType::kBmp || type == ImageFileType::kGif || type == ImageFileType::kJpeg;
}

std::optional<std::vector<std::uint8_t>> EncodeExport(const Bitmap& card, ImageFileType type) {
  switch (type) {
    case ImageFileType::kBmp: return EncodeBmp(card);
    case ImageFileType::kGif: return EncodeGif(card);
    case ImageFileType::kJpeg: return EncodeJpeg(card);
    default: return std::nullopt;
  }
}

bool RenderCardToFile(TUserInfo& info, const std::string& path) {
  const ImageFileType type = ImageFileTypeOf(path);
  if (!IsExportType(type)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = EncodeExport(RenderCardImage(info), type);
  return bytes && !bytes->empty() && WriteFileReplacing(path, *bytes);
}

}  // namespace quelda
