// The AVX2 passes of Rescale. They compute the same whole-number sums as the portable passes (see
// rescale_passes.cpp), only in a different order, with the weights narrowed to 16 bits where the
// table allows it, and divide in single precision exactly as ChannelDivider does.
//
// Only the functions marked with the avx2 target use AVX2, and only after Avx2Available() said
// yes; the rest of this file is built for the plain x86-64 baseline like the rest of the program.

#include "imaging/rescale_passes.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUELDA_RESCALE_AVX2 1
#define QUELDA_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#endif

#include <cstring>

namespace quelda::rescale {

#if QUELDA_RESCALE_AVX2
namespace {

// A weighted sum reads weights times pixels; with 16-bit weights a multiply-add of two products
// cannot overflow, and as long as the weights of a run, taken as positive, stay below this, no
// partial sum reaches 2^30 either: it fits in 32 bits and converts to a float below 2^31.
// Real tables stay far below (a few thousand).
constexpr long long kLargestAbsoluteWeightSum = 1LL << 22;
constexpr int kShortMax = 32767;
constexpr int kShortMin = -32768;

bool FitsShortWeights(const AxisTable& table) {
  for (int target = 0; target < table.Targets(); ++target) {
    long long absoluteSum = 0;
    const int* weights = table.Weights(target);
    for (int k = 0; k < table.RunLength(target); ++k) {
      if (weights[k] < kShortMin || weights[k] > kShortMax) return false;
      absoluteSum += weights[k] < 0 ? -weights[k] : weights[k];
    }
    if (absoluteSum > kLargestAbsoluteWeightSum) return false;
  }
  return true;
}

// Two 16-bit weights in one 32-bit lane, the first in the low half, as a multiply-add takes them.
std::int32_t WeightPair(int low, int high) {
  const auto lowBits = static_cast<std::uint32_t>(static_cast<std::uint16_t>(low));
  const auto highBits = static_cast<std::uint32_t>(static_cast<std::uint16_t>(high));
  return static_cast<std::int32_t>(lowBits | (highBits << 16));
}

// ---- Horizontal pass ----

// A horizontal step reads four source pixels (12 bytes) with one 16-byte load.
constexpr int kPixelsPerStep = 4;
constexpr std::size_t kStepLoadBytes = 16;

struct ColumnPlan {
  std::size_t firstByte;  // of the run's first pixel in a source row
  int stepBegin;          // index of the first weight pair of the run, two pairs per step
  int steps;
  ChannelDivider divider;
};

struct HorizontalPlan {
  std::vector<ColumnPlan> columns;
  std::vector<std::int32_t> weightPairs;
  std::size_t readEnd = 0;  // bytes read from the start of a row, at most
};

HorizontalPlan PlanColumns(const AxisTable& table) {
  HorizontalPlan plan;
  for (int x = 0; x < table.Targets(); ++x) {
    const int runLength = table.RunLength(x);
    const int steps = (runLength + kPixelsPerStep - 1) / kPixelsPerStep;
    const auto firstByte = static_cast<std::size_t>(table.first[static_cast<std::size_t>(x)]) * 3;
    plan.columns.push_back({firstByte, static_cast<int>(plan.weightPairs.size() / 2), steps,
                            table.divider[static_cast<std::size_t>(x)]});
    const int* weights = table.Weights(x);
    auto weightAt = [&](int k) { return k < runLength ? weights[k] : 0; };
    for (int k = 0; k < steps * kPixelsPerStep; k += 2) {
      plan.weightPairs.push_back(WeightPair(weightAt(k), weightAt(k + 1)));
    }
    if (steps > 0) {
      const std::size_t lastLoad =
          firstByte + static_cast<std::size_t>(steps - 1) * kPixelsPerStep * 3;
      plan.readEnd = std::max(plan.readEnd, lastLoad + kStepLoadBytes);
    }
  }
  return plan;
}

// Each 128-bit half of a step turns two of the four loaded pixels into 16-bit lanes red, red,
// green, green, blue, blue, 0, 0 (-1 selects a zero), ready for a multiply-add with a weight
// pair: the low half takes pixels 0 and 1, the high half pixels 2 and 3.
QUELDA_AVX2 __m256i StepShuffle() {
  return _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                          6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
}

QUELDA_AVX2 __m256i StepProducts(const std::uint8_t* pixels, __m256i shuffle, __m256i weights) {
  const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m256i lanes = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(loaded), shuffle);
  return _mm256_madd_epi16(lanes, weights);
}

// The quotients of ChannelDivider::FastChannel, before clamping. Every sum from 0 to the largest
// that gives 255 converts to float exactly, so those quotients are the same; the packing that
// follows saturates to 0 and 255, which clamps the rest: a negative sum gives a quotient of 0 or
// below, and a larger one a quotient of 256 or more (its float may be rounded, never below 256).
QUELDA_AVX2 __m256i DivideLanes(__m256i sums, const ChannelDivider& divider) {
  return _mm256_cvttps_epi32(
      _mm256_div_ps(_mm256_cvtepi32_ps(sums), _mm256_set1_ps(divider.FloatDivisor())));
}

// Divides the sums red, green, blue, (0) of one column in two rows (low and high half) and
// stores three bytes into each row, plus one byte the row slack or the next pixel absorbs.
QUELDA_AVX2 void StoreColumn(__m256i sums, const ChannelDivider& divider, std::uint8_t* outA,
                             std::uint8_t* outB) {
  alignas(32) std::int32_t lanes[8];
  if (!divider.Fast()) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    for (int c = 0; c < 3; ++c) {
      outA[c] = divider.Channel(lanes[c]);
      outB[c] = divider.Channel(lanes[4 + c]);
    }
    return;
  }
  const __m256i words = _mm256_packs_epi32(DivideLanes(sums, divider), _mm256_setzero_si256());
  const __m256i bytes = _mm256_packus_epi16(words, _mm256_setzero_si256());
  const auto rowA = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
  const auto rowB =
      static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
  std::memcpy(outA, &rowA, sizeof rowA);
  std::memcpy(outB, &rowB, sizeof rowB);
}

