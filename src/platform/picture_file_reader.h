#pragma once

#include <string>

#include "codecs/picture_file.h"

namespace quelda {

// Reads a picture file of any type the program imports, decided by its extension: BMP, GIF,
// JPEG, ICO and PNG with the program's own decoders, WMF and EMF drawn with the desktop's fonts,
// SVG drawn at the size it declares, WebP through Qt's image format plugin when it is installed.
// Every picture comes out 24-bit at the file's own size, with transparent parts laid over the
// backdrop colour; another extension reads nothing.
PictureReadResult ReadPictureFile(const std::string& path,
                                  ColorRef backdrop = MakeColorRef(255, 255, 255));

// Whether this machine's Qt reads WebP pictures (the image format plugins are installed).
bool CanReadWebp();

}  // namespace quelda
