#include "imaging/nearest_color_finder.h"

#include <algorithm>
#include <limits>

namespace quelda {
namespace {

constexpr int kIndexBits = 8;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Room for the candidate lists of a typical photograph, so that they are seldom moved.
constexpr std::size_t kInitialListBytes = std::size_t{1} << 16;

int Squared(int value) { return value * value; }

// Squared distances from a value to the nearest and the farthest value of [low, high].
int NearGap(int value, int low, int high) {
  return Squared(std::max({0, low - value, value - high}));
}
int FarGap(int value, int low, int high) { return Squared(std::max(value - low, high - value)); }

}  // namespace

void NearestColorFinder::SetPalette(std::span<const ColorRef> palette) {
  if (cells_[0].empty()) {
    for (int level = 0; level < kLevels; ++level)
      cells_[static_cast<std::size_t>(level)].resize(std::size_t{1}
                                                     << (3 * (kFirstLevelBits + level)));
    lists_.reserve(kInitialListBytes);
  }
  // Every cell now belongs to an older palette; on the rare wrap-around, forget them for real.
  if (++palette_serial_ == 0) {
    for (auto& level : cells_) std::fill(level.begin(), level.end(), CellList{});
    palette_serial_ = 1;
  }
  const std::size_t count = std::min(palette.size(), kMaxEntries);
  entries_.clear();
  lists_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    entries_.push_back(
        {RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i]), static_cast<std::uint8_t>(i)});
    lists_.push_back(static_cast<std::uint8_t>(i));
  }
}

std::uint8_t NearestColorFinder::Nearest(ColorRef color) {
  if (entries_.empty()) return 0;
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  const CellList list = CandidatesOf(kLevels - 1, red, green, blue);
  const std::uint8_t* candidate = lists_.data() + list.start;
  const std::uint8_t* const end = candidate + list.size;
  // The distance and the index packed into one key, so that the smallest key is the nearest
  // entry with the lowest index on a tie, found without a branch per candidate.
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  for (; candidate != end; ++candidate) {
    const Entry& entry = entries_[*candidate];
    const int distance =
        Squared(entry.red - red) + Squared(entry.green - green) + Squared(entry.blue - blue);
    best = std::min(best, (static_cast<std::uint32_t>(distance) << kIndexBits) | entry.index);
  }
  return static_cast<std::uint8_t>(best & kIndexMask);
}

NearestColorFinder::CellList NearestColorFinder::CandidatesOf(int level, int red, int green,
                                                              int blue) {
  if (level < 0) return {0, static_cast<std::uint16_t>(entries_.size()), palette_serial_};
  const int bits = kFirstLevelBits + level;
  const int shift = 8 - bits;
  const std::size_t index = (static_cast<std::size_t>(red >> shift) << (2 * bits)) |
                            (static_cast<std::size_t>(green >> shift) << bits) |
                            static_cast<std::size_t>(blue >> shift);
  CellList& cell = cells_[static_cast<std::size_t>(level)][index];
  if (cell.palette_serial != palette_serial_) {
    cell = {0, kAskedOnce, palette_serial_};
    return CandidatesOf(level - 1, red, green, blue);
  }
  if (cell.size == kAskedOnce)
    cell = MakeList(level, red, green, blue, CandidatesOf(level - 1, red, green, blue));
  return cell;
}

NearestColorFinder::CellList NearestColorFinder::MakeList(int level, int red, int green, int blue,
                                                          CellList parent) {
  const int shift = 8 - (kFirstLevelBits + level);
  const int red_low = (red >> shift) << shift, red_high = red_low + (1 << shift) - 1;
  const int green_low = (green >> shift) << shift, green_high = green_low + (1 << shift) - 1;
  const int blue_low = (blue >> shift) << shift, blue_high = blue_low + (1 << shift) - 1;
  const std::uint32_t parent_end = parent.start + parent.size;
  // Every colour of the cell lies within `reach` of some entry (that entry's farthest corner), so
  // an entry whose nearest point of the cell is farther than that can never win.
  int reach = std::numeric_limits<int>::max();
  for (std::uint32_t i = parent.start; i < parent_end; ++i) {
    const Entry& entry = entries_[lists_[i]];
    reach = std::min(reach, FarGap(entry.red, red_low, red_high) +
                                FarGap(entry.green, green_low, green_high) +
                                FarGap(entry.blue, blue_low, blue_high));
  }
  const auto start = static_cast<std::uint32_t>(lists_.size());
  for (std::uint32_t i = parent.start; i < parent_end; ++i) {
    const Entry& entry = entries_[lists_[i]];
    if (NearGap(entry.red, red_low, red_high) + NearGap(entry.green, green_low, green_high) +
            NearGap(entry.blue, blue_low, blue_high) <=
        reach)
      lists_.push_back(entry.index);
  }
  return {start, static_cast<std::uint16_t>(lists_.size() - start), palette_serial_};
}

}  // namespace quelda