// One pass over two source rows at once, which share the weights (a single row is passed twice).
QUELDA_AVX2 void HorizontalRowPair(const HorizontalPlan& plan, const std::uint8_t* inA,
                                   const std::uint8_t* inB, std::uint8_t* outA,
                                   std::uint8_t* outB) {
  const __m256i shuffle = StepShuffle();
  const std::int32_t* pairs = plan.weightPairs.data();
  std::uint8_t* storeA = outA;
  std::uint8_t* storeB = outB;
  for (const ColumnPlan& column : plan.columns) {
    const std::uint8_t* pixelsA = inA + column.firstByte;
    const std::uint8_t* pixelsB = inB + column.firstByte;
    const std::int32_t* weightPair = pairs + 2 * column.stepBegin;
    __m256i sumsA = _mm256_setzero_si256();
    __m256i sumsB = _mm256_setzero_si256();
    for (int step = 0; step < column.steps; ++step) {
      const __m256i weights = _mm256_blend_epi32(_mm256_set1_epi32(weightPair[0]),
                                                 _mm256_set1_epi32(weightPair[1]), 0xF0);
      sumsA = _mm256_add_epi32(sumsA, StepProducts(pixelsA, shuffle, weights));
      sumsB = _mm256_add_epi32(sumsB, StepProducts(pixelsB, shuffle, weights));
      pixelsA += kPixelsPerStep * 3;
      pixelsB += kPixelsPerStep * 3;
      weightPair += 2;
    }
    // Low half: row A's pixel pairs 0-1 plus 2-3; high half: row B's.
    const __m256i sums = _mm256_add_epi32(_mm256_permute2x128_si256(sumsA, sumsB, 0x20),
                                          _mm256_permute2x128_si256(sumsA, sumsB, 0x31));
    StoreColumn(sums, column.divider, storeA, storeB);
    storeA += 3;
    storeB += 3;
  }
}

// A source row as the kernel may read it: in place when the loads that run past its end stay
// inside the picture, else a copy with room after it.
class SourceRows {
 public:
  SourceRows(const Bitmap& source, std::size_t readEnd) : source_(source), readEnd_(readEnd) {}

  const std::uint8_t* Row(int y, std::vector<std::uint8_t>& copy) const {
    const std::size_t rowBytes = static_cast<std::size_t>(source_.Width()) * 3;
    const std::size_t start = rowBytes * static_cast<std::size_t>(y);
    if (start + std::max(readEnd_, rowBytes) <= source_.Data().size()) return source_.Row(y);
    copy.assign(std::max(readEnd_, rowBytes), 0);
    std::memcpy(copy.data(), source_.Row(y), rowBytes);
    return copy.data();
  }

 private:
  const Bitmap& source_;
  std::size_t readEnd_;
};

// ---- Vertical pass ----

// A vertical step handles 32 bytes of a row for two contributing rows.
constexpr std::size_t kVerticalBlock = 32;

struct RowPair {
  int rowA;
  int rowB;
  std::int32_t weights;
};

