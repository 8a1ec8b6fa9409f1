#pragma once

#include <string>

#include "codecs/picture_file.h"

namespace quelda {

// Reads a picture file of any type the program imports, decided by its extension: BMP, GIF,
// JPEG and ICO with the program's own decoders, WMF and EMF drawn with the desktop's fonts.
// Every picture comes out 24-bit at the file's own size; another extension reads nothing.
PictureReadResult ReadPictureFile(const std::string& path);

}  // namespace quelda
