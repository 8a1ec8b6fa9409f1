#pragma once

#include <array>
#include <string>

namespace quelda {

// The print window's settings: what to print and, for each unit, the paper and card sizes,
// margins, rows, columns and gaps (paper width, paper height, card width, card height, left
// margin, top margin, rows, columns, row gap, column gap). They start from these values and
// follow the units chosen in the Tools menu.
struct PrintSettings {
  bool cardOutlines = false;
  bool printGraphics = true;
  bool printText = true;
  bool cropMarks = false;
  bool singleCard = false;
  bool millimetres = false;
  std::array<std::string, 10> inches = {"8.5", "11", "3.5", "2", "0.75", "0.5", "5", "2", "0", "0"};
  std::array<std::string, 10> mm = {"210", "297", "85", "55", "20", "11", "5", "2", "0", "0"};
};

}  // namespace quelda
