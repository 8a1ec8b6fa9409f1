// Writing and reading a card of 100,000 objects: the card file's throughput. "Plain" objects
// carry a short text and no font or brush (about 5 MB in all); "styled" ones a font and a brush
// as well, as lines on a real card do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/card_document.h"

namespace {

constexpr int kObjects = 100000;

// The card file's bytes, made directly: building so many objects one at a time through the
// editing operations would measure default placement instead of the file.
std::vector<std::uint8_t> MakeCardFile(bool styled) {
  std::vector<std::uint8_t> bytes;
  auto put = [&](std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  auto putText = [&](const std::string& text) {
    put(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  };
  put(2384597);
  put(2000);
  put(200);
  for (int i = 0; i < 200; ++i) {
    put(i + 1);
    putText("Information item " + std::to_string(i));
  }
  put(5733298);
  put(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    for (std::int32_t field : {30000 + i, i % 300, i % 200, 40, 12, 0, 1, 0, 0, 0}) put(field);
    putText("Line " + std::to_string(i));
    put(styled ? 1 : 0);  // font
    if (styled) {
      for (std::int32_t field : {1, 0, -11, 0, 96, 8, 0, 0, 0, 0}) put(field);
      putText("Arial");
    }
    put(styled ? 1 : 0);  // brush
    if (styled) {
      put(0xFFFFFF);
      put(1);
    }
    put(0);  // picture
  }
  put(9132875);
  return bytes;
}

quelda::CardDocument* MakeCard(bool styled) {
  auto* card = new quelda::CardDocument;
  const std::vector<std::uint8_t> file = MakeCardFile(styled);
  card->ReadDocument(file.data(), file.size(), false);
  if (!styled)
    for (const quelda::CardObject& object : card->Objects())
      card->FindObject(object.id)->font.reset();
  return card;
}

const quelda::CardDocument& Card(bool styled) {
  static quelda::CardDocument* plain = MakeCard(false);
  static quelda::CardDocument* withStyle = MakeCard(true);
  return styled ? *withStyle : *plain;
}

void BM_WriteCard(benchmark::State& state) {
  const quelda::CardDocument& card = Card(state.range(0) != 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> file = card.WriteDocument(false);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteCard)->ArgName("styled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadCard(benchmark::State& state) {
  const std::vector<std::uint8_t> file = Card(state.range(0) != 0).WriteDocument(false);
  for (auto _ : state) {
    quelda::CardDocument info;
    if (!info.ReadDocument(file.data(), file.size(), false)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(info.CountObjects());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(file.size()) * state.iterations());
}
BENCHMARK(BM_ReadCard)->ArgName("styled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
