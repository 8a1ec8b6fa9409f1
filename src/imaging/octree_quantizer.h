#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/color_tally.h"

namespace quelda {

// Octree colour quantisation with 8 bits per channel. Each colour added is a leaf 8 levels down
// the tree (one bit of red, green and blue per level); the tree is then folded from the deepest
// level up, a node's leaves merging into it, until few enough leaves remain. On the level where
// folding every node would leave too few, the nodes fold in order of the error their folding adds
// (each leaf's pixels times its squared distance to the merged mean), cheapest first. Each
// remaining leaf stands for the pixel-weighted mean of the colours folded into it.
//
// The tree is not built node by node: with the colours sorted by their path from the root (red,
// green and blue bits interleaved), the nodes of a level are runs of colours sharing a path
// prefix, so each level is one pass over a sorted list.
class OctreeQuantizer {
 public:
  // Adds `count` pixels of one colour; adding a colour twice adds the counts.
  void Add(ColorRef color, std::uint32_t count);

  // Folds a copy of the tree down to at most `max_colors` leaves (at least 1) and returns their
  // colours in tree order. May return fewer: folding a node removes up to seven leaves at once.
  std::vector<ColorRef> Reduce(int max_colors) const;

  // A tree of the bitmap's pixels that reduces to `max_colors` leaves exactly as one built from
  // every pixel would, built faster: when the pixels fall into more than max_colors nodes of
  // level 5, the three levels below it are folded whole whatever their order, so the tree can
  // start with its leaves at level 5.
  static OctreeQuantizer OfBitmap(const Bitmap& bitmap, int max_colors);
  static std::vector<ColorRef> PaletteOf(const Bitmap& bitmap, int max_colors) {
    return OfBitmap(bitmap, max_colors).Reduce(max_colors);
  }

  // The leaves before any folding: the colours added, or the level-5 nodes of OfBitmap.
  std::vector<ColorTally> Leaves() const;

  struct Leaf {
    std::uint32_t path = 0;  // interleaved colour bits, most significant level first
    ColorTally tally;
  };

 private:
  static constexpr int kDepth = 8;

  std::vector<Leaf> leaves_;
  int leaf_level_ = kDepth;
};

}  // namespace quelda
