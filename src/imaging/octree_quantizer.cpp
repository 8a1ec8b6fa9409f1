#include "imaging/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "imaging/color_census.h"
#include "imaging/color_runs.h"

namespace quelda {
namespace {

constexpr int kDepth = 8;
constexpr int kBitsPerLevel = 3;
// The level whose nodes OfBitmap counts directly: 2^15 of them fit a small table.
constexpr int kCountingLevel = 5;
constexpr int kCountingShift = (kDepth - kCountingLevel) * kBitsPerLevel;

using Leaf = OctreeQuantizer::Leaf;

// Spreads the 8 bits of a channel three places apart: bit i moves to bit 3i.
constexpr std::array<std::uint32_t, 256> MakeSpreadTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t value = 0; value < 256; ++value)
    for (int bit = 0; bit < 8; ++bit)
      table[value] |= ((value >> bit) & 1u) << (bit * kBitsPerLevel);
  return table;
}
constexpr std::array<std::uint32_t, 256> kSpread = MakeSpreadTable();

std::uint32_t PathOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
}

// Stable least-significant-digit radix sort on the 24-bit path.
void SortByPath(std::vector<Leaf>& leaves) {
  std::vector<Leaf> scratch(leaves.size());
  for (int shift = 0; shift < 24; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (const Leaf& leaf : leaves) ++start[((leaf.path >> shift) & 0xFF) + 1];
    for (std::size_t digit = 1; digit < start.size(); ++digit) start[digit] += start[digit - 1];
    for (const Leaf& leaf : leaves) scratch[start[(leaf.path >> shift) & 0xFF]++] = leaf;
    leaves.swap(scratch);
  }
}

// A node of one level: the run [first, first + size) of the current leaves below it, and the
// squared error that merging them into one leaf would add.
struct Node {
  std::size_t first = 0, size = 0;
  double fold_cost = 0;
};

std::vector<Node> NodesOfLevel(const std::vector<Leaf>& leaves, int level) {
  const int shift = (kDepth - level) * kBitsPerLevel;
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    if (nodes.empty() || (leaves[i].path >> shift) != (leaves[nodes.back().first].path >> shift))
      nodes.push_back({i, 0, 0});
    ++nodes.back().size;
  }
  for (Node& node : nodes) {
    ColorTally merged;
    for (std::size_t i = node.first; i < node.first + node.size; ++i) {
      merged.Absorb(leaves[i].tally);
      node.fold_cost += leaves[i].tally.WeightedMeanSquare();
    }
    node.fold_cost -= merged.WeightedMeanSquare();
  }
  return nodes;
}

// Which nodes of a level to fold so that at most `target` leaves remain, when folding them all
// would leave too few: the cheapest first, each removing all but one of its leaves.
std::vector<bool> CheapestFolds(const std::vector<Node>& nodes, std::size_t leaf_count,
                                std::size_t target) {
  std::vector<std::size_t> order(nodes.size());
  for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return nodes[a].fold_cost < nodes[b].fold_cost;
  });
  std::vector<bool> fold(nodes.size(), false);
  for (std::size_t n : order) {
    if (leaf_count <= target) break;
    fold[n] = true;
    leaf_count -= nodes[n].size - 1;
  }
  return fold;
}

// Replaces the leaves of every marked node by one leaf holding them all. Works in place: the
// output never runs ahead of the input.
void FoldMarked(std::vector<Leaf>& leaves, const std::vector<Node>& nodes,
                const std::vector<bool>& fold) {
  std::size_t out = 0;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const Node& node = nodes[n];
    if (!fold[n]) {
      for (std::size_t i = 0; i < node.size; ++i) leaves[out++] = leaves[node.first + i];
      continue;
    }
    Leaf merged = leaves[node.first];
    for (std::size_t i = 1; i < node.size; ++i) merged.tally.Absorb(leaves[node.first + i].tally);
    leaves[out++] = merged;
  }
  leaves.resize(out);
}

// Pixel counts of the level-5 nodes of a bitmap, indexed by the node's path.
std::vector<Leaf> CountingLevelNodes(const Bitmap& bitmap) {
  std::vector<Leaf> nodes(std::size_t{1} << (kCountingLevel * kBitsPerLevel));
  ForEachColorRun(bitmap, [&](ColorRef color, std::size_t, std::size_t count) {
    nodes[PathOf(RedOf(color), GreenOf(color), BlueOf(color)) >> kCountingShift].tally.Add(color,
                                                                                           count);
  });
  return nodes;
}

}  // namespace

void OctreeQuantizer::Add(ColorRef color, std::uint32_t count) {
  if (count == 0) return;
  Leaf leaf{PathOf(RedOf(color), GreenOf(color), BlueOf(color)), {}};
  leaf.tally.Add(color, count);
  leaves_.push_back(leaf);
}

OctreeQuantizer OctreeQuantizer::OfBitmap(const Bitmap& bitmap, int max_colors) {
  OctreeQuantizer octree;
  std::vector<Leaf> nodes = CountingLevelNodes(bitmap);
  for (std::uint32_t index = 0; index < nodes.size(); ++index) {
    if (nodes[index].tally.pixels == 0) continue;
    nodes[index].path = index << kCountingShift;
    octree.leaves_.push_back(nodes[index]);
  }
  octree.leaf_level_ = kCountingLevel;
  if (octree.leaves_.size() > static_cast<std::size_t>(std::max(max_colors, 1))) return octree;

  // Few nodes at level 5: which deeper nodes fold first matters, so start from every colour.
  octree.leaves_.clear();
  octree.leaf_level_ = kDepth;
  const ColorCensus census(bitmap, SIZE_MAX);
  for (std::size_t id = 0; id < census.Colors().size(); ++id)
    octree.Add(census.Colors()[id], census.Counts()[id]);
  return octree;
}

std::vector<ColorTally> OctreeQuantizer::Leaves() const {
  std::vector<ColorTally> tallies;
  tallies.reserve(leaves_.size());
  for (const Leaf& leaf : leaves_) tallies.push_back(leaf.tally);
  return tallies;
}

std::vector<ColorRef> OctreeQuantizer::Reduce(int max_colors) const {
  const auto target = static_cast<std::size_t>(std::max(max_colors, 1));
  std::vector<Leaf> leaves = leaves_;
  SortByPath(leaves);
  // Folding the leaves' own level only merges leaves of one path, such as a colour added twice.
  for (int level = leaf_level_; level >= 0; --level) {
    if (level < leaf_level_ && leaves.size() <= target) break;
    const std::vector<Node> nodes = NodesOfLevel(leaves, level);
    const bool partial = level < leaf_level_ && nodes.size() <= target;
    FoldMarked(leaves, nodes,
               partial ? CheapestFolds(nodes, leaves.size(), target)
                       : std::vector<bool>(nodes.size(), true));
  }
  std::vector<ColorRef> palette;
  palette.reserve(leaves.size());
  for (const Leaf& leaf : leaves) palette.push_back(leaf.tally.Mean());
  return palette;
}

}  // namespace quelda
