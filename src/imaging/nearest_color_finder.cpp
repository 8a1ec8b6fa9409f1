#include "imaging/nearest_color_finder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quelda {
namespace {

constexpr int kIndexBits = 8;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Room for the candidate lists of a typical photograph, so that they are seldom moved.
constexpr std::size_t kInitialListBytes = std::size_t{1} << 16;

int Squared(int value) { return value * value; }

std::size_t CellIndex(int bits, int red, int green, int blue) {
  const int shift = 8 - bits;
  return (static_cast<std::size_t>(red >> shift) << (2 * bits)) |
         (static_cast<std::size_t>(green >> shift) << bits) |
         static_cast<std::size_t>(blue >> shift);
}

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
    entries_.push_back({RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i])});
    lists_.push_back(static_cast<std::uint8_t>(i));
  }
}

std::uint8_t NearestColorFinder::Nearest(ColorRef color) {
  if (entries_.empty()) return 0;
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  // Most colours fall into a cell that already has its list.
  constexpr int kLast = kLevels - 1;
  const CellList& cell = cells_[kLast][CellIndex(kFirstLevelBits + kLast, red, green, blue)];
  const CellList list = cell.palette_serial == palette_serial_ && cell.size != kAskedOnce
                            ? cell
                            : CandidatesOf(kLast, red, green, blue);
  const std::uint8_t* candidate = lists_.data() + list.start;
  const std::uint8_t* const end = candidate + list.size;
  // The distance and the index packed into one key, so that the smallest key is the nearest
  // entry with the lowest index on a tie, found without a branch per candidate.
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  for (; candidate != end; ++candidate) {
    const Entry& entry = entries_[*candidate];
    const int distance =
        Squared(entry.red - red) + Squared(entry.green - green) + Squared(entry.blue - blue);
    best = std::min(best, (static_cast<std::uint32_t>(distance) << kIndexBits) | *candidate);
  }
  return static_cast<std::uint8_t>(best & kIndexMask);
}

NearestColorFinder::CellList NearestColorFinder::CandidatesOf(int level, int red, int green,
                                                              int blue) {
  if (level < 0) return {0, static_cast<std::uint16_t>(entries_.size()), palette_serial_};
  CellList& cell =
      cells_[static_cast<std::size_t>(level)][CellIndex(kFirstLevelBits + level, red, green, blue)];
  if (cell.palette_serial != palette_serial_) {
    cell = {0, kAskedOnce, palette_serial_};
    if (level == kLevels - 1) return CandidatesOf(level - 1, red, green, blue);
  }
  if (cell.size == kAskedOnce)
    cell = MakeList(level, red, green, blue, CandidatesOf(level - 1, red, green, blue));
  return cell;
}

NearestColorFinder::CellList NearestColorFinder::MakeList(int level, int red, int green, int blue,
                                                          CellList parent) {
  const int shift = 8 - (kFirstLevelBits + level);
  const int width_less_one = (1 << shift) - 1;
  // Twice the cell's centre on each channel, so that distances from it stay whole numbers.
  const int red_middle = ((red >> shift) << (shift + 1)) + width_less_one;
  const int green_middle = ((green >> shift) << (shift + 1)) + width_less_one;
  const int blue_middle = ((blue >> shift) << (shift + 1)) + width_less_one;
  // Every colour of the cell lies within `reach` of some entry (that entry's farthest corner), so
  // an entry whose nearest point of the cell is farther than that can never win.
  std::array<int, kMaxEntries> near_gaps;
  int reach = std::numeric_limits<int>::max();
  const std::uint8_t* const parent_list = lists_.data() + parent.start;
  for (std::uint32_t i = 0; i < parent.size; ++i) {
    const Entry& entry = entries_[parent_list[i]];
    // Twice the distance from the centre on each channel, always odd; half the cell's width less
    // one is the gap to the near side, plus it the gap to the far side.
    const int red_off = std::abs(2 * entry.red - red_middle);
    const int green_off = std::abs(2 * entry.green - green_middle);
    const int blue_off = std::abs(2 * entry.blue - blue_middle);
    // The sums and differences halved are never negative, so a shift halves them.
    reach = std::min(reach, Squared((red_off + width_less_one) >> 1) +
                                Squared((green_off + width_less_one) >> 1) +
                                Squared((blue_off + width_less_one) >> 1));
    near_gaps[i] = Squared(std::max(red_off - width_less_one, 0) >> 1) +
                   Squared(std::max(green_off - width_less_one, 0) >> 1) +
                   Squared(std::max(blue_off - width_less_one, 0) >> 1);
  }
  // Kept entries are written without a branch: each is stored, and the end moves past it only
  // when it is kept.
  const auto start = static_cast<std::uint32_t>(lists_.size());
  lists_.resize(start + parent.size);
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < parent.size; ++i) {
    lists_[start + kept] = lists_[parent.start + i];
    kept += near_gaps[i] <= reach ? 1 : 0;
  }
  lists_.resize(start + kept);
  return {start, static_cast<std::uint16_t>(kept), palette_serial_};
}

}  // namespace quelda
