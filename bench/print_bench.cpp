// Printing a sheet: ten cards with a background picture, two pictures (one transparent) and the
// default text lines, written as a PDF at 600 dpi through the same drawing the printer gets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "imaging/rescale.h"
#include "platform/qt_text_painter.h"
#include "print/qt/sheet_printing.h"

namespace quelda {
namespace {

constexpr int kLanczos = static_cast<int>(RescaleMethod::Lanczos);

// A picture with something in every pixel, so that compression cannot cheat.
Bitmap Photo(int width, int height, int seed) {
  Bitmap photo(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      photo.SetPixel(x, y,
                     MakeColorRef(static_cast<std::uint8_t>((x * 7 + seed) ^ y),
                                  static_cast<std::uint8_t>(y * 3 + seed),
                                  static_cast<std::uint8_t>((x + y) * 5)));
  return photo;
}

// A logo on a plain green ground, which is its transparent colour.
Bitmap Logo(int side) {
  Bitmap logo(side, side, MakeColorRef(0, 255, 0));
  for (int y = side / 4; y < 3 * side / 4; ++y)
    for (int x = 0; x < side; ++x)
      if ((x / 10 + y / 10) % 2 == 0) logo.SetPixel(x, y, MakeColorRef(200, 30, 30));
  return logo;
}

// An inserted picture: the card's copy at a scale, its full-size copy 10000 ids higher.
void Insert(CardDocument& info, std::int32_t id, const Bitmap& full, int percent, int left, int top,
            bool transparent) {
  const int width = full.Width() * percent / 100, height = full.Height() * percent / 100;
  // The card shows the picture resampled; its bottom-left pixel is its transparent colour.
  Picture shown = MakePicture(Rescale(full, width, height, kLanczos), transparent);
  CardObject* object = info.SetObject(id, "picture.bmp", &shown);
  object->left = left;
  object->top = top;
  object->width = width;
  object->height = height;
  object->colour = shown.transparentColour;
  Picture original = MakePicture(full, false);
  const std::int32_t copyId = id == object_id::kBackgroundPicture
                                  ? object_id::kBackgroundFullSize
                                  : id + object_id::kFullSizeCopyOffset;
  CardObject* copy = info.SetObject(copyId, "picture.bmp", &original);
  copy->left = percent;
  copy->top = kLanczos;
  copy->width = full.Width();
  copy->height = full.Height();
}

class SheetBench {
 public:
  SheetBench() {
    info_.SetTextPainter(&painter_);
    info_.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info_.ApplyDefaultLabels();
    info_.BuildDefaultLayout();
    for (const auto& [id, text] : {std::pair{1, "Ann Example"},
                                   {7, "Example Works"},
                                   {39, "555 0100"},
                                   {45, "555 0101"},
                                   {73, "ann@example.com"},
                                   {76, "www.example.com"}})
      if (CardObject* line = info_.FindObject(id)) line->text = text;
    Insert(info_, object_id::kBackgroundPicture, Photo(672, 384, 1), 50, 0, 0, false);
    Insert(info_, 10000, Logo(200), 40, 250, 20, true);
    Insert(info_, 10001, Photo(300, 400, 9), 20, 20, 20, false);
    path_ = (std::filesystem::temp_directory_path() /
             ("quelda-print-bench-" + std::to_string(::getpid()) + ".pdf"))
                .string();
  }
  ~SheetBench() { std::filesystem::remove(path_); }

  bool Write() { return WriteSheetPdf(path_, info_, settings_, "Business card print"); }
  std::uintmax_t FileSize() const { return std::filesystem::file_size(path_); }

 private:
  QtTextPainter painter_;
  CardDocument info_;
  PrintSettings settings_;
  std::string path_;
};

void BM_TenCardSheetAsPdfAt600Dpi(benchmark::State& state) {
  SheetBench bench;
  for (auto _ : state) {
    if (!bench.Write()) state.SkipWithError("the PDF could not be written");
  }
  state.counters["pdf_bytes"] = static_cast<double>(bench.FileSize());
}
BENCHMARK(BM_TenCardSheetAsPdfAt600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quelda

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