// The contributing rows of one target row, two by two, rows of weight 0 left out.
std::vector<RowPair> PairRows(const AxisTable& table, int target) {
  std::vector<RowPair> pairs;
  const int* weights = table.Weights(target);
  const int firstRow = table.first[static_cast<std::size_t>(target)];
  int pending = -1;
  for (int k = 0; k < table.RunLength(target); ++k) {
    if (weights[k] == 0) continue;
    if (pending < 0) {
      pending = k;
    } else {
      pairs.push_back({firstRow + pending, firstRow + k, WeightPair(weights[pending], weights[k])});
      pending = -1;
    }
  }
  if (pending >= 0) {
    pairs.push_back({firstRow + pending, firstRow + pending, WeightPair(weights[pending], 0)});
  }
  return pairs;
}

QUELDA_AVX2 __m256i WidenLow(__m256i bytes) {
  return _mm256_unpacklo_epi8(bytes, _mm256_setzero_si256());
}
QUELDA_AVX2 __m256i WidenHigh(__m256i bytes) {
  return _mm256_unpackhi_epi8(bytes, _mm256_setzero_si256());
}

// Bytes [begin, begin + 32) of one target row. Interleaving two rows byte by byte and widening
// to 16 bits works within each 128-bit half, so sums[0] holds bytes 0-3 and 16-19, sums[1]
// bytes 4-7 and 20-23, and so on; packing works within the halves too and restores the order.
QUELDA_AVX2 void VerticalBlock(const WorkPicture& work, const std::vector<RowPair>& pairs,
                               const ChannelDivider& divider, std::size_t begin,
                               std::uint8_t* out) {
  __m256i sums[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                     _mm256_setzero_si256()};
  for (const RowPair& pair : pairs) {
    const __m256i a =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(work.Row(pair.rowA) + begin));
    const __m256i b =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(work.Row(pair.rowB) + begin));
    const __m256i weights = _mm256_set1_epi32(pair.weights);
    const __m256i low = _mm256_unpacklo_epi8(a, b);
    const __m256i high = _mm256_unpackhi_epi8(a, b);
    sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(WidenLow(low), weights));
    sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(WidenHigh(low), weights));
    sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(WidenLow(high), weights));
    sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(WidenHigh(high), weights));
  }
  const __m256i first =
      _mm256_packs_epi32(DivideLanes(sums[0], divider), DivideLanes(sums[1], divider));
  const __m256i second =
      _mm256_packs_epi32(DivideLanes(sums[2], divider), DivideLanes(sums[3], divider));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + begin), _mm256_packus_epi16(first, second));
}

// A row narrower than a block, or with a divider the vector division cannot take, goes the
// portable way; the last block of a row overlaps the one before it and writes the same bytes.
QUELDA_AVX2 void VerticalRows(const WorkPicture& work, const AxisTable& rows, Bitmap& result) {
  const std::size_t rowBytes = static_cast<std::size_t>(result.Width()) * 3;
  for (int y = 0; y < result.Height(); ++y) {
    const ChannelDivider& divider = rows.divider[static_cast<std::size_t>(y)];
    if (rowBytes < kVerticalBlock || !divider.Fast()) {
      PortableVerticalRows(work, rows, y, y + 1, result);
      continue;
    }
    const std::vector<RowPair> pairs = PairRows(rows, y);
    std::uint8_t* out = result.Row(y);
    for (std::size_t begin = 0; begin < rowBytes; begin += kVerticalBlock) {
      VerticalBlock(work, pairs, divider, std::min(begin, rowBytes - kVerticalBlock), out);
    }
  }
}

}  // namespace

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

bool Avx2HorizontalPass(const Bitmap& source, const AxisTable& columns, WorkPicture& work) {
  if (!Avx2Available() || !FitsShortWeights(columns)) return false;
  const HorizontalPlan plan = PlanColumns(columns);
  const SourceRows rows(source, plan.readEnd);
  std::vector<std::uint8_t> copyA;
  std::vector<std::uint8_t> copyB;
  const int height = source.Height();
  for (int y = 0; y < height; y += 2) {
    const int yB = y + 1 < height ? y + 1 : y;
    HorizontalRowPair(plan, rows.Row(y, copyA), rows.Row(yB, copyB), work.Row(y), work.Row(yB));
  }
  return true;
}

bool Avx2VerticalPass(const WorkPicture& work, const AxisTable& rows, Bitmap& result) {
  if (!Avx2Available() || !FitsShortWeights(rows)) return false;
  VerticalRows(work, rows, result);
  return true;
}

#else  // not x86-64: the portable passes do all the work

bool Avx2Available() { return false; }
bool Avx2HorizontalPass(const Bitmap&, const AxisTable&, WorkPicture&) { return false; }
bool Avx2VerticalPass(const WorkPicture&, const AxisTable&, Bitmap&) { return false; }

#endif

}  // namespace quelda::rescale
