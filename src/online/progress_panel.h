#pragma once

#include <functional>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QLabel;
class QProgressBar;

namespace quelda {

class ColourStrip;
class MainWindowServices;

// The progress panel of server requests and printing: two labelled gauges with Stop, Cancel and
// Close. It remembers the kind it was created for.
class TProgress1 final : public HostedPanel {
 public:
  // stopRequest true for Stop and Cancel, false for Close.
  using CloseHandler = std::function<void(bool stopRequest, int kind)>;

  TProgress1(MainWindowServices& services, CloseHandler close, QWidget* parent = nullptr);

  // Gauges to 0, labels and maxima for the kind.
  void InitialisePanel(int kind) override;

  QProgressBar& progressBar1() { return *gauge1_; }
  QProgressBar& progressBar2() { return *gauge2_; }
  QLabel& Label1() { return *label1_; }
  QLabel& Label2() { return *label2_; }
  PanelButton& Panel4() { return *stop_; }
  PanelButton& Panel5() { return *cancel_; }
  PanelButton& Panel12() { return *close_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void LayoutWidgets();

  MainWindowServices& services_;
  CloseHandler onClose_;
  QLabel* label1_;
  QLabel* label2_;
  QProgressBar* gauge1_;
  QProgressBar* gauge2_;
  ColourStrip* strip_;
  PanelButton* stop_;
  PanelButton* cancel_;
  PanelButton* close_;
  ButtonLooks looks_;
};

}  // namespace quelda
