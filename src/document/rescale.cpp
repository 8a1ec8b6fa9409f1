#include "document/rescale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Every filter value, position and weight is computed in IEEE single precision, one rounding per
// operation, in the order the formulas are written. Fused multiply-adds or wider intermediates
// would move a weight across a rounding boundary on some machines and not on others.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in single precision");
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif
// GCC in strict ISO mode (-std=c++20, which the project uses) does not contract either.

namespace quelda {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kWeightOne = 256;  // the weight of a full contribution: weights are in 1/256 units
constexpr int kChannelMax = 255;

float BoxFilter(float x) { return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f; }

float TriangleFilter(float x) {
  const float a = std::fabs(x);
  return a < 1.0f ? 1.0f - a : 0.0f;
}

float HermiteFilter(float x) {
  const float a = std::fabs(x);
  if (a >= 1.0f) return 0.0f;
  const float aSquared = a * a;
  return (2.0f * a - 3.0f) * aSquared + 1.0f;
}

float BellFilter(float x) {
  const float a = std::fabs(x);
  if (a < 0.5f) return 0.75f - a * a;
  if (a < 1.5f) {
    const float t = a - 1.5f;
    return 0.5f * (t * t);
  }
  return 0.0f;
}

float SplineFilter(float x) {
  const float a = std::fabs(x);
  if (a < 1.0f) {
    const float aSquared = a * a;
    const float aCubed = aSquared * a;
    return 0.5f * aCubed - aSquared + 2.0f / 3.0f;
  }
  if (a < 2.0f) {
    const float t = 2.0f - a;
    return t * t * t / 6.0f;
  }
  return 0.0f;
}

// sin is taken in double precision and rounded once to single: that is the correctly rounded
// single-precision sine on every machine, whereas the float sine of each C library may differ in
// the last bit.
float Sinc(float x) {
  if (x == 0.0f) return 1.0f;
  const float angle = kPi * x;
  const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
  return sine / angle;
}

float LanczosFilter(float x) {
  const float a = std::fabs(x);
  if (a >= 3.0f) return 0.0f;
  return Sinc(a) * Sinc(a / 3.0f);
}

// Mitchell-Netravali with B = C = 1/3.
float MitchellFilter(float x) {
  const float a = std::fabs(x);
  const float aSquared = a * a;
  const float aCubed = aSquared * a;
  if (a < 1.0f) return (7.0f * aCubed - 12.0f * aSquared + 16.0f / 3.0f) / 6.0f;
  if (a < 2.0f) {
    return (-7.0f / 3.0f * aCubed + 12.0f * aSquared - 20.0f * a + 32.0f / 3.0f) / 6.0f;
  }
  return 0.0f;
}

struct Filter {
  float (*function)(float);
  float support;
};

// Indexed by the method index.
constexpr Filter kFilters[kRescaleMethodCount] = {
    {BoxFilter, 0.5f},    {TriangleFilter, 1.0f}, {HermiteFilter, 1.0f},  {BellFilter, 1.5f},
    {SplineFilter, 2.0f}, {LanczosFilter, 3.0f},  {MitchellFilter, 2.0f},
};

const Filter& FilterFor(int methodIndex) {
  const bool known = methodIndex >= 0 && methodIndex < kRescaleMethodCount;
  return kFilters[known ? methodIndex : static_cast<int>(RescaleMethod::Box)];
}

// The ends are pinned: the first and last target pixels sit on the first and last source pixels.
// A side of one pixel has no ends to pin, so it scales by the plain ratio.
float AxisScale(int sourceSize, int targetSize) {
  if (sourceSize == 1 || targetSize == 1) {
    return static_cast<float>(targetSize) / static_cast<float>(sourceSize);
  }
  return static_cast<float>(targetSize - 1) / static_cast<float>(sourceSize - 1);
}

// Positions outside the picture read its mirror image: -1 reads pixel 1, n reads pixel n - 1.
// When the filter reaches further than the picture is wide (a picture of one or two pixels, or a
// target of one or two pixels), one reflection is not enough; we keep reflecting with the same two
// rules, which repeats the picture with period 2n - 1 and agrees with a single reflection wherever
// that lands inside.
int MirrorIntoRange(long long position, int size) {
  if (position >= 0 && position < size) return static_cast<int>(position);
  const long long period = 2LL * size - 1;
  long long folded = position % period;
  if (folded < 0) folded += period;
  if (folded >= size) folded = period - folded;
  return static_cast<int>(folded);
}

int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Divides a weighted sum by the weight sum of its target pixel: whole-number division truncating
// towards zero, then clamped to a channel value.
//
// The sum is clamped first (to 0 and to the largest sum that still gives 255), which changes
// nothing in the result, and then divided in single precision: with the sum below 2^24 and the
// divisor below 2^16 the float quotient truncates to exactly the integer quotient (a quotient that
// is not whole lies at least 1/divisor away from the next whole number, far more than the
// rounding error), and it lets the compiler divide many channels at once. A divisor outside that
// range, or negative, which only extreme rounding could produce, takes the plain integer path.
class ChannelDivider {
 public:
  explicit ChannelDivider(int divisor)
      : divisor_(divisor),
        floatDivisor_(static_cast<float>(divisor)),
        largestSum_(divisor * (kChannelMax + 1) - 1),
        fast_(divisor > 0 && divisor < kFastDivisorLimit) {}

