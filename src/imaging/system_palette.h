#pragma once

#include <array>

#include "imaging/bitmap.h"

namespace quelda {

// The 20 static colours of the desktop's default 256-colour palette. Every reduced card image
// keeps them, the first ten at palette positions 0-9 and the last ten at 246-255, so that the
// frame, the code rows and plain black, white and primary colours survive reduction unchanged.
inline constexpr std::array<ColorRef, 20> kSystemColors = {
    MakeColorRef(0, 0, 0),       MakeColorRef(128, 0, 0),     MakeColorRef(0, 128, 0),
    MakeColorRef(128, 128, 0),   MakeColorRef(0, 0, 128),     MakeColorRef(128, 0, 128),
    MakeColorRef(0, 128, 128),   MakeColorRef(192, 192, 192), MakeColorRef(192, 220, 192),
    MakeColorRef(166, 202, 240), MakeColorRef(255, 251, 240), MakeColorRef(160, 160, 164),
    MakeColorRef(128, 128, 128), MakeColorRef(255, 0, 0),     MakeColorRef(0, 255, 0),
    MakeColorRef(255, 255, 0),   MakeColorRef(0, 0, 255),     MakeColorRef(255, 0, 255),
    MakeColorRef(0, 255, 255),   MakeColorRef(255, 255, 255)};

// Positions of the two halves in a reduced palette, and the room left for the image's own colours.
inline constexpr int kLowSystemColorCount = 10;
inline constexpr int kHighSystemColorStart = 246;
inline constexpr int kImageColorCount = kHighSystemColorStart - kLowSystemColorCount;  // 236

}  // namespace quelda
