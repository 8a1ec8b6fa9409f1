#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Finds the palette entry nearest to a colour by squared RGB distance, the lower index winning a
// tie. A plain scan of 256 entries per pixel is too slow for photographs, so the colour cube is
// cut into cells, level by level finer (4, 8, 16 and 32 per channel), and a cell keeps the short
// list of entries that can be nearest to any colour inside it, drawn from its parent's list, which
// already holds every entry that can win anywhere in the parent. A cell of the finest level makes
// its list only when it is asked a second time: one search is cheaper in the parent's longer list
// than making the cell's own, and the palette refinement asks most of those cells once.
class NearestColorFinder {
 public:
  static constexpr std::size_t kMaxEntries = 256;

  NearestColorFinder() = default;
  explicit NearestColorFinder(std::span<const ColorRef> palette) { SetPalette(palette); }

  // Starts over with another palette, keeping the cell tables' memory. Entries past kMaxEntries
  // are ignored.
  void SetPalette(std::span<const ColorRef> palette);

  std::uint8_t Nearest(ColorRef color);

 private:
  static constexpr int kLevels = 4;
  static constexpr int kFirstLevelBits = 2;

  struct Entry {
    std::int16_t red, green, blue;
  };
  // A cell's list: the positions [start, start + size) of lists_.
  struct CellList {
    std::uint32_t start = 0;
    std::uint16_t size = 0;  // kAskedOnce: asked once, searched in the parent's list
    // The palette this cell was last asked about; a cell of an older one counts as never asked.
    std::uint16_t palette_serial = 0;
  };
  static constexpr std::uint16_t kAskedOnce = 0xFFFF;

  // The list of entries to search for a colour on a level; level -1 is the whole palette.
  CellList CandidatesOf(int level, int red, int green, int blue);
  CellList MakeList(int level, int red, int green, int blue, CellList parent);

  // The palette, small enough to stay in the nearest cache while the lists are read.
  std::vector<Entry> entries_;
  // Entry indices: the whole palette in order first, then the cells' lists, each in palette order.
  std::vector<std::uint8_t> lists_;
  std::uint16_t palette_serial_ = 0;
  std::array<std::vector<CellList>, kLevels> cells_;
};

}  // namespace quelda
