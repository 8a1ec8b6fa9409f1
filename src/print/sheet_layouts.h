#pragma once

#include <array>
#include <string>
#include <vector>

#include "controllers/print_settings.h"

namespace quelda {

// A sheet of business cards as sold: its unit and the ten values of the print window for it.
struct SheetLayout {
  std::string name;
  bool millimetres = false;
  std::array<std::string, 10> values;
};

// The common sheets the print window offers, so that a person need not measure one.
const std::vector<SheetLayout>& CommonSheetLayouts();

// The layout whose unit and values are those of the set in use, or -1 when none is.
int MatchingSheetLayout(const PrintSettings& settings);

// Switches to the layout's unit and puts its values into that unit's set.
void ApplySheetLayout(const SheetLayout& layout, PrintSettings& settings);

}  // namespace quelda
