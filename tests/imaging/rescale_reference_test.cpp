// Every pass implementation of Rescale against a plain, unoptimised rendering of the resampling
// rule kept here: contributions listed one by one with their mirrored pixel, sums added in
// order, whole-number division. The two must agree on every byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/rescale.h"
#include "imaging/rescale_passes.h"

namespace quelda {
namespace {

using rescale::PassKernels;

// ---- The reference ----

float ReferenceSinc(float x) {
  if (x == 0.0f) return 1.0f;
  const float angle = 3.14159265358979323846f * x;
  return static_cast<float>(std::sin(static_cast<double>(angle))) / angle;
}

// The filters, written out as their formulas read, in single precision.
float ReferenceFilter(int method, float x) {
  const float a = std::fabs(x);
  switch (method) {
    case 1:
      return a < 1.0f ? 1.0f - a : 0.0f;
    case 2:
      return a < 1.0f ? (2.0f * a - 3.0f) * (a * a) + 1.0f : 0.0f;
    case 3:
      if (a < 0.5f) return 0.75f - a * a;
      return a < 1.5f ? 0.5f * ((a - 1.5f) * (a - 1.5f)) : 0.0f;
    case 4:
      if (a < 1.0f) return 0.5f * (a * a * a) - a * a + 2.0f / 3.0f;
      return a < 2.0f ? (2.0f - a) * (2.0f - a) * (2.0f - a) / 6.0f : 0.0f;
    case 5:
      return a < 3.0f ? ReferenceSinc(a) * ReferenceSinc(a / 3.0f) : 0.0f;
    case 6:
      if (a < 1.0f) return (7.0f * (a * a * a) - 12.0f * (a * a) + 16.0f / 3.0f) / 6.0f;
      if (a < 2.0f) {
        return (-7.0f / 3.0f * (a * a * a) + 12.0f * (a * a) - 20.0f * a + 32.0f / 3.0f) / 6.0f;
      }
      return 0.0f;
    default:
      return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
  }
}

float ReferenceSupport(int method) {
  constexpr float kSupports[] = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
  return kSupports[method];
}

int Mirror(long long j, int size) {
  while (j < 0 || j >= size) j = j < 0 ? -j : 2LL * size - j - 1;
  return static_cast<int>(j);
}

struct Tap {
  int pixel;
  int weight;
};

std::vector<std::vector<Tap>> ReferenceTaps(int method, int sourceSize, int targetSize) {
  const float scale = (sourceSize == 1 || targetSize == 1)
                          ? static_cast<float>(targetSize) / static_cast<float>(sourceSize)
                          : static_cast<float>(targetSize - 1) / static_cast<float>(sourceSize - 1);
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const float centre = static_cast<float>(i) / scale;
    const float reach = scale < 1.0f ? ReferenceSupport(method) / scale : ReferenceSupport(method);
    const auto last = static_cast<long long>(std::ceil(centre + reach));
    for (auto j = static_cast<long long>(std::floor(centre - reach)); j <= last; ++j) {
      const float offset = centre - static_cast<float>(j);
      const float value = scale < 1.0f ? ReferenceFilter(method, offset * scale) * scale
                                       : ReferenceFilter(method, offset);
      const int weight = static_cast<int>(std::nearbyint(value * 256.0f));
      if (weight != 0) taps[static_cast<std::size_t>(i)].push_back({Mirror(j, sourceSize), weight});
    }
  }
  return taps;
}

std::uint8_t ReferenceChannel(const std::vector<Tap>& taps, auto&& valueAt) {
  int sum = 0;
  int weightSum = 0;
  for (const Tap& t : taps) {
    sum += t.weight * valueAt(t.pixel);
    weightSum += t.weight;
  }
  return static_cast<std::uint8_t>(std::clamp(sum / (weightSum != 0 ? weightSum : 256), 0, 255));
}

Bitmap ReferenceRescale(const Bitmap& source, int width, int height, int method) {
  const auto columns = ReferenceTaps(method, source.Width(), width);
  const auto rows = ReferenceTaps(method, source.Height(), height);
  Bitmap work(width, source.Height());
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        work.Row(y)[3 * x + c] = ReferenceChannel(columns[static_cast<std::size_t>(x)],
                                                  [&](int p) { return source.Row(y)[3 * p + c]; });
      }
    }
  }
  Bitmap result(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        result.Row(y)[3 * x + c] = ReferenceChannel(rows[static_cast<std::size_t>(y)],
                                                    [&](int p) { return work.Row(p)[3 * x + c]; });
      }
    }
  }
  return result;
}

// ---- The comparison ----

enum class Content { Noise, BlackAndWhite, Smooth };

