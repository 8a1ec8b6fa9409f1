#include "shell/print_wiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProgressBar>

#include "controllers/panel_kind.h"
#include "editor/canvas/card_canvas.h"
#include "online/popup_host.h"
#include "online/progress_panel.h"
#include "panels/main_window_services.h"
#include "print/print_monitor.h"
#include "print/qt/print_panels.h"
#include "print/qt/sheet_printing.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextJobTitle = 1750;
// Pending window events are handled at most this often while a sheet is drawn, so that the
// progress window stays responsive without slowing the drawing down.
constexpr int kEventIntervalMs = 25;

// The print run's progress in the pop-up host's progress window; its buttons set the host's
// print-cancel flag.
class ProgressWindowMonitor final : public PrintMonitor {
 public:
  explicit ProgressWindowMonitor(PopupHost& popup) : popup_(popup) {}

  void ShowCell(int ordinal, int cells) override {
    if (ProgressPanel* progress = popup_.Progress()) {
      progress->UpperGauge().setMaximum(cells);
      progress->UpperGauge().setValue(ordinal);
    }
  }
  void StartGraphics(int units) override {
    if (ProgressPanel* progress = popup_.Progress()) {
      progress->LowerGauge().setRange(0, units);
      progress->LowerGauge().setValue(0);
    }
  }
  void AdvanceGraphics() override {
    if (ProgressPanel* progress = popup_.Progress())
      progress->LowerGauge().setValue(progress->LowerGauge().value() + 1);
  }
  bool StopRequested() override {
    // The first question always looks, so that a Stop pressed before the run began counts.
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventIntervalMs) {
      QCoreApplication::processEvents();
      sinceEvents_.restart();
    }
    return popup_.printCancelRequested;
  }

 private:
  PopupHost& popup_;
  QElapsedTimer sinceEvents_;
};

void RunPrint(PopupHost& popup, MainWindowServices& services) {
  QPrinter printer(QPrinter::HighResolution);
  ProgressWindowMonitor monitor(popup);
  PrintRunHooks hooks;
  hooks.dropSelection = [&services] {
    if (CardCanvas* canvas = FindCanvas(services)) canvas->SelectCardObject(0);
  };
  hooks.showProgress = [&popup] {
    popup.ShowPanel(PanelKind::kPrintProgress);
    popup.printCancelRequested = false;
  };
  // The progress panel is disposed by the host's timer, after the run has returned.
  hooks.hideProgress = [&popup] {
    popup.ClosePanel(false, PanelKind::kPrintProgress);
    popup.printCancelRequested = false;
  };
  PrintCardSheet(services.GetDialogs(), printer, services.Info(), services.Printing(), monitor,
                 hooks, services.Texts().LookupText(kTextJobTitle));
}

}  // namespace

void RegisterPrinting(PopupHost& popup, MainWindowServices& services) {
  RegisterPrintPanels(popup.Panels(), popup, services);
  popup.SetActionStep(PanelKind::kPrintRun, [&popup, &services] { RunPrint(popup, services); });
}

}  // namespace quelda