  bool Fast() const { return fast_; }

  // Only when Fast().
  std::uint8_t FastChannel(int sum) const {
    const int clamped = std::clamp(sum, 0, largestSum_);
    return static_cast<std::uint8_t>(static_cast<float>(clamped) / floatDivisor_);
  }

  std::uint8_t Channel(int sum) const {
    if (fast_) return FastChannel(sum);
    return static_cast<std::uint8_t>(std::clamp(sum / divisor_, 0, kChannelMax));
  }

 private:
  static constexpr int kFastDivisorLimit = 1 << 16;

  int divisor_;
  float floatDivisor_;
  int largestSum_;
  bool fast_;
};

// For every target pixel of one axis, the run of consecutive source pixels it reads and one
// weight per pixel of the run. Contributions that mirror onto the same pixel are added together
// and positions between contributions get weight 0; neither changes a weighted sum, and the run
// lets the passes read pixels in order instead of through an index.
struct ContributionTable {
  std::vector<int> first;        // first source pixel of target i's run
  std::vector<int> weightBegin;  // target i's weights: [weightBegin[i], weightBegin[i + 1])
  std::vector<int> weight;
  std::vector<ChannelDivider> divider;
};

struct Contribution {
  int sourceIndex;
  int weight;
};

// The contributions of one target pixel, as the resampling rule defines them: every source
// position within the filter's reach, weighted in 1/256 units, weights of 0 dropped.
std::vector<Contribution> TargetContributions(const Filter& filter, float scale, int targetIndex,
                                              int sourceSize) {
  const float centre = static_cast<float>(targetIndex) / scale;
  const bool shrinking = scale < 1.0f;
  const float reach = shrinking ? filter.support / scale : filter.support;
  const auto first = static_cast<long long>(std::floor(centre - reach));
  const auto last = static_cast<long long>(std::ceil(centre + reach));
  std::vector<Contribution> contributions;
  for (long long j = first; j <= last; ++j) {
    const float offset = centre - static_cast<float>(j);
    const float value = shrinking ? filter.function(offset * scale) * scale
                                  : filter.function(offset);
    const int weight = RoundHalfToEven(value * static_cast<float>(kWeightOne));
    if (weight != 0) contributions.push_back({MirrorIntoRange(j, sourceSize), weight});
  }
  return contributions;
}

void AddRun(const std::vector<Contribution>& contributions, ContributionTable& table) {
  int low = 0;
  int high = -1;
  int weightSum = 0;
  if (!contributions.empty()) {
    low = contributions.front().sourceIndex;
    high = low;
  }
  for (const Contribution& c : contributions) {
    low = std::min(low, c.sourceIndex);
    high = std::max(high, c.sourceIndex);
    weightSum += c.weight;
  }
  const std::size_t runStart = table.weight.size();
  table.weight.resize(runStart + static_cast<std::size_t>(high - low + 1), 0);
  for (const Contribution& c : contributions) {
    table.weight[runStart + static_cast<std::size_t>(c.sourceIndex - low)] += c.weight;
  }
  table.first.push_back(low);
  table.weightBegin.push_back(static_cast<int>(table.weight.size()));
  table.divider.emplace_back(weightSum != 0 ? weightSum : kWeightOne);
}

ContributionTable BuildContributions(const Filter& filter, int sourceSize, int targetSize) {
  ContributionTable table;
  const float scale = AxisScale(sourceSize, targetSize);
  const auto targets = static_cast<std::size_t>(targetSize);
  table.first.reserve(targets);
  table.weightBegin.reserve(targets + 1);
  table.divider.reserve(targets);
  table.weightBegin.push_back(0);
  for (int i = 0; i < targetSize; ++i) {
    AddRun(TargetContributions(filter, scale, i, sourceSize), table);
  }
  return table;
}

void HorizontalPass(const Bitmap& source, const ContributionTable& columns, Bitmap& work) {
  const int targetWidth = work.Width();
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* in = source.Row(y);
    std::uint8_t* out = work.Row(y);
    for (int x = 0; x < targetWidth; ++x) {
      const std::uint8_t* pixel = in + 3 * static_cast<std::ptrdiff_t>(columns.first[x]);
      const int* weight = columns.weight.data() + columns.weightBegin[x];
      const int runLength = columns.weightBegin[x + 1] - columns.weightBegin[x];
      int red = 0;
      int green = 0;
      int blue = 0;
      for (int k = 0; k < runLength; ++k, pixel += 3) {
        red += weight[k] * pixel[0];
        green += weight[k] * pixel[1];
        blue += weight[k] * pixel[2];
      }
      const ChannelDivider& divider = columns.divider[x];
      out[3 * x] = divider.Channel(red);
      out[3 * x + 1] = divider.Channel(green);
      out[3 * x + 2] = divider.Channel(blue);
    }
  }
}

