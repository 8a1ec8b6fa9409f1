#pragma once

#include <span>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/color_tally.h"

namespace quelda {

// Variance-minimising colour quantisation by box cuts (Wu's method): the colour cube, as a
// histogram of 32 steps per channel, starts as one box; the box with the largest squared error is
// cut in two along the channel and at the step that lowers the error the most, until there are
// `max_colors` boxes or no box can be cut. Each box stands for the pixel-weighted mean of what it
// holds. Cumulative moment tables make the error of any box a few table look-ups, so the whole
// palette costs little more than the histogram.
//
// The groups (such as the nodes of an octree level, or single colours) enter the histogram at
// their mean colour. Returns the boxes' colours, at most max_colors (at least 1) and fewer when the
// groups fall into fewer histogram cells; none for no pixels.
std::vector<ColorRef> BoxCutPalette(std::span<const ColorTally> groups, int max_colors);

}  // namespace quelda
