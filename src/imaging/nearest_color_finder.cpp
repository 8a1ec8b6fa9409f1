#include "imaging/nearest_color_finder.h"

#include <algorithm>
#include <limits>

namespace quelda {
namespace {

constexpr std::uint32_t kEmptyCacheKey = 0xFF000000u;
constexpr int kIndexBits = 8;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Room for the candidate lists of a typical photograph, so that they are seldom moved.
constexpr std::size_t kInitialCandidates = std::size_t{1} << 16;

int Squared(int value) { return value * value; }

// Squared distances from a value to the nearest and the farthest value of [low, high].
int NearGap(int value, int low, int high) {
  return Squared(std::max({0, low - value, value - high}));
}
int FarGap(int value, int low, int high) { return Squared(std::max(value - low, high - value)); }

}  // namespace

NearestColorFinder::NearestColorFinder(std::span<const ColorRef> palette)
    : cache_keys_(std::size_t{1} << kCacheBits, kEmptyCacheKey),
      cache_answers_(std::size_t{1} << kCacheBits, 0) {
  const std::size_t count = std::min(palette.size(), kMaxEntries);
  for (std::size_t i = 0; i < count; ++i)
    palette_.push_back(
        {RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i]), static_cast<std::uint8_t>(i)});
  for (int level = 0; level < kLevels; ++level)
    cells_[static_cast<std::size_t>(level)].resize(std::size_t{1}
                                                   << (3 * (kFirstLevelBits + level)));
  candidates_.reserve(kInitialCandidates);
}

std::uint8_t NearestColorFinder::Nearest(ColorRef color) {
  if (palette_.empty()) return 0;
  const auto key = static_cast<std::uint32_t>(color) & 0xFFFFFFu;
  const std::size_t line = (key * 0x9E3779B1u) >> (32 - kCacheBits);
  if (cache_keys_[line] != key) {
    cache_keys_[line] = key;
    cache_answers_[line] = Search(RedOf(color), GreenOf(color), BlueOf(color));
  }
  return cache_answers_[line];
}

std::uint8_t NearestColorFinder::Search(int red, int green, int blue) {
  const CellList& list = ListOf(kLevels - 1, red, green, blue);
  const Candidate* candidate = candidates_.data() + list.start;
  const Candidate* const end = candidate + list.size;
  // The distance and the index packed into one key, so that the smallest key is the nearest
  // entry with the lowest index on a tie, found without a branch per candidate.
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  for (; candidate != end; ++candidate) {
    const int distance = Squared(candidate->red - red) + Squared(candidate->green - green) +
                         Squared(candidate->blue - blue);
    best = std::min(best, (static_cast<std::uint32_t>(distance) << kIndexBits) | candidate->index);
  }
  return static_cast<std::uint8_t>(best & kIndexMask);
}

const NearestColorFinder::CellList& NearestColorFinder::ListOf(int level, int red, int green,
                                                               int blue) {
  const int bits = kFirstLevelBits + level;
  const int shift = 8 - bits;
  const std::size_t cell = (static_cast<std::size_t>(red >> shift) << (2 * bits)) |
                           (static_cast<std::size_t>(green >> shift) << bits) |
                           static_cast<std::size_t>(blue >> shift);
  CellList& list = cells_[static_cast<std::size_t>(level)][cell];
  if (list.start < 0) FillCell(level, red, green, blue, list);
  return list;
}

void NearestColorFinder::FillCell(int level, int red, int green, int blue, CellList& list) {
  // The parent's candidates, by position: filling this cell may grow candidates_ and move it.
  const std::vector<Candidate>& parent_store = level == 0 ? palette_ : candidates_;
  std::size_t parent_first = 0, parent_end = palette_.size();
  if (level > 0) {
    const CellList& above = ListOf(level - 1, red, green, blue);
    parent_first = static_cast<std::size_t>(above.start);
    parent_end = parent_first + static_cast<std::size_t>(above.size);
  }
  const int shift = 8 - (kFirstLevelBits + level);
  const int red_low = (red >> shift) << shift, red_high = red_low + (1 << shift) - 1;
  const int green_low = (green >> shift) << shift, green_high = green_low + (1 << shift) - 1;
  const int blue_low = (blue >> shift) << shift, blue_high = blue_low + (1 << shift) - 1;
  // Every colour of the cell lies within `reach` of some entry (that entry's farthest corner), so
  // an entry whose nearest point of the cell is farther than that can never win.
  int reach = std::numeric_limits<int>::max();
  for (std::size_t i = parent_first; i < parent_end; ++i) {
    const Candidate& entry = parent_store[i];
    reach = std::min(reach, FarGap(entry.red, red_low, red_high) +
                                FarGap(entry.green, green_low, green_high) +
                                FarGap(entry.blue, blue_low, blue_high));
  }
  list.start = static_cast<std::int32_t>(candidates_.size());
  for (std::size_t i = parent_first; i < parent_end; ++i) {
    const Candidate entry = parent_store[i];
    if (NearGap(entry.red, red_low, red_high) + NearGap(entry.green, green_low, green_high) +
            NearGap(entry.blue, blue_low, blue_high) <=
        reach)
      candidates_.push_back(entry);
  }
  list.size = static_cast<std::int32_t>(candidates_.size()) - list.start;
}

}  // namespace quelda
