#pragma once

#include <cstdint>
#include <span>

#include "metafile/metafile_parser.h"

// The two readers behind ParseMetafile. Each checks its own header and is called only for
// files that start like its format.
namespace quelda::metafile {

bool LooksLikeEmf(std::span<const std::uint8_t> file);
bool LooksLikeWmf(std::span<const std::uint8_t> file);

MetafileParseResult ParseEmf(std::span<const std::uint8_t> file);
MetafileParseResult ParseWmf(std::span<const std::uint8_t> file);

// The picture side in pixels at 96 per inch of a length in units of which `per_inch` make an inch;
// 0 for an empty or inverted length.
int PixelsAt96Dpi(std::int64_t length, double per_inch);

}  // namespace quelda::metafile
