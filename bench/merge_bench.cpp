// quelda-card merge's work for a team of 1,000 people: reading the sheet, a card for every row
// filled from the template and written as card file bytes, and with images each card also
// rendered with the program's text painter and encoded as a GIF. Files are kept in memory, so
// the figures leave the disk out. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/card_document.h"
#include "document/card_merge.h"
#include "document/template_fill.h"
#include "document/text_table_labels.h"
#include "platform/qt_text_painter.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {
namespace {

constexpr int kRows = 1000;

class DiscardingOutput final : public MergeOutput {
 public:
  bool Write(const std::string&, const std::vector<std::uint8_t>& bytes) override {
    written += bytes.size();
    return true;
  }
  void Refuse(const std::string&) override { ++refused; }
  std::size_t written = 0;
  int refused = 0;
};

std::string Sheet() {
  std::string sheet =
      "\xEF\xBB\xBF"
      "First Name,Last Name,Company,Phone,E-mail,City,State,Zip Code\r\n";
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    sheet += "Jo" + n + ",M\xC3\xBCller,\"Smith, Sons & \"\"Co\"\"\",555 0" + n + ",jo" + n +
             "@example.com,Springfield,IL,62701\r\n";
  }
  return sheet;
}

// The default card of the program as the design, with its own texts measured by the painter.
struct Merge {
  QtTextPainter painter;
  TextTable texts;
  CountryTable countries;
  TextTableLabels labels{texts, countries};
  CardDocument design;
  std::string sheet = Sheet();

  Merge() {
    LoadProgramTexts(texts);
    CardDocument card;
    card.SetLabelTexts(&labels);
    card.SetTextPainter(&painter);
    card.ApplyDefaultLabels();
    card.BuildDefaultLayout();
    const std::vector<std::uint8_t> bytes = card.WriteDocument(true);
    ReadTemplateDesign(bytes.data(), bytes.size(), design);
  }

  void Run(benchmark::State& state, ImageFileType image) {
    MergeOptions options;
    options.image = image;
    for (auto _ : state) {
      DiscardingOutput output;
      MergeCards(sheet, design, labels, &painter, options, output);
      if (output.refused != 0) state.SkipWithError("rows refused");
      benchmark::DoNotOptimize(output.written);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
  }
};

void BM_Merge1000Rows(benchmark::State& state) { Merge().Run(state, ImageFileType::kUnsupported); }
BENCHMARK(BM_Merge1000Rows)->Unit(benchmark::kMillisecond);

void BM_Merge1000RowsWithGifs(benchmark::State& state) { Merge().Run(state, ImageFileType::kGif); }
BENCHMARK(BM_Merge1000RowsWithGifs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quelda

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