// Bytes of a work row handled together by the vertical pass: a fixed count the compiler turns
// into vector instructions, with the sums kept in registers.
constexpr std::size_t kVerticalBlock = 16;

// Adds the contributing rows for bytes [begin, begin + count) of one target row, count at most
// kVerticalBlock, and writes the channels.
void VerticalBlock(const Bitmap& work, const ContributionTable& rows, int targetRow,
                   std::size_t begin, std::size_t count, std::uint8_t* out) {
  int sums[kVerticalBlock] = {};
  const int runBegin = rows.weightBegin[targetRow];
  const int runLength = rows.weightBegin[targetRow + 1] - runBegin;
  for (int k = 0; k < runLength; ++k) {
    const int weight = rows.weight[static_cast<std::size_t>(runBegin + k)];
    if (weight == 0) continue;
    const std::uint8_t* in = work.Row(rows.first[targetRow] + k) + begin;
    if (count == kVerticalBlock) {
      for (std::size_t i = 0; i < kVerticalBlock; ++i) sums[i] += weight * in[i];
    } else {
      for (std::size_t i = 0; i < count; ++i) sums[i] += weight * in[i];
    }
  }
  const ChannelDivider& divider = rows.divider[targetRow];
  if (count == kVerticalBlock && divider.Fast()) {
    for (std::size_t i = 0; i < kVerticalBlock; ++i) out[begin + i] = divider.FastChannel(sums[i]);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[begin + i] = divider.Channel(sums[i]);
  }
}

void VerticalPass(const Bitmap& work, const ContributionTable& rows, Bitmap& result) {
  const std::size_t rowBytes = static_cast<std::size_t>(result.Width()) * 3;
  for (int y = 0; y < result.Height(); ++y) {
    std::uint8_t* out = result.Row(y);
    for (std::size_t begin = 0; begin < rowBytes; begin += kVerticalBlock) {
      VerticalBlock(work, rows, y, begin, std::min(kVerticalBlock, rowBytes - begin), out);
    }
  }
}

bool TargetFitsLimits(long long width, long long height) {
  return width <= kMaxRescaleSide && height <= kMaxRescaleSide &&
         width * height <= kMaxRescalePixels;
}

// The horizontal pass keeps the source's height, which the target limits do not bound.
bool WorkFitsLimits(long long targetWidth, long long sourceHeight) {
  return targetWidth * sourceHeight <= kMaxRescalePixels;
}

bool HoldsPixels(const Bitmap& bitmap) {
  const auto expected = static_cast<std::size_t>(bitmap.Width()) *
                        static_cast<std::size_t>(bitmap.Height()) * 3;
  return !bitmap.Empty() && bitmap.Data().size() == expected;
}

}  // namespace

Bitmap Rescale(const Bitmap& source, int targetWidth, int targetHeight, int methodIndex) {
  if (targetWidth <= 0 || targetHeight <= 0) return {};
  if (!TargetFitsLimits(targetWidth, targetHeight)) return {};
  if (!HoldsPixels(source)) return Bitmap(targetWidth, targetHeight);
  if (!WorkFitsLimits(targetWidth, source.Height())) return {};

  const Filter& filter = FilterFor(methodIndex);
  const ContributionTable columns = BuildContributions(filter, source.Width(), targetWidth);
  const ContributionTable rows = BuildContributions(filter, source.Height(), targetHeight);

  Bitmap work(targetWidth, source.Height());
  HorizontalPass(source, columns, work);
  Bitmap result(targetWidth, targetHeight);
  VerticalPass(work, rows, result);
  return result;
}

}  // namespace quelda
