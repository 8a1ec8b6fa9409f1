#include "imaging/box_cut_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace quelda {
namespace {

// 32 histogram steps per channel, plus a zero row in front on every axis so that the cumulative
// table needs no bounds checks.
constexpr int kStepBits = 5;
constexpr int kSide = (1 << kStepBits) + 1;
constexpr std::size_t kCells = static_cast<std::size_t>(kSide) * kSide * kSide;

// Pixels, channel sums and the sum of squared channel values of a part of the histogram. Doubles
// hold the integer sums of any GIF-sized picture exactly.
struct Moment {
  double pixels = 0, red = 0, green = 0, blue = 0, squares = 0;

  Moment& operator+=(const Moment& other) {
    pixels += other.pixels;
    red += other.red;
    green += other.green;
    blue += other.blue;
    squares += other.squares;
    return *this;
  }
  Moment& operator-=(const Moment& other) {
    pixels -= other.pixels;
    red -= other.red;
    green -= other.green;
    blue -= other.blue;
    squares -= other.squares;
    return *this;
  }
  // Squared length of the channel sums over the pixels: what the squared error of a box lacks of
  // its sum of squares. Larger is better when comparing ways to split a box.
  double MeanSquare() const { return (red * red + green * green + blue * blue) / pixels; }
  double Error() const { return pixels > 0 ? squares - MeanSquare() : 0; }
};

constexpr std::size_t CellOf(int red, int green, int blue) {
  return (static_cast<std::size_t>(red) * kSide + static_cast<std::size_t>(green)) * kSide +
         static_cast<std::size_t>(blue);
}

enum Axis { kRed, kGreen, kBlue };

// The cells (low, high] on each axis, in histogram steps 0-32.
struct Box {
  std::array<int, 3> low{0, 0, 0};
  std::array<int, 3> high{kSide - 1, kSide - 1, kSide - 1};

  int Cells() const { return (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]); }
};

class MomentTable {
 public:
  explicit MomentTable(std::span<const ColorTally> groups) : cells_(kCells) {
    for (const ColorTally& group : groups) {
      if (group.pixels == 0) continue;
      const ColorRef mean = group.Mean();
      Moment& cell = cells_[CellOf((RedOf(mean) >> (8 - kStepBits)) + 1,
                                   (GreenOf(mean) >> (8 - kStepBits)) + 1,
                                   (BlueOf(mean) >> (8 - kStepBits)) + 1)];
      const Moment added{static_cast<double>(group.pixels), static_cast<double>(group.red),
                         static_cast<double>(group.green), static_cast<double>(group.blue),
                         group.WeightedMeanSquare()};
      cell += added;
    }
    Cumulate();
  }

  // The moments of everything inside the box.
  Moment Inside(const Box& box) const {
    const auto& [r0, g0, b0] = box.low;
    const auto& [r1, g1, b1] = box.high;
    Moment sum = cells_[CellOf(r1, g1, b1)];
    sum -= cells_[CellOf(r1, g1, b0)];
    sum -= cells_[CellOf(r1, g0, b1)];
    sum += cells_[CellOf(r1, g0, b0)];
    sum -= cells_[CellOf(r0, g1, b1)];
    sum += cells_[CellOf(r0, g1, b0)];
    sum += cells_[CellOf(r0, g0, b1)];
    sum -= cells_[CellOf(r0, g0, b0)];
    return sum;
  }

 private:
  // Turns the cells into sums over all cells at or below them on every axis.
  void Cumulate() {
    for (std::size_t row = 0; row < kCells; row += kSide)
      for (std::size_t b = 1; b < kSide; ++b) cells_[row + b] += cells_[row + b - 1];
    for (int r = 0; r < kSide; ++r)
      for (int g = 1; g < kSide; ++g)
        for (int b = 0; b < kSide; ++b) cells_[CellOf(r, g, b)] += cells_[CellOf(r, g - 1, b)];
    constexpr std::size_t kPlane = static_cast<std::size_t>(kSide) * kSide;
    for (std::size_t cell = kPlane; cell < kCells; ++cell) cells_[cell] += cells_[cell - kPlane];
  }

  std::vector<Moment> cells_;
};

struct Cut {
  Axis axis = kRed;
  int position = -1;  // the last step of the lower half; -1 when the box cannot be cut
};

// The cut of the box that leaves the least squared error in its two halves.
Cut BestCut(const MomentTable& table, const Box& box) {
  const Moment whole = table.Inside(box);
  Cut best;
  double best_gain = 0;
  for (const Axis axis : {kRed, kGreen, kBlue}) {
    for (int position = box.low[axis] + 1; position < box.high[axis]; ++position) {
      Box lower = box;
      lower.high[axis] = position;
      const Moment below = table.Inside(lower);
      Moment above = whole;
      above -= below;
      if (below.pixels <= 0 || above.pixels <= 0) continue;
      const double gain = below.MeanSquare() + above.MeanSquare();
      if (gain > best_gain) {
        best_gain = gain;
        best = {axis, position};
      }
    }
  }
  return best;
}

// Squared error of a box, or 0 when it is a single cell and cannot be cut.
double CuttableError(const MomentTable& table, const Box& box) {
  return box.Cells() > 1 ? table.Inside(box).Error() : 0;
}

}  // namespace

std::vector<ColorRef> BoxCutPalette(std::span<const ColorTally> groups, int max_colors) {
  const MomentTable table(groups);
  if (table.Inside(Box{}).pixels <= 0) return {};
  const auto target = static_cast<std::size_t>(std::max(max_colors, 1));
  std::vector<Box> boxes{Box{}};
  std::vector<double> errors{CuttableError(table, boxes[0])};
  while (boxes.size() < target) {
    const auto worst =
        static_cast<std::size_t>(std::max_element(errors.begin(), errors.end()) - errors.begin());
    if (errors[worst] <= 0) break;
    const Cut cut = BestCut(table, boxes[worst]);
    if (cut.position < 0) {
      errors[worst] = 0;
      continue;
    }
    Box upper = boxes[worst];
    boxes[worst].high[cut.axis] = cut.position;
    upper.low[cut.axis] = cut.position;
    boxes.push_back(upper);
    errors[worst] = CuttableError(table, boxes[worst]);
    errors.push_back(CuttableError(table, upper));
  }
  std::vector<ColorRef> palette;
  palette.reserve(boxes.size());
  for (const Box& box : boxes) {
    const Moment moment = table.Inside(box);
    auto mean = [&](double sum) {
      return static_cast<std::uint8_t>(std::floor(sum / moment.pixels + 0.5));
    };
    palette.push_back(MakeColorRef(mean(moment.red), mean(moment.green), mean(moment.blue)));
  }
  return palette;
}

}  // namespace quelda
