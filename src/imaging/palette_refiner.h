#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/color_tally.h"

namespace quelda {

// Improves a palette for an image by rounds of k-means (Lloyd's method) over groups of the
// image's colours, such as the leaves of an octree: each group goes to the entry nearest its mean
// colour, and each movable entry moves to the pixel-weighted mean of its groups. The fixed entries
// take part in the choice, so colours a fixed entry already serves stop pulling the others. An
// entry no group chose moves to the group that is served worst, so no slot is wasted. Works on
// groups rather than pixels, which keeps a round to a few thousand nearest-colour searches.
//
// Entries [first_movable, end_movable) may move; the others stay exactly as they are. Runs at most
// `max_rounds` rounds and stops early when a round moves no entry or lowers the groups' squared
// error by less than 3%: from a good start (such as box cuts) two or three rounds gain nearly all
// there is to gain, and each round costs a nearest-colour search per group.
void RefinePalette(std::vector<ColorRef>& palette, std::size_t first_movable,
                   std::size_t end_movable, std::span<const ColorTally> groups, int max_rounds);

}  // namespace quelda
