/*
 * Improves a palette by rounds of k-means over colour groups. Assign finds each group's nearest
 * entry through NearestColorFinder, sums the groups into a tally per entry and records each
 * group's error. RefinePalette then moves each chosen movable entry to its tally's mean, and
 * ReseedUnchosen moves unchosen movable entries to the means of the worst-served groups. The
 * finder and the Assignment are kept across rounds and rebuilt in place each round.
 */
#include "imaging/palette_refiner.h"

#include <algorithm>
#include <numeric>

#include "imaging/nearest_color_finder.h"

namespace quelda {
namespace {

// A round that lowers the total squared error by less than this share of it is the last.
constexpr double kLeastGain = 0.03;

struct Assignment {
  std::vector<ColorTally> members;  // per palette entry, the groups that chose it
  std::vector<double> errors;       // per group, pixels times squared distance to its entry
  double total_error = 0;
};

double SquaredDistance(ColorRef a, ColorRef b) {
  const int red = RedOf(a) - RedOf(b), green = GreenOf(a) - GreenOf(b),
            blue = BlueOf(a) - BlueOf(b);
  return red * red + green * green + blue * blue;
}

// The finder is given the palette again each round because the previous round moved entries. Each
// group is judged by its mean alone, so its error counts its pixels as if all had the mean colour.
void Assign(const std::vector<ColorRef>& palette, std::span<const ColorTally> groups,
            const std::vector<ColorRef>& means, NearestColorFinder& finder,
            Assignment& assignment) {
  assignment.members.assign(palette.size(), ColorTally{});
  assignment.errors.resize(groups.size());
  assignment.total_error = 0;
  finder.SetPalette(palette);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::uint8_t entry = finder.Nearest(means[g]);
    assignment.members[entry].Absorb(groups[g]);
    assignment.errors[g] =
        static_cast<double>(groups[g].pixels) * SquaredDistance(means[g], palette[entry]);
    assignment.total_error += assignment.errors[g];
  }
}

// Moves each unchosen movable entry to one of the worst-served groups, worst first.
bool ReseedUnchosen(std::vector<ColorRef>& palette, std::size_t first, std::size_t end,
                    const Assignment& assignment, const std::vector<ColorRef>& means) {
  std::vector<std::size_t> unchosen;
  for (std::size_t i = first; i < end; ++i)
    if (assignment.members[i].pixels == 0) unchosen.push_back(i);
  if (unchosen.empty()) return false;
  std::vector<std::size_t> worst(assignment.errors.size());
  std::iota(worst.begin(), worst.end(), std::size_t{0});
  // At most one entry per group is reseeded: with 3 unchosen entries and 2 groups, only 2 move.
  const std::size_t count = std::min(unchosen.size(), worst.size());
  std::partial_sort(
      worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(count), worst.end(),
      [&](std::size_t a, std::size_t b) { return assignment.errors[a] > assignment.errors[b]; });
  bool moved = false;
  // Worst is sorted by falling error, so the first zero means every remaining group is matched
  // exactly and gains nothing from an entry.
  for (std::size_t k = 0; k < count && assignment.errors[worst[k]] > 0; ++k) {
    palette[unchosen[k]] = means[worst[k]];
    moved = true;
  }
  return moved;
}

}  // namespace

void RefinePalette(std::vector<ColorRef>& palette, std::size_t first_movable,
                   std::size_t end_movable, std::span<const ColorTally> groups, int max_rounds) {
  // The finder ignores entries past kMaxEntries, so those can never be chosen and are kept out of
  // the movable range.
  end_movable = std::min({end_movable, palette.size(), NearestColorFinder::kMaxEntries});
  if (first_movable >= end_movable || groups.empty()) return;
  std::vector<ColorRef> means;
  means.reserve(groups.size());
  for (const ColorTally& group : groups) means.push_back(group.Mean());
  NearestColorFinder finder;
  Assignment assignment;
  // Negative marks that there is no earlier round, so the first round can never stop for gaining
  // little.
  double previous_error = -1;
  for (int round = 0; round < max_rounds; ++round) {
    Assign(palette, groups, means, finder, assignment);
    bool moved = false;
    for (std::size_t i = first_movable; i < end_movable; ++i) {
      // An entry nobody chose keeps its colour here; ReseedUnchosen may move it next.
      if (assignment.members[i].pixels == 0) continue;
      const ColorRef mean = assignment.members[i].Mean();
      moved = moved || mean != palette[i];
      palette[i] = mean;
    }
    // ReseedUnchosen comes first in the or, so it runs even when an entry already moved.
    moved = ReseedUnchosen(palette, first_movable, end_movable, assignment, means) || moved;
    // The total is that of this round's assignment, before the moves. With 1000 before and 980
    // now, the gain of 20 is under 30, so refinement stops.
    const bool gained_little = previous_error >= 0 && previous_error - assignment.total_error <
                                                          kLeastGain * previous_error;
    if (!moved || gained_little) break;
    previous_error = assignment.total_error;
  }
}

}  // namespace quelda
