// One keystroke in an information line until the card image shows it: the information pages'
// write path (item, card line, tag, undo snapshot, announcements) and a full render of the card
// with the program's text painter. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "document/text_table_labels.h"
#include "editor/information/information_writer.h"
#include "platform/qt_text_painter.h"
#include "text/countries.h"
#include "text/lang.h"

namespace quelda {
namespace {

// A new card with a name, a company, a title and two phone numbers, as a person has typed them.
struct TypedCard {
  QtTextPainter painter;
  TextTable texts;
  CountryTable countries;
  TextTableLabels labels{texts, countries};
  CardDocument info;
  DocumentController document{info};
  InformationWriter writer{document};

  TypedCard() {
    texts.LoadBuiltInTexts();
    info.SetTextPainter(&painter);
    info.SetLabelTexts(&labels);
    document.Reset();
    writer.TypeLine(2, "Jordan");
    writer.TypeLine(4, "Smith");
    writer.TypeLine(7, "Smith & Partners Consulting");
    writer.TypeLine(173, "Senior Consultant");
    writer.TypeLine(39, "+1 555 0100");
    writer.TypeLine(45, "+1 555 0101");
  }
};

// Typing on in the same box: the common case, one undo step for the whole word.
void BM_KeystrokeInALine(benchmark::State& state) {
  TypedCard card;
  std::string text = "+1 555 01";
  for (auto _ : state) {
    text.push_back(static_cast<char>('0' + text.size() % 10));
    if (text.size() > 40) text.resize(9);
    card.writer.TypeLine(51, text);
    Bitmap image = RenderCardImage(card.info);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_KeystrokeInALine)->Unit(benchmark::kMicrosecond);

// The first keystroke in another box: it also records the card for undo.
void BM_KeystrokeStartingAnUndoStep(benchmark::State& state) {
  TypedCard card;
  int i = 0;
  for (auto _ : state) {
    const bool first = (++i % 2) == 0;
    card.writer.TypeLine(first ? 2 : 4, first ? "Jordan" + std::to_string(i % 7) : "Smith");
    Bitmap image = RenderCardImage(card.info);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_KeystrokeStartingAnUndoStep)->Unit(benchmark::kMicrosecond);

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
