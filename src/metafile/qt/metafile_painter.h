#pragma once

#include <QImage>

#include "metafile/metafile_parser.h"

namespace quelda {

// Nesting of saved device-context states the player keeps; saves past it are ignored, so that
// a file cannot make the player's memory grow without bound.
constexpr std::size_t kMaxMetafileSavedStates = 1024;

// Plays a metafile's commands onto `image`, its frame stretched over the whole image. Pixels no
// command touches keep what the image held.
void PaintMetafile(const Metafile& metafile, QImage& image);

}  // namespace quelda
