#include "platform/picture_file_reader.h"

#include <vector>

#include "platform/file_io.h"
#include "metafile/qt/metafile_picture.h"

namespace quelda {

PictureReadResult ReadPictureFile(const std::string& path) {
  const ImageFileType type = ImageFileTypeOf(path);
  if (type == ImageFileType::kUnsupported) return {std::nullopt, "not a picture type"};
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {std::nullopt, "the file cannot be read"};
  if (type != ImageFileType::kEmf && type != ImageFileType::kWmf)
    return DecodeRasterPicture(bytes, type);
  std::string error;
  std::optional<Bitmap> drawn = RenderMetafile(bytes, &error);
  return {std::move(drawn), error};
}

}  // namespace quelda