// Noise has every value; black and white drives the negative lobes to overshoot both ways.
Bitmap RandomPicture(int width, int height, Content content, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap picture(width, height);
  std::size_t i = 0;
  for (std::uint8_t& v : picture.Data()) {
    const auto r = static_cast<std::uint32_t>(random());
    if (content == Content::Noise) v = static_cast<std::uint8_t>(r >> 24);
    if (content == Content::BlackAndWhite) v = (r >> 31) != 0 ? 255 : 0;
    if (content == Content::Smooth) v = static_cast<std::uint8_t>((i * 7 + (r >> 30)) % 256);
    ++i;
  }
  return picture;
}

struct SizeCase {
  int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

// Up, down, same size, odd sizes and odd row counts, single pixels, sides narrower and wider than
// the vector blocks, and runs far longer than a filter's width.
constexpr SizeCase kSizes[] = {
    {1, 1, 1, 1},     {1, 1, 9, 4},     {1, 13, 5, 3},        {13, 1, 2, 7},
    {2, 2, 1, 1},     {2, 3, 17, 11},   {3, 2, 1, 40},        {5, 4, 5, 4},
    {7, 5, 3, 2},     {9, 9, 31, 29},   {16, 12, 11, 9},      {17, 13, 34, 26},
    {40, 30, 10, 11}, {64, 48, 63, 47}, {101, 77, 25, 19},    {120, 90, 240, 180},
    {200, 3, 7, 1},   {3, 200, 1, 7},   {333, 251, 41, 29},   {97, 61, 211, 173},
    {640, 8, 11, 8},  {12, 500, 12, 3}, {700, 500, 171, 123},
};

class RescaleMatchesReference : public testing::TestWithParam<PassKernels> {};

TEST_P(RescaleMatchesReference, OnEveryByte) {
  if (!rescale::KernelsAvailable(GetParam())) GTEST_SKIP() << "this machine cannot run them";
  std::uint32_t seed = 1;
  for (const SizeCase& s : kSizes) {
    for (Content content : {Content::Noise, Content::BlackAndWhite, Content::Smooth}) {
      const Bitmap source = RandomPicture(s.sourceWidth, s.sourceHeight, content, seed++);
      for (int method = 0; method < kRescaleMethodCount; ++method) {
        const Bitmap expected = ReferenceRescale(source, s.targetWidth, s.targetHeight, method);
        const Bitmap actual =
            rescale::RescaleWith(GetParam(), source, s.targetWidth, s.targetHeight, method);
        ASSERT_EQ(actual, expected)
            << "method " << method << ", content " << static_cast<int>(content) << ", "
            << s.sourceWidth << "x" << s.sourceHeight << " to " << s.targetWidth << "x"
            << s.targetHeight;
      }
    }
  }
}

TEST_P(RescaleMatchesReference, WhenRowsShareNoMemoryBeyondThePicture) {
  // A picture whose storage ends exactly at its last pixel, narrow enough that the vector loads of
  // many rows reach past it: the kernel must not read beyond the storage (the sanitizer build
  // catches it) and must give the same bytes.
  if (!rescale::KernelsAvailable(GetParam())) GTEST_SKIP() << "this machine cannot run them";
  for (const SizeCase& s : {SizeCase{1, 9, 1, 9}, SizeCase{2, 5, 3, 5}, SizeCase{5, 7, 4, 7}}) {
    const Bitmap source = RandomPicture(s.sourceWidth, s.sourceHeight, Content::Noise, 99);
    ASSERT_EQ(source.Data().capacity(), source.Data().size());
    for (int method = 0; method < kRescaleMethodCount; ++method) {
      EXPECT_EQ(rescale::RescaleWith(GetParam(), source, s.targetWidth, s.targetHeight, method),
                ReferenceRescale(source, s.targetWidth, s.targetHeight, method))
          << "method " << method << ", " << s.sourceWidth << "x" << s.sourceHeight;
    }
  }
}

TEST(RescaleKernels, RescaleUsesKernelsThatAgreeWithThePortableOnes) {
  const Bitmap source = RandomPicture(301, 203, Content::Noise, 7);
  for (int method = 0; method < kRescaleMethodCount; ++method) {
    EXPECT_EQ(Rescale(source, 97, 61, method),
              rescale::RescaleWith(PassKernels::Portable, source, 97, 61, method))
        << "method " << method;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, RescaleMatchesReference,
                         testing::Values(PassKernels::Portable, PassKernels::Avx2),
                         [](const testing::TestParamInfo<PassKernels>& kernels) {
                           return std::string(kernels.param == PassKernels::Portable ? "Portable"
                                                                                     : "Avx2");
                         });

}  // namespace
}  // namespace quelda
