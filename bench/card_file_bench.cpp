// Writing and reading a card of 100,000 objects: the card file's throughput.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/user_info.h"

namespace {

constexpr int kObjects = 100000;

// Lines with fonts and brushes and short texts, like a real card but many more of them.
const quelda::TUserInfo& LargeCard() {
  static quelda::TUserInfo* info = [] {
    auto* card = new quelda::TUserInfo;
    for (int i = 0; i < 200; ++i) card->SetInfo(i + 1, "Information item " + std::to_string(i));
    for (int i = 0; i < kObjects; ++i) {
      quelda::CardObject* object = card->SetObject(30000 + i, "Line of text number " + std::to_string(i));
      object->left = i % 300;
      object->top = i % 200;
      object->brush = quelda::Brush{0xFFFFFF, quelda::BrushStyle::kClear};
    }
    return card;
  }();
  return *info;
}

void BM_WriteCard(benchmark::State& state) {
  const quelda::TUserInfo& card = LargeCard();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> file = card.WriteDocument(false);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteCard)->Unit(benchmark::kMillisecond);

void BM_ReadCard(benchmark::State& state) {
  const std::vector<std::uint8_t> file = LargeCard().WriteDocument(false);
  for (auto _ : state) {
    quelda::TUserInfo info;
    const bool ok = info.ReadDocument(file.data(), file.size(), false);
    if (!ok) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(info.CountObjects());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(file.size()) * state.iterations());
}
BENCHMARK(BM_ReadCard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
