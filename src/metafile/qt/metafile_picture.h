#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imaging/bitmap.h"
#include "metafile/metafile_parser.h"

namespace quelda {

// Reads a WMF or EMF file and draws it into a picture of the metafile's own size (pixels at 96
// per inch), white where the metafile draws nothing, as a new picture starts out white. A
// metafile without a size gives an empty picture. Nothing, with `error` set when given, for a
// file that is not a metafile or whose headers are damaged; records after a damaged one are
// left out (see Metafile).
std::optional<Bitmap> RenderMetafile(std::span<const std::uint8_t> file, std::string* error);

// Draws a metafile already read, its frame stretched over a white picture of the given size.
Bitmap RenderMetafileAt(const Metafile& metafile, int width, int height);

}  // namespace quelda
