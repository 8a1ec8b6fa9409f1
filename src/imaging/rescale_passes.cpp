/*
 * Portable rescaling passes, and the dispatch that picks between them and the AVX2 kernels. The
 * horizontal pass turns each source row into a work row of target width using the column table.
 * The vertical pass then mixes work rows into each target row using the row table. Every channel
 * is a whole-number weighted sum divided by its target's ChannelDivider, so the result does not
 * depend on which kernel ran. HorizontalPass must fill the work picture before VerticalPass reads
 * it.
 */
#include "imaging/rescale_passes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quelda::rescale {
namespace {

// Bytes of a work row handled together by the portable vertical pass: a fixed count the compiler
// turns into vector instructions, with the sums kept in registers.
constexpr std::size_t kVerticalBlock = 16;

void HorizontalRow(const std::uint8_t* in, const AxisTable& columns, std::uint8_t* out) {
  const int targetWidth = columns.Targets();
  for (int x = 0; x < targetWidth; ++x) {
    // first[x] is a pixel index, and times three it becomes the byte offset of that pixel in the
    // RGB row.
    const std::uint8_t* pixel = in + 3 * static_cast<std::ptrdiff_t>(columns.first[x]);
    const int* weight = columns.Weights(x);
    const int runLength = columns.RunLength(x);
    int red = 0;
    int green = 0;
    int blue = 0;
    // A run covers consecutive source pixels, so the pointer moves one pixel (3 bytes) per weight
    // instead of looking up an index.
    for (int k = 0; k < runLength; ++k, pixel += 3) {
      red += weight[k] * pixel[0];
      green += weight[k] * pixel[1];
      blue += weight[k] * pixel[2];
    }
    const ChannelDivider& divider = columns.divider[static_cast<std::size_t>(x)];
    out[3 * x] = divider.Channel(red);
    out[3 * x + 1] = divider.Channel(green);
    out[3 * x + 2] = divider.Channel(blue);
  }
}

// Adds the contributing rows for bytes [begin, begin + count) of one target row, count at most
// kVerticalBlock, and writes the channels.
void VerticalBlock(const WorkPicture& work, const AxisTable& rows, int targetRow, std::size_t begin,
                   std::size_t count, std::uint8_t* out) {
  int sums[kVerticalBlock] = {};
  const int* weights = rows.Weights(targetRow);
  const int runLength = rows.RunLength(targetRow);
  const int firstRow = rows.first[static_cast<std::size_t>(targetRow)];
  for (int k = 0; k < runLength; ++k) {
    const int weight = weights[k];
    // Weight 0 only fills gaps between contributions, so skipping it saves a row read without
    // changing the sum.
    if (weight == 0) continue;
    const std::uint8_t* in = work.Row(firstRow + k) + begin;
    // The constant trip count of full blocks lets the compiler vectorize; only a row's last,
    // shorter block takes the variable loop.
    if (count == kVerticalBlock) {
      for (std::size_t i = 0; i < kVerticalBlock; ++i) sums[i] += weight * in[i];
    } else {
      for (std::size_t i = 0; i < count; ++i) sums[i] += weight * in[i];
    }
  }
  const ChannelDivider& divider = rows.divider[static_cast<std::size_t>(targetRow)];
  if (count == kVerticalBlock && divider.Fast()) {
    for (std::size_t i = 0; i < kVerticalBlock; ++i) out[begin + i] = divider.FastChannel(sums[i]);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[begin + i] = divider.Channel(sums[i]);
  }
}

}  // namespace

void PortableHorizontalPass(const Bitmap& source, const AxisTable& columns, WorkPicture& work) {
  for (int y = 0; y < source.Height(); ++y) HorizontalRow(source.Row(y), columns, work.Row(y));
}

void PortableVerticalRows(const WorkPicture& work, const AxisTable& rows, int firstRow, int endRow,
                          Bitmap& result) {
  const std::size_t rowBytes = static_cast<std::size_t>(result.Width()) * 3;
  for (int y = firstRow; y < endRow; ++y) {
    std::uint8_t* out = result.Row(y);
    // Blocks ignore pixel boundaries because each byte's sum is independent; e.g. a 10-pixel row
    // (30 bytes) runs as blocks of 16 and 14.
    for (std::size_t begin = 0; begin < rowBytes; begin += kVerticalBlock) {
      VerticalBlock(work, rows, y, begin, std::min(kVerticalBlock, rowBytes - begin), out);
    }
  }
}

bool KernelsAvailable(PassKernels kernels) {
  return kernels == PassKernels::Portable || Avx2Available();
}

void HorizontalPass(PassKernels kernels, const Bitmap& source, const AxisTable& columns,
                    WorkPicture& work) {
  // The AVX2 kernel returns false without writing when it cannot run, so the portable pass then
  // does all rows.
  if (kernels == PassKernels::Avx2 && Avx2HorizontalPass(source, columns, work)) return;
  PortableHorizontalPass(source, columns, work);
}

void VerticalPass(PassKernels kernels, const WorkPicture& work, const AxisTable& rows,
                  Bitmap& result) {
  if (kernels == PassKernels::Avx2 && Avx2VerticalPass(work, rows, result)) return;
  PortableVerticalRows(work, rows, 0, result.Height(), result);
}

}  // namespace quelda::rescale
