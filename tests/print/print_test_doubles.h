#pragma once

#include <optional>
#include <vector>

#include "print/print_canvas.h"
#include "print/print_monitor.h"

namespace quelda::test {

// A print canvas that records what is drawn on it.
class RecordingCanvas final : public PrintCanvas {
 public:
  struct Fill {
    PixelRect rect;
    ColorRef colour;
  };
  struct Image {
    std::uint64_t id;
    int x, y;
    PixelRect visible;
    int width, height;
    std::optional<ColorRef> transparent;
    Bitmap bitmap;
  };
  struct Text {
    SheetText text;
    PixelRect visible;
  };

  explicit RecordingCanvas(PrinterMetrics metrics) : metrics_(metrics) {}
  PrinterMetrics Metrics() const override { return metrics_; }
  void FillRect(const PixelRect& rect, ColorRef colour) override {
    fills.push_back({rect, colour});
  }
  void DrawImage(const SheetImage& image, int x, int y, const PixelRect& visible) override {
    images.push_back({image.id, x, y, visible, image.bitmap.Width(), image.bitmap.Height(),
                      image.transparent, image.bitmap});
  }
  void DrawText(const SheetText& text, const PixelRect& visible) override {
    texts.push_back({text, visible});
  }

  std::vector<Fill> FillsOf(ColorRef colour) const {
    std::vector<Fill> matching;
    for (const Fill& fill : fills)
      if (fill.colour == colour) matching.push_back(fill);
    return matching;
  }

  std::vector<Fill> fills;
  std::vector<Image> images;
  std::vector<Text> texts;

 private:
  PrinterMetrics metrics_;
};

// A monitor that records the bars and asks to stop after a number of questions.
class ScriptedMonitor final : public PrintMonitor {
 public:
  void ShowCell(int ordinal, int cells) override { shownCells.push_back({ordinal, cells}); }
  void StartGraphics(int units) override { graphicsSteps.push_back(units); }
  void AdvanceGraphics() override { ++advances; }
  bool StopRequested() override { return ++questions > stopAfterQuestions; }

  int stopAfterQuestions = 1 << 30;
  int questions = 0;
  int advances = 0;
  std::vector<std::pair<int, int>> shownCells;
  std::vector<int> graphicsSteps;
};

// A page of US Letter at 600 dots per inch without unprintable margins, like a PDF file.
inline PrinterMetrics LetterAt600() { return {600, 600, 0, 0, 5100, 6600}; }

}  // namespace quelda::test
