#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "imaging/bitmap.h"
#include "metafile/metafile_commands.h"

namespace quelda::metafile {

// The pixels a metafile may still decode; shared by all the bitmaps of one file.
struct BitmapBudget {
  std::int64_t pixels_left = 0;
};

// The source rectangle of a DIB-coordinate transfer (StretchDIBits and kin), whose y counts from
// the bottom row for bottom-up DIBs, turned into top-down picture rows.
Rect DibSourceToTopDown(std::span<const std::uint8_t> info, const Bitmap& image, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height);

// Decodes a device-independent bitmap whose information block (header, masks, palette) and
// pixel bits are stored apart, as EMF records keep them. Nothing when the DIB cannot be read or
// would exceed the budget; the caller then draws without it.
std::shared_ptr<const Bitmap> DecodeDib(std::span<const std::uint8_t> info,
                                        std::span<const std::uint8_t> bits, BitmapBudget& budget);

// Decodes a DIB whose pixel bits follow its information block directly, as WMF records keep it.
std::shared_ptr<const Bitmap> DecodePackedDib(std::span<const std::uint8_t> dib,
                                              BitmapBudget& budget);

}  // namespace quelda::metafile
