#pragma once

#include <functional>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QLabel;
class QProgressBar;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;

// The progress panel of server requests and printing: two labelled gauges with Stop, Cancel and
// Close. It remembers the kind it was created for.
class ProgressPanel final : public HostedPanel {
 public:
  // stopRequest true for Stop and Cancel, false for Close.
  using CloseHandler = std::function<void(bool stopRequest, PanelKind kind)>;

  ProgressPanel(DocumentAccess& document, InterfaceContext& ui, CloseHandler close,
                QWidget* parent = nullptr);

  // Gauges to 0, labels and maxima for the kind.
  void InitialisePanel(PanelKind kind) override;

  QProgressBar& UpperGauge() { return *upperGauge_; }
  QProgressBar& LowerGauge() { return *lowerGauge_; }
  QLabel& UpperLabel() { return *upperLabel_; }
  QLabel& LowerLabel() { return *lowerLabel_; }
  PanelButton& StopButton() { return *stop_; }
  PanelButton& CancelButton() { return *cancel_; }
  PanelButton& CloseButton() { return *close_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void LayoutWidgets();

  DocumentAccess& document_;
  InterfaceContext& ui_;
  CloseHandler onClose_;
  QLabel* upperLabel_;
  QLabel* lowerLabel_;
  QProgressBar* upperGauge_;
  QProgressBar* lowerGauge_;
  ColourStrip* strip_;
  PanelButton* stop_;
  PanelButton* cancel_;
  PanelButton* close_;
  ButtonLooks looks_;
};

}  // namespace quelda
