/*
 * Returns, for an RGB colour, the index of the palette entry at the least squared distance. Only
 * the first kMaxEntries entries of the palette are used. Answers are kept in a direct-mapped cache
 * keyed by the 24-bit colour. A miss searches a grid of cubes whose levels grow finer. Each cell
 * is filled on its first use with the entries that can still win somewhere in it, pruned from its
 * parent cell's list. All cell lists share the one candidates_ vector.
 */
#include "document/nearest_color_finder.h"

#include <algorithm>
#include <limits>

namespace quelda {
namespace {

// Keys are masked to 24 bits, so no real colour ever equals this marker.
constexpr std::uint32_t kEmptyCacheKey = 0xFF000000u;

int Squared(int value) { return value * value; }

// Squared distances from a value to the nearest and the farthest value of [low, high].
int NearGap(int value, int low, int high) {
  // The gap is zero when the value lies inside [low, high].
  return Squared(std::max({0, low - value, value - high}));
}
int FarGap(int value, int low, int high) { return Squared(std::max(value - low, high - value)); }

}  // namespace

NearestColorFinder::NearestColorFinder(std::span<const ColorRef> palette)
    : cache_keys_(std::size_t{1} << kCacheBits, kEmptyCacheKey),
      cache_answers_(std::size_t{1} << kCacheBits, 0) {
  // Each candidate keeps its palette position in index, so the lists ascend by index.
  const std::size_t count = std::min(palette.size(), kMaxEntries);
  for (std::size_t i = 0; i < count; ++i)
    palette_.push_back(
        {RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i]), static_cast<std::uint8_t>(i)});
  // A level with b bits per channel has 2^(3b) cells; with 4 bits that is 4096.
  for (int level = 0; level < kLevels; ++level)
    cells_[static_cast<std::size_t>(level)].resize(std::size_t{1}
                                                   << (3 * (kFirstLevelBits + level)));
}

std::uint8_t NearestColorFinder::Nearest(ColorRef color) {
  // With no entries there is nothing to search, so the answer is 0.
  if (palette_.empty()) return 0;
  const auto key = static_cast<std::uint32_t>(color) & 0xFFFFFFu;
  // The top kCacheBits bits of the 32-bit product pick the cache line. A colliding colour simply
  // evicts the one stored there.
  const std::size_t line = (key * 0x9E3779B1u) >> (32 - kCacheBits);
  if (cache_keys_[line] != key) {
    cache_keys_[line] = key;
    cache_answers_[line] = Search(RedOf(color), GreenOf(color), BlueOf(color));
  }
  return cache_answers_[line];
}

std::uint8_t NearestColorFinder::Search(int red, int green, int blue) {
  // Only the finest level is searched. ListOf fills any coarser cells it needs on the way.
  const CellList& list = ListOf(kLevels - 1, red, green, blue);
  const Candidate* candidate = candidates_.data() + list.start;
  const Candidate* const end = candidate + list.size;
  // The list is never empty for a non-empty palette. The entry that sets reach has a near gap no
  // larger than its far gap, so it always passes the filter.
  std::uint8_t best = candidate->index;
  int best_distance = std::numeric_limits<int>::max();
  for (; candidate != end; ++candidate) {
    const int distance = Squared(candidate->red - red) + Squared(candidate->green - green) +
                         Squared(candidate->blue - blue);
    if (distance < best_distance) {  // candidates ascend, so a tie keeps the lower index
      best_distance = distance;
      best = candidate->index;
    }
  }
  return best;
}

const NearestColorFinder::CellList& NearestColorFinder::ListOf(int level, int red, int green,
                                                               int blue) {
  const int bits = kFirstLevelBits + level;
  const int shift = 8 - bits;
  // The top bits of each channel are packed as red, then green, then blue. With 4 bits, (200, 100,
  // 50) gives 12 << 8 | 6 << 4 | 3 = 3171.
  const std::size_t cell = (static_cast<std::size_t>(red >> shift) << (2 * bits)) |
                           (static_cast<std::size_t>(green >> shift) << bits) |
                           static_cast<std::size_t>(blue >> shift);
  CellList& list = cells_[static_cast<std::size_t>(level)][cell];
  // A negative start marks a cell that has not been filled yet.
  if (list.start < 0) FillCell(level, red, green, blue, list);
  return list;
}

void NearestColorFinder::FillCell(int level, int red, int green, int blue, CellList& list) {
  // Copy the parent's list: filling this cell may grow candidates_ and move it.
  std::vector<Candidate> parent;
  if (level == 0) {
    parent = palette_;
  } else {
    // Looking up the same colour one level up gives the coarser cell that contains this one.
    const CellList& above = ListOf(level - 1, red, green, blue);
    parent.assign(candidates_.begin() + above.start,
                  candidates_.begin() + above.start + above.size);
  }
  const int shift = 8 - (kFirstLevelBits + level);
  // With shift 4 and red 200, the cell spans red 192 to 207.
  const int red_low = (red >> shift) << shift, red_high = red_low + (1 << shift) - 1;
  const int green_low = (green >> shift) << shift, green_high = green_low + (1 << shift) - 1;
  const int blue_low = (blue >> shift) << shift, blue_high = blue_low + (1 << shift) - 1;
  // Every colour of the cell lies within `reach` of some entry (that entry's farthest corner), so
  // an entry whose nearest point of the cell is farther than that can never win.
  int reach = std::numeric_limits<int>::max();
  for (const Candidate& entry : parent)
    reach = std::min(reach, FarGap(entry.red, red_low, red_high) +
                                FarGap(entry.green, green_low, green_high) +
                                FarGap(entry.blue, blue_low, blue_high));
  list.start = static_cast<std::int32_t>(candidates_.size());
  // The test uses <= so that entries tied at the reach stay in the list. Parent order is kept, so
  // indices still ascend.
  for (const Candidate& entry : parent)
    if (NearGap(entry.red, red_low, red_high) + NearGap(entry.green, green_low, green_high) +
            NearGap(entry.blue, blue_low, blue_high) <=
        reach)
      candidates_.push_back(entry);
  list.size = static_cast<std::int32_t>(candidates_.size()) - list.start;
}

}  // namespace quelda
