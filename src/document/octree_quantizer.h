#pragma once

#include <cstdint>
#include <vector>

#include "document/bitmap.h"

namespace quelda {

// Octree colour quantisation with 8 bits per channel. Each colour added is a leaf 8 levels down
// the tree (one bit of red, green and blue per level); the tree is then folded from the deepest
// level up, a node's leaves merging into it, least-used nodes first, until few enough leaves
// remain. Each remaining leaf stands for the pixel-weighted mean of the colours folded into it.
//
// The tree is not built node by node: with the colours sorted by their path from the root (red,
// green and blue bits interleaved), the nodes of a level are runs of colours sharing a path
// prefix, so each level is one pass over a sorted list.
class OctreeQuantizer {
 public:
  // Adds `count` pixels of one colour; adding a colour twice adds the counts.
  void Add(ColorRef color, std::uint32_t count);

  // Folds the tree down to at most `max_colors` leaves (at least 1) and returns their colours in
  // tree order. May return fewer: folding a node removes up to seven leaves at once. Call once.
  std::vector<ColorRef> Reduce(int max_colors) { return ReduceFrom(kDepth, max_colors); }

  // The same palette as adding every pixel of the bitmap and reducing, found faster: when the
  // pixels fall into more than max_colors nodes of level 5, the three levels below it are folded
  // whole whatever their order, so the leaves can be counted at level 5 straight away.
  static std::vector<ColorRef> PaletteOf(const Bitmap& bitmap, int max_colors);

  struct Leaf {
    std::uint32_t path = 0;  // interleaved colour bits, most significant level first
    std::uint64_t red = 0, green = 0, blue = 0, pixels = 0;
  };

 private:
  static constexpr int kDepth = 8;

  // Folds, starting with the level the leaves are at, up to the root.
  std::vector<ColorRef> ReduceFrom(int leaf_level, int max_colors);

  std::vector<Leaf> leaves_;
};

}  // namespace quelda
