/*
 * Round-trips index streams through EncodeGifLzw and DecodeGifLzw for several generated patterns
 * and minimum code sizes. Each case must decode to exactly its input with no error. Each case also
 * cuts the output buffer short at several points, and the decoder must fill the buffer with the
 * first indices and stop without an error. Fixed seeds keep the random cases the same from run to
 * run.
 */
#include "codecs/gif_lzw.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace quelda {
namespace {

std::vector<std::uint8_t> Repeating(std::size_t size, std::vector<std::uint8_t> pattern) {
  std::vector<std::uint8_t> indices(size);
  // The pattern repeats cyclically, so a size that is not a multiple of its length, such as 30011
  // for seven, ends partway through a period.
  for (std::size_t i = 0; i < size; ++i) indices[i] = pattern[i % pattern.size()];
  return indices;
}

std::vector<std::uint8_t> Noise(std::size_t size, int colors, unsigned seed) {
  std::mt19937 random(seed);
  // colors must be between 1 and 256, so that every pick fits in one byte.
  std::uniform_int_distribution<int> pick(0, colors - 1);
  std::vector<std::uint8_t> indices(size);
  for (std::uint8_t& index : indices) index = static_cast<std::uint8_t>(pick(random));
  return indices;
}

// Runs of random lengths: strings of every length, copied from near and far.
std::vector<std::uint8_t> Runs(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(1, 40), color(0, 7);
  std::vector<std::uint8_t> indices;
  while (indices.size() < size)
    indices.insert(indices.end(), static_cast<std::size_t>(length(random)),
                   static_cast<std::uint8_t>(color(random)));
  // The last run is trimmed so the stream has exactly size indices.
  indices.resize(size);
  return indices;
}

struct LzwCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> make;
  // This must be large enough for every index. For example, 9 in PeriodSeven needs 4 bits, and
  // Noise256 needs 8.
  int min_code_size;
};

class GifLzw : public testing::TestWithParam<LzwCase> {};

TEST_P(GifLzw, DecodesWhatItEncodes) {
  const std::vector<std::uint8_t> indices = GetParam().make();
  const int code_size = GetParam().min_code_size;
  const std::vector<std::uint8_t> codes = EncodeGifLzw(indices, code_size);
  std::vector<std::uint8_t> out(indices.size());
  const GifLzwDecodeResult result = DecodeGifLzw(codes, code_size, 1 << code_size, out);
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.pixels, indices.size());
  EXPECT_EQ(out, indices);
}

// A shorter output keeps exactly the first pixels, wherever the cut falls inside a string.
TEST_P(GifLzw, FillsAShorterOutputWithTheFirstPixels) {
  const std::vector<std::uint8_t> indices = GetParam().make();
  const int code_size = GetParam().min_code_size;
  const std::vector<std::uint8_t> codes = EncodeGifLzw(indices, code_size);
  // The cuts fall a third of the way in, one short of the end and after seven indices, which lands
  // inside strings. Stopping early must report exactly cut pixels and no error.
  for (const std::size_t cut : {indices.size() / 3, indices.size() - 1, std::size_t{7}}) {
    std::vector<std::uint8_t> out(cut);
    const GifLzwDecodeResult result = DecodeGifLzw(codes, code_size, 1 << code_size, out);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.pixels, cut);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), indices.begin())) << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, GifLzw,
    testing::Values(
        // One index throughout: every new code is the one read next (its own first index last).
        LzwCase{"OneLongRun", [] { return std::vector<std::uint8_t>(100000, 3); }, 2},
        LzwCase{"PeriodTwo",
                [] {
                  return Repeating(20000, {0, 1});
                },
                2},
        LzwCase{"PeriodSeven",
                [] {
                  return Repeating(30011, {5, 1, 4, 1, 5, 9, 2});
                },
                4},
        LzwCase{"RandomRuns", [] { return Runs(200000, 21); }, 3},
        // Noise fills the code table again and again, so the stream carries many clear codes.
        LzwCase{"Noise256", [] { return Noise(150000, 256, 22); }, 8},
        LzwCase{"NoiseFourColours", [] { return Noise(50000, 4, 23); }, 2}),
    [](const testing::TestParamInfo<LzwCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace quelda
