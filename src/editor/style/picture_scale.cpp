/*
 * Parses and formats the percentage box's text, steps percentages for the arrows, and computes
 * scaled sizes in 64-bit arithmetic so that large sources and percentages do not overflow before
 * the limits are checked.
 */
#include "editor/style/picture_scale.h"

#include <cstdint>

#include "imaging/rescale.h"

namespace quelda {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<int> ParsePercentText(std::string_view text) {
  std::string digits;
  // Each % is dropped wherever it stands, so "1%0" reads as 10.
  for (char c : text)
    if (c != '%') digits += c;
  std::size_t begin = 0;
  std::size_t end = digits.size();
  while (begin < end && IsBlank(digits[begin])) ++begin;
  while (end > begin && IsBlank(digits[end - 1])) --end;
  if (begin == end) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    value = value * 10 + (digits[i] - '0');
    // Checking after each digit stops past 100000 at once, so a long run of digits cannot overflow
    // value.
    if (value > kMaxPercent) return std::nullopt;
  }
  if (value < kMinPercent) return std::nullopt;
  return static_cast<int>(value);
}

std::string PercentText(int percent) { return std::to_string(percent) + "%"; }

int DoubledPercent(int percent) {
  const int doubled = 2 * percent;
  // Example: 40 gives 80, 49 gives 98, 50 gives exactly 100, 60 gives 100 rather than 120; from
  // 100 up the value is doubled.
  if (percent >= kFullSizePercent || doubled == kFullSizePercent || doubled < 99) return doubled;
  return kFullSizePercent;
}

std::optional<int> HalvedPercent(int percent) {
  if (percent <= 1) return std::nullopt;
  // Example: 7 gives 3, 150 gives 100, 200 gives 100.
  if (percent < 101 || percent > 199) return percent / 2;
  return kFullSizePercent;
}

std::optional<PictureSize> ScaledSize(PictureSize source, int percent) {
  const std::int64_t width = std::int64_t{source.width} * percent / 100;
  const std::int64_t height = std::int64_t{source.height} * percent / 100;
  if (width <= 0 || height <= 0) return std::nullopt;
  if (width > kMaxRescaleSide || height > kMaxRescaleSide) return std::nullopt;
  // Rescale also refuses an intermediate picture (source height x target width) past the limit.
  if (width * height > kMaxRescalePixels || width * source.height > kMaxRescalePixels)
    return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace quelda
