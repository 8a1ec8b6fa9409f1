// The stored print settings from arbitrary bytes: the input, cut at each line break, gives the
// strings of printVars1..12, printVarsAdd1..4 and 7..10, and printVarsOpt, as a person or another
// program could have left them in the settings store. Read back, they keep the sheet within the
// print window's ranges, and a sheet of cards drawn from them on printers of common resolutions
// stays within int arithmetic; what the writer writes reads back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controllers/print_settings.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "platform/registry.h"
#include "print/card_sheet_drawing.h"
#include "print/print_canvas.h"
#include "print/print_monitor.h"
#include "print/print_settings_registry.h"
#include "print/sheet_layout.h"
#include "print/sheet_values.h"
#include "text/settings_store.h"

namespace {

using quelda::PrintSettings;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// The store's names in the order the input gives their strings.
std::vector<std::string> ValueNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("printVars" + std::to_string(i));
  for (int i : {1, 2, 3, 4, 7, 8, 9, 10}) names.push_back("printVarsAdd" + std::to_string(i));
  names.push_back("printVarsOpt");
  return names;
}

// Takes what is drawn and throws it away.
class DiscardingCanvas final : public quelda::PrintCanvas {
 public:
  explicit DiscardingCanvas(quelda::PrinterMetrics metrics) : metrics_(metrics) {}
  quelda::PrinterMetrics Metrics() const override { return metrics_; }
  void FillRect(const quelda::PixelRect&, quelda::ColorRef) override {}
  void DrawImage(const quelda::SheetImage&, int, int, const quelda::PixelRect&) override {}
  void DrawText(const quelda::SheetText&, const quelda::PixelRect&) override {}

 private:
  quelda::PrinterMetrics metrics_;
};

// Stops the drawing after a few cells: the first cells and the crop marks are drawn, and the
// positions of the last cell are checked on their own (a hundred by a hundred cells take long).
class StoppingMonitor final : public quelda::PrintMonitor {
 public:
  static constexpr int kAnswered = 64;
  void ShowCell(int, int) override {}
  void StartGraphics(int) override {}
  void AdvanceGraphics() override {}
  bool StopRequested() override { return ++questions > kAnswered; }
  int questions = 0;
};

bool SameSettings(const PrintSettings& a, const PrintSettings& b) {
  return a.inches == b.inches && a.mm == b.mm && a.cardOutlines == b.cardOutlines &&
         a.printGraphics == b.printGraphics && a.printText == b.printText &&
         a.cropMarks == b.cropMarks && a.singleCard == b.singleCard;
}

void CheckSheet(const PrintSettings& settings) {
  const quelda::SheetInches sheet = quelda::ReadSheetInches(settings);
  const double maxInches = quelda::kMaxSheetLength;  // millimetres give less
  for (const double length : {sheet.cardWidth, sheet.cardHeight})
    Check(length > 0 && length <= maxInches);
  for (const double length : {sheet.leftMargin, sheet.topMargin, sheet.rowGap, sheet.columnGap})
    Check(length >= 0 && length <= maxInches);
  for (const int count : {sheet.rows, sheet.columns})
    Check(count >= 0 && count <= quelda::kMaxSheetCount);
  if (const auto paper = quelda::ReadPaperInches(settings))
    Check(paper->first > 0 && paper->first <= maxInches && paper->second > 0 &&
          paper->second <= maxInches);
  for (int slot = 0; slot < quelda::sheet_slot::kCount; ++slot)
    (void)quelda::AcceptsSlotText(slot, quelda::CurrentSet(settings)[slot]);
}

// A card of text lines on a red background: the drawing's positions are what is checked (the
// sanitizers stop any sum that overflows), not the pictures.
const quelda::CardDocument& TextCard() {
  static quelda::CardDocument info;
  if (info.Objects().empty()) {
    info.SetObject(quelda::object_id::kCardGeometry, "12,10,336,192");
    info.SetBackgroundColour(0x0000FF);
    for (int line = 1; line <= 3; ++line) {
      quelda::CardObject* object = info.SetObject(line, "Jo Smith");
      object->left = 300 * line;
      object->top = 180;
    }
  }
  return info;
}

// A cell's position is the exact sum, or (too far out for an int) a position far off the paper.
void CheckPosition(int position, std::int64_t exact) {
  if (exact >= -quelda::kFarAwayPixels && exact <= quelda::kFarAwayPixels)
    Check(position == exact);
  else
    Check(position == (exact < 0 ? -quelda::kFarAwayPixels : quelda::kFarAwayPixels));
}

void CheckCells(const quelda::SheetPixels& sheet) {
  const int lastColumn = std::max(sheet.columns - 1, 0);
  const int lastRow = std::max(sheet.rows - 1, 0);
  for (const auto& [column, row] : {std::pair{0, 0}, std::pair{lastColumn, lastRow}}) {
    const quelda::PixelRect cell = quelda::CellAt(sheet, column, row);
    CheckPosition(cell.left,
                  sheet.left + std::int64_t{column} * (sheet.cardWidth + sheet.columnGap));
    CheckPosition(cell.top, sheet.top + std::int64_t{row} * (sheet.cardHeight + sheet.rowGap));
    Check(cell.right - cell.left == sheet.cardWidth && cell.bottom - cell.top == sheet.cardHeight);
  }
}

void CheckDrawing(const PrintSettings& settings) {
  for (const int dpi : {600, 4800}) {
    const quelda::PrinterMetrics printer{dpi, dpi, dpi / 8, dpi / 6, 17 * dpi / 2, 11 * dpi};
    CheckCells(quelda::ToPrinterPixels(quelda::ReadSheetInches(settings), printer, 336, 192));
    DiscardingCanvas canvas(printer);
    StoppingMonitor monitor;
    const bool ended = quelda::DrawCardSheet(TextCard(), settings, canvas, monitor);
    Check(ended == (monitor.questions <= StoppingMonitor::kAnswered));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quelda::Registry registry(":memory:", quelda::Registry::Seeding::kNone);
  static const std::vector<std::string> names = ValueNames();
  const std::string key = quelda::SettingsStore::PrintSettingsKey();
  registry.DeleteKey(quelda::Hive::kCurrentUser, key);
  quelda::RegistryKey stored = registry.CreateKey(quelda::Hive::kCurrentUser, key);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < names.size() && !input.empty(); ++i) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    stored.WriteString(names[i], input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
  }

  PrintSettings settings;
  quelda::ReadPrintSettings(registry, settings);
  for (const bool millimetres : {false, true}) {
    settings.millimetres = millimetres;
    CheckSheet(settings);
    CheckDrawing(settings);
  }

  quelda::WritePrintSettings(registry, settings);
  PrintSettings again;
  again.cardOutlines = !settings.cardOutlines;
  again.printGraphics = !settings.printGraphics;
  again.printText = !settings.printText;
  again.cropMarks = !settings.cropMarks;
  again.singleCard = !settings.singleCard;
  again.inches.fill("x");
  again.mm.fill("x");
  quelda::ReadPrintSettings(registry, again);
  Check(SameSettings(again, settings));
  return 0;
}
