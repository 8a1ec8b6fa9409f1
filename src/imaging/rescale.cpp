#include "imaging/rescale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/rescale_passes.h"

// Every filter value, position and weight is computed in IEEE single precision, one rounding per
// operation, in the order the formulas are written. Fused multiply-adds or wider intermediates
// would move a weight across a rounding boundary on some machines and not on others.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in single precision");
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif
// GCC in strict ISO mode (-std=c++20, which the project uses) does not contract either.

namespace quelda::rescale {
namespace {

constexpr float kPi = 3.14159265358979323846f;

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

struct Contribution {
  int sourceIndex;
  int weight;
};

// The contributions of one target pixel, as the resampling rule defines them: every source
// position within the filter's reach, weighted in 1/256 units, weights of 0 dropped. Fills
// `contributions`, which the caller reuses from one target to the next.
void TargetContributions(const Filter& filter, float scale, int targetIndex, int sourceSize,
                         std::vector<Contribution>& contributions) {
  const float centre = static_cast<float>(targetIndex) / scale;
  const bool shrinking = scale < 1.0f;
  const float reach = shrinking ? filter.support / scale : filter.support;
  const auto first = static_cast<long long>(std::floor(centre - reach));
  const auto last = static_cast<long long>(std::ceil(centre + reach));
  contributions.clear();
  for (long long j = first; j <= last; ++j) {
    const float offset = centre - static_cast<float>(j);
    const float value =
        shrinking ? filter.function(offset * scale) * scale : filter.function(offset);
    const int weight = RoundHalfToEven(value * static_cast<float>(kWeightOne));
    if (weight != 0) contributions.push_back({MirrorIntoRange(j, sourceSize), weight});
  }
}

void AddRun(const std::vector<Contribution>& contributions, AxisTable& table) {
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
  table.runBegin.push_back(static_cast<int>(table.weight.size()));
  table.divider.emplace_back(weightSum != 0 ? weightSum : kWeightOne);
}

AxisTable BuildAxisTable(const Filter& filter, int sourceSize, int targetSize) {
  AxisTable table;
  const float scale = AxisScale(sourceSize, targetSize);
  const auto targets = static_cast<std::size_t>(targetSize);
  table.first.reserve(targets);
  table.runBegin.reserve(targets + 1);
  table.divider.reserve(targets);
  table.runBegin.push_back(0);
  std::vector<Contribution> contributions;
  for (int i = 0; i < targetSize; ++i) {
    TargetContributions(filter, scale, i, sourceSize, contributions);
    AddRun(contributions, table);
  }
  return table;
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
  const auto expected =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()) * 3;
  return !bitmap.Empty() && bitmap.Data().size() == expected;
}

}  // namespace

Bitmap RescaleWith(PassKernels kernels, const Bitmap& source, int targetWidth, int targetHeight,
                   int methodIndex) {
  if (targetWidth <= 0 || targetHeight <= 0) return {};
  if (!TargetFitsLimits(targetWidth, targetHeight)) return {};
  if (!HoldsPixels(source)) return Bitmap(targetWidth, targetHeight);
  if (!WorkFitsLimits(targetWidth, source.Height())) return {};

  const Filter& filter = FilterFor(methodIndex);
  const AxisTable columns = BuildAxisTable(filter, source.Width(), targetWidth);
  const AxisTable rows = BuildAxisTable(filter, source.Height(), targetHeight);

  WorkPicture work(targetWidth, source.Height());
  HorizontalPass(kernels, source, columns, work);
  Bitmap result(targetWidth, targetHeight);
  VerticalPass(kernels, work, rows, result);
  return result;
}

}  // namespace quelda::rescale

namespace quelda {

Bitmap Rescale(const Bitmap& source, int targetWidth, int targetHeight, int methodIndex) {
  static const rescale::PassKernels fastest = rescale::KernelsAvailable(rescale::PassKernels::Avx2)
                                                  ? rescale::PassKernels::Avx2
                                                  : rescale::PassKernels::Portable;
  return rescale::RescaleWith(fastest, source, targetWidth, targetHeight, methodIndex);
}

}  // namespace quelda
