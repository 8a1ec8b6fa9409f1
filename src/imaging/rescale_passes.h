#pragma once

// The two passes of Rescale (see rescale.h) and the tables they share. Internal to the rescaler;
// the tests reach in here to run every pass implementation against a plain reference.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda::rescale {

constexpr int kWeightOne = 256;  // the weight of a full contribution: weights are in 1/256 units
constexpr int kChannelMax = 255;

// Divides a weighted sum by the weight sum of its target pixel: whole-number division truncating
// towards zero, then clamped to a channel value.
//
// The sum is clamped first (to 0 and to the largest sum that still gives 255), which changes
// nothing in the result, and then divided in single precision: with the sum below 2^24 and the
// divisor below 2^16 the float quotient truncates to exactly the integer quotient (a quotient that
// is not whole lies at least 1/divisor away from the next whole number, far more than the
// rounding error), and it lets many channels be divided at once. A divisor outside that range,
// or negative, which only extreme rounding could produce, takes the plain integer path.
class ChannelDivider {
 public:
  explicit ChannelDivider(int divisor)
      : divisor_(divisor),
        floatDivisor_(static_cast<float>(divisor)),
        largestSum_(Fits(divisor) ? divisor * (kChannelMax + 1) - 1 : 0),
        fast_(Fits(divisor)) {}

  bool Fast() const { return fast_; }
  float FloatDivisor() const { return floatDivisor_; }
  int LargestSum() const { return largestSum_; }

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
  static bool Fits(int divisor) { return divisor > 0 && divisor < kFastDivisorLimit; }

  int divisor_;
  float floatDivisor_;
  int largestSum_;
  bool fast_;
};

// For every target pixel of one axis, the run of consecutive source pixels it reads and one
// weight per pixel of the run. Contributions that mirror onto the same pixel are added together
// and positions between contributions get weight 0; neither changes a weighted sum, and the run
// lets the passes read pixels in order instead of through an index.
struct AxisTable {
  std::vector<int> first;     // first source pixel of target i's run
  std::vector<int> runBegin;  // target i's weights: [runBegin[i], runBegin[i + 1])
  std::vector<int> weight;
  std::vector<ChannelDivider> divider;

  int Targets() const { return static_cast<int>(first.size()); }
  int RunLength(int target) const {
    return runBegin[static_cast<std::size_t>(target) + 1] -
           runBegin[static_cast<std::size_t>(target)];
  }
  const int* Weights(int target) const {
    return weight.data() + runBegin[static_cast<std::size_t>(target)];
  }
};

// The horizontal pass's result: as high as the source, as wide as the target, three bytes per
// pixel. Rows are a little longer than their pixels so that a pass may store four bytes for the
// last pixel of a row; the extra bytes are never read.
class WorkPicture {
 public:
  static constexpr std::size_t kRowSlack = 4;

  WorkPicture(int width, int height)
      : width_(width),
        height_(height),
        stride_(static_cast<std::size_t>(width) * 3 + kRowSlack),
        bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(stride_ *
                                                              static_cast<std::size_t>(height))) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t* Row(int y) { return bytes_.get() + stride_ * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return bytes_.get() + stride_ * static_cast<std::size_t>(y);
  }

 private:
  int width_;
  int height_;
  std::size_t stride_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// The implementations of the passes. Every one gives exactly the same bytes: the sums are whole
// numbers, so the order in which they are added does not matter.
enum class PassKernels { Portable, Avx2 };

// Whether this machine can run the kernels.
bool KernelsAvailable(PassKernels kernels);

void HorizontalPass(PassKernels kernels, const Bitmap& source, const AxisTable& columns,
                    WorkPicture& work);
void VerticalPass(PassKernels kernels, const WorkPicture& work, const AxisTable& rows,
                  Bitmap& result);

// The portable passes, which the vector kernels fall back on.
void PortableHorizontalPass(const Bitmap& source, const AxisTable& columns, WorkPicture& work);
void PortableVerticalRows(const WorkPicture& work, const AxisTable& rows, int firstRow, int endRow,
                          Bitmap& result);

// The AVX2 kernels; they return false, having done nothing, when the machine or the table does
// not suit them.
bool Avx2HorizontalPass(const Bitmap& source, const AxisTable& columns, WorkPicture& work);
bool Avx2VerticalPass(const WorkPicture& work, const AxisTable& rows, Bitmap& result);
bool Avx2Available();

// Rescale with the given kernels (Rescale itself takes the fastest this machine can run).
Bitmap RescaleWith(PassKernels kernels, const Bitmap& source, int targetWidth, int targetHeight,
                   int methodIndex);

}  // namespace quelda::rescale
