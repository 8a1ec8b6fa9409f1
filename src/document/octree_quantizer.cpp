#include "document/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "document/color_census.h"

namespace quelda {
namespace {

constexpr int kDepth = 8;
constexpr int kBitsPerLevel = 3;
// The level whose nodes PaletteOf counts directly: 2^15 of them fit a small table.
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

std::uint32_t PathOf(ColorRef color) {
  return (kSpread[RedOf(color)] << 2) | (kSpread[GreenOf(color)] << 1) | kSpread[BlueOf(color)];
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

void Absorb(Leaf& into, const Leaf& from) {
  into.red += from.red;
  into.green += from.green;
  into.blue += from.blue;
  into.pixels += from.pixels;
}

// A node of one level: the run [first, first + size) of the current leaves below it.
struct Node {
  std::size_t first = 0, size = 0;
  std::uint64_t pixels = 0;
};

std::vector<Node> NodesOfLevel(const std::vector<Leaf>& leaves, int level) {
  const int shift = (kDepth - level) * kBitsPerLevel;
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    if (nodes.empty() || (leaves[i].path >> shift) != (leaves[nodes.back().first].path >> shift))
      nodes.push_back({i, 0, 0});
    ++nodes.back().size;
    nodes.back().pixels += leaves[i].pixels;
  }
  return nodes;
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
    for (std::size_t i = 1; i < node.size; ++i) Absorb(merged, leaves[node.first + i]);
    leaves[out++] = merged;
  }
  leaves.resize(out);
}

std::uint8_t MeanOf(std::uint64_t sum, std::uint64_t count) {
  return static_cast<std::uint8_t>((sum + count / 2) / count);
}

}  // namespace

void OctreeQuantizer::Add(ColorRef color, std::uint32_t count) {
  if (count == 0) return;
  leaves_.push_back({PathOf(color), std::uint64_t{RedOf(color)} * count,
                     std::uint64_t{GreenOf(color)} * count, std::uint64_t{BlueOf(color)} * count,
                     count});
}

std::vector<ColorRef> OctreeQuantizer::PaletteOf(const Bitmap& bitmap, int max_colors) {
  std::vector<Leaf> nodes(std::size_t{1} << (kCountingLevel * kBitsPerLevel));
  const std::uint8_t* rgb = bitmap.Data().data();
  const std::uint8_t* const end = rgb + bitmap.Data().size();
  while (rgb != end) {
    // Count a run of one colour at once: cards are mostly flat areas.
    const std::uint8_t* run_end = rgb + 3;
    while (run_end != end && run_end[0] == rgb[0] && run_end[1] == rgb[1] && run_end[2] == rgb[2])
      run_end += 3;
    const auto run = static_cast<std::uint64_t>(run_end - rgb) / 3;
    const std::uint32_t path = (kSpread[rgb[0]] << 2) | (kSpread[rgb[1]] << 1) | kSpread[rgb[2]];
    Leaf& node = nodes[path >> kCountingShift];
    node.red += rgb[0] * run;
    node.green += rgb[1] * run;
    node.blue += rgb[2] * run;
    node.pixels += run;
    rgb = run_end;
  }
  OctreeQuantizer octree;
  for (std::uint32_t index = 0; index < nodes.size(); ++index) {
    if (nodes[index].pixels == 0) continue;
    nodes[index].path = index << kCountingShift;
    octree.leaves_.push_back(nodes[index]);
  }
  if (octree.leaves_.size() > static_cast<std::size_t>(std::max(max_colors, 1)))
    return octree.ReduceFrom(kCountingLevel, max_colors);

  // Few nodes at level 5: which deeper nodes fold first matters, so start from every colour.
  octree.leaves_.clear();
  const ColorCensus census(bitmap, SIZE_MAX);
  for (std::size_t id = 0; id < census.Colors().size(); ++id)
    octree.Add(census.Colors()[id], census.Counts()[id]);
  return octree.Reduce(max_colors);
}

std::vector<ColorRef> OctreeQuantizer::ReduceFrom(int leaf_level, int max_colors) {
  const auto target = static_cast<std::size_t>(std::max(max_colors, 1));
  SortByPath(leaves_);
  // Folding the leaves' own level only merges leaves of one path, such as a colour added twice.
  for (int level = leaf_level; level >= 0; --level) {
    if (level < leaf_level && leaves_.size() <= target) break;
    const std::vector<Node> nodes = NodesOfLevel(leaves_, level);
    std::vector<bool> fold(nodes.size(), true);
    if (level < leaf_level && nodes.size() <= target) {
      // Folding the whole level would leave fewer leaves than needed: fold the least-used nodes
      // only, each removing all but one of its leaves, until the count fits.
      std::vector<std::size_t> order(nodes.size());
      for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return nodes[a].pixels < nodes[b].pixels;
      });
      std::fill(fold.begin(), fold.end(), false);
      std::size_t leaf_count = leaves_.size();
      for (std::size_t n : order) {
        if (leaf_count <= target) break;
        fold[n] = true;
        leaf_count -= nodes[n].size - 1;
      }
    }
    FoldMarked(leaves_, nodes, fold);
  }
  std::vector<ColorRef> palette;
  palette.reserve(leaves_.size());
  for (const Leaf& leaf : leaves_)
    palette.push_back(MakeColorRef(MeanOf(leaf.red, leaf.pixels), MeanOf(leaf.green, leaf.pixels),
                                   MeanOf(leaf.blue, leaf.pixels)));
  return palette;
}

}  // namespace quelda
