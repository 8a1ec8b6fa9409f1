#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Finds the palette entry nearest to a colour by squared RGB distance, the lower index winning a
// tie. A plain scan of 256 entries per pixel is too slow for photographs, so the colour cube is
// cut into cells and each cell, the first time it is asked about, keeps the short list of entries
// that can be nearest to any colour inside it; recent answers are kept in a small cache.
class NearestColorFinder {
 public:
  static constexpr std::size_t kMaxEntries = 256;

  // Entries past kMaxEntries are ignored.
  explicit NearestColorFinder(std::span<const ColorRef> palette);

  std::uint8_t Nearest(ColorRef color);

 private:
  // Cells get finer level by level, 8, 16 and then 32 per channel; a cell's list is drawn from its
  // parent's, which already holds every entry that can win anywhere in the parent.
  static constexpr int kLevels = 3;
  static constexpr int kFirstLevelBits = 3;
  static constexpr int kCacheBits = 15;

  struct Candidate {
    std::int16_t red, green, blue;
    std::uint8_t index;
  };
  struct CellList {
    std::int32_t start = -1;  // -1 until the cell's candidates are known
    std::int32_t size = 0;
  };

  std::uint8_t Search(int red, int green, int blue);
  const CellList& ListOf(int level, int red, int green, int blue);
  void FillCell(int level, int red, int green, int blue, CellList& list);

  std::vector<Candidate> palette_;
  std::array<std::vector<CellList>, kLevels> cells_;
  std::vector<Candidate> candidates_;
  // Direct-mapped cache of answers; a key with bits above the 24 colour bits marks an empty line.
  std::vector<std::uint32_t> cache_keys_;
  std::vector<std::uint8_t> cache_answers_;
};

}  // namespace quelda
