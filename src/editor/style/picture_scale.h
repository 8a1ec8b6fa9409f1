#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// The percentages of the picture bar. A picture's shown size is always computed from its
// full-size copy: target = source x percent / 100, so that doubling and then halving returns
// exactly to the picture it started from.
inline constexpr int kMinPercent = 1;
inline constexpr int kMaxPercent = 100000;
inline constexpr int kFullSizePercent = 100;

// The box's text with every "%" removed, read as a whole number from 1 to 100000 (blanks around
// it allowed); nothing otherwise.
std::optional<int> ParsePercentText(std::string_view text);
// "250%".
std::string PercentText(int percent);

// The up arrow: doubles, except that a percentage from 51 to 99 goes to 100 (the picture's own
// size). There is no upper limit here; the size limits of the rescaler decide.
int DoubledPercent(int percent);
// The down arrow: halves (truncated), except that a percentage from 101 to 199 goes to 100;
// nothing at 1 % or below.
std::optional<int> HalvedPercent(int percent);

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size of a source scaled to a percentage (integer division), or nothing when a side would
// be 0 or the result past the rescaler's limits.
std::optional<PictureSize> ScaledSize(PictureSize source, int percent);

}  // namespace quelda
