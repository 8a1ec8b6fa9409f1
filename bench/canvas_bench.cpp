// The card canvas's paths a person feels: one pointer move of a drag until the screen shows it,
// and repainting a card with a background picture and twenty objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/canvas/card_canvas.h"
#include "editor/canvas/card_view.h"
#include "online/popup_host.h"
#include "panels/main_window_services.h"
#include "platform/registry.h"
#include "platform/scripted_dialogs.h"
#include "platform/shell.h"
#include "shell/main_window.h"

namespace quelda {
namespace {

constexpr int kTextLines = 17;
constexpr int kPictures = 3;
constexpr std::int32_t kFirstFreeLine = 192;

Bitmap Tile() {
  Bitmap tile(48, 48);
  for (int y = 0; y < tile.Height(); ++y)
    for (int x = 0; x < tile.Width(); ++x)
      tile.SetPixel(x, y,
                    MakeColorRef(static_cast<std::uint8_t>(200 + x), 220,
                                 static_cast<std::uint8_t>(180 + y)));
  return tile;
}

// The main window with page one on a sandbox, a card with a tiled background picture, seventeen
// text lines and three pictures.
class CanvasBench {
 public:
  CanvasBench() {
    root_ = std::filesystem::temp_directory_path() /
            ("quelda-canvas-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "home" / "Documents");
    ::setenv("QUELDA_ROOT", root_.c_str(), 1);
    MainWindowEnvironment environment;
    environment.dialogs = &dialogs_;
    environment.shell = &shell_;
    environment.registry = &registry_;
    environment.screenSize = QSize(1280, 900);
    environment.terminate = [] {};
    form_ = std::make_unique<MainWindow>(std::move(environment));
    MainWindowServices& services = form_->Services();
    popup_ = std::make_unique<PopupHost>(PopupHostServices{services, services, services, services});
    form_->AttachPopupHost(*popup_);
    form_->resize(1100, 760);
    form_->show();
    QApplication::processEvents();
    FillCard();
    canvas_ = FindCanvas(form_->Services());
  }
  ~CanvasBench() {
    popup_.reset();
    form_.reset();
    std::filesystem::remove_all(root_);
  }

  CardCanvas& Canvas() { return *canvas_; }
  CardDocument& Info() { return form_->Info(); }

  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    CardView& view = canvas_->View();
    const QPointF at(x + view.CardOrigin().x(), y + view.CardOrigin().y());
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }

 private:
  void FillCard() {
    CardDocument& info = form_->Info();
    const Picture background = MakePicture(Tile(), false);
    info.SetObject(object_id::kBackgroundPicture, "tile.bmp", &background);
    for (int line = 0; line < kTextLines; ++line) {
      const std::int32_t id = kFirstFreeLine + line;
      info.SetObject(id, "Line " + std::to_string(line) + " of the card, with some words");
      info.MoveObject(id, 10 + (line % 3) * 90, 8 + line * 10);
    }
    for (int picture = 0; picture < kPictures; ++picture) {
      const Picture logo = MakePicture(
          Bitmap(40, 30, MakeColorRef(static_cast<std::uint8_t>(60 * picture), 90, 200)), true);
      const std::int32_t id = object_id::kFirstPicture + picture;
      info.SetObject(id, "logo.bmp", &logo);
      info.MoveObject(id, 200 + picture * 35, 40 + picture * 30);
    }
    FindCanvas(form_->Services())->RepaintCard();
    QApplication::processEvents();
  }

  std::filesystem::path root_;
  Registry registry_{":memory:", Registry::Seeding::kNone};
  ScriptedDialogs dialogs_;
  RecordingShell shell_;
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<PopupHost> popup_;
  CardCanvas* canvas_ = nullptr;
};

// Made on first use and dropped before the application object goes: the windows cannot outlive
// it (a static left to the exit handlers crashed the run after its last result).
std::unique_ptr<CanvasBench>& BenchHolder() {
  static std::unique_ptr<CanvasBench> bench;
  return bench;
}

CanvasBench& Bench() {
  if (!BenchHolder()) BenchHolder() = std::make_unique<CanvasBench>();
  return *BenchHolder();
}

// One pointer move of a drag, until the card view has painted it.
void BM_DragMoveStep(benchmark::State& state) {
  CanvasBench& bench = Bench();
  const CardObject& line = *bench.Info().FindObject(kFirstFreeLine + 8);
  const int x = line.left + 3, y = line.top + 3;
  bench.Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    ++step;
    bench.Mouse(QEvent::MouseMove, x + step % 40, y + (step / 40) % 30, Qt::LeftButton);
    QApplication::processEvents();
  }
  bench.Mouse(QEvent::MouseButtonRelease, x, y, Qt::NoButton);
  QApplication::processEvents();
}
BENCHMARK(BM_DragMoveStep)->Unit(benchmark::kMicrosecond);

// RepaintCard, until the card view has painted the new card.
void BM_RepaintCard(benchmark::State& state) {
  CanvasBench& bench = Bench();
  for (auto _ : state) {
    bench.Canvas().RepaintCard();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_RepaintCard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelda

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quelda::BenchHolder().reset();
  return 0;
}
