#include "metafile/metafile_parser.h"

#include <cmath>

#include "metafile/metafile_formats.h"

namespace quelda {

namespace metafile {

int PixelsAt96Dpi(std::int64_t length, double per_inch) {
  if (length <= 0 || per_inch <= 0) return 0;
  const double pixels = std::round(static_cast<double>(length) * 96.0 / per_inch);
  // Anything past the limit is refused by the callers; keep it from overflowing an int first.
  if (pixels > kMaxMetafilePictureSide) return kMaxMetafilePictureSide + 1;
  return static_cast<int>(pixels);
}

}  // namespace metafile

MetafileParseResult ParseMetafile(std::span<const std::uint8_t> file) {
  if (metafile::LooksLikeEmf(file)) return metafile::ParseEmf(file);
  if (metafile::LooksLikeWmf(file)) return metafile::ParseWmf(file);
  return {std::nullopt, "the file is neither an enhanced nor an old-style metafile"};
}

}  // namespace quelda
