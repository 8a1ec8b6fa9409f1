#include "imaging/palette_refiner.h"

#include <algorithm>

#include "imaging/nearest_color_finder.h"

namespace quelda {
namespace {

struct Assignment {
  std::vector<ColorTally> members;  // per palette entry, the groups that chose it
  std::vector<double> errors;       // per group, pixels times squared distance to its entry
};

double SquaredDistance(ColorRef a, ColorRef b) {
  const int red = RedOf(a) - RedOf(b), green = GreenOf(a) - GreenOf(b),
            blue = BlueOf(a) - BlueOf(b);
  return red * red + green * green + blue * blue;
}

Assignment Assign(const std::vector<ColorRef>& palette, std::span<const ColorTally> groups,
                  const std::vector<ColorRef>& means) {
  Assignment assignment{std::vector<ColorTally>(palette.size()),
                        std::vector<double>(groups.size())};
  NearestColorFinder finder(palette);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::uint8_t entry = finder.Nearest(means[g]);
    assignment.members[entry].Absorb(groups[g]);
    assignment.errors[g] =
        static_cast<double>(groups[g].pixels) * SquaredDistance(means[g], palette[entry]);
  }
  return assignment;
}

// Moves each unchosen movable entry to one of the worst-served groups, worst first.
bool ReseedUnchosen(std::vector<ColorRef>& palette, std::size_t first, std::size_t end,
                    const Assignment& assignment, const std::vector<ColorRef>& means) {
  std::vector<std::size_t> unchosen;
  for (std::size_t i = first; i < end; ++i)
    if (assignment.members[i].pixels == 0) unchosen.push_back(i);
  if (unchosen.empty()) return false;
  std::vector<std::size_t> worst(assignment.errors.size());
  for (std::size_t g = 0; g < worst.size(); ++g) worst[g] = g;
  const std::size_t count = std::min(unchosen.size(), worst.size());
  std::partial_sort(
      worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(count), worst.end(),
      [&](std::size_t a, std::size_t b) { return assignment.errors[a] > assignment.errors[b]; });
  bool moved = false;
  for (std::size_t k = 0; k < count && assignment.errors[worst[k]] > 0; ++k) {
    palette[unchosen[k]] = means[worst[k]];
    moved = true;
  }
  return moved;
}

}  // namespace

void RefinePalette(std::vector<ColorRef>& palette, std::size_t first_movable,
                   std::size_t end_movable, std::span<const ColorTally> groups, int rounds) {
  end_movable = std::min({end_movable, palette.size(), NearestColorFinder::kMaxEntries});
  if (first_movable >= end_movable || groups.empty()) return;
  std::vector<ColorRef> means;
  means.reserve(groups.size());
  for (const ColorTally& group : groups) means.push_back(group.Mean());
  for (int round = 0; round < rounds; ++round) {
    const Assignment assignment = Assign(palette, groups, means);
    bool moved = false;
    for (std::size_t i = first_movable; i < end_movable; ++i) {
      if (assignment.members[i].pixels == 0) continue;
      const ColorRef mean = assignment.members[i].Mean();
      moved = moved || mean != palette[i];
      palette[i] = mean;
    }
    moved = ReseedUnchosen(palette, first_movable, end_movable, assignment, means) || moved;
    if (!moved) break;
  }
}

}  // namespace quelda
