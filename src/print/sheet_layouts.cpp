/*
 * Holds a fixed table of common business-card sheets and moves values between it and the print
 * settings. MatchingSheetLayout finds the table entry equal to the set in use, and
 * ApplySheetLayout copies an entry into the set of its unit.
 */
#include "print/sheet_layouts.h"

#include "print/sheet_values.h"

namespace quelda {

// The table is built once on the first call and lives for the whole run, so the returned reference
// stays valid; each entry's ten values are in sheet_slot order.
const std::vector<SheetLayout>& CommonSheetLayouts() {
  // Two columns of five cards, centred on the paper.
  static const std::vector<SheetLayout> layouts = {
      {"10 cards of 3.5 x 2 in on US Letter",
       false,
       {"8.5", "11", "3.5", "2", "0.75", "0.5", "5", "2", "0", "0"}},
      {"10 cards of 85 x 55 mm on A4",
       true,
       {"210", "297", "85", "55", "20", "11", "5", "2", "0", "0"}},
      {"10 cards of 85 x 54 mm (credit card size) on A4",
       true,
       {"210", "297", "85", "54", "20", "13.5", "5", "2", "0", "0"}},
      {"10 cards of 90 x 50 mm on A4",
       true,
       {"210", "297", "90", "50", "15", "23.5", "5", "2", "0", "0"}},
  };
  return layouts;
}

int MatchingSheetLayout(const PrintSettings& settings) {
  const auto& layouts = CommonSheetLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i)
    if (layouts[i].millimetres == settings.millimetres && layouts[i].values == CurrentSet(settings))
      return static_cast<int>(i);
  return -1;
}

void ApplySheetLayout(const SheetLayout& layout, PrintSettings& settings) {
  settings.millimetres = layout.millimetres;
  CurrentSet(settings) = layout.values;
}

}  // namespace quelda
