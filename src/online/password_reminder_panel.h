#pragma once

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QLabel;
class QLineEdit;

namespace quelda {

class ColourStrip;
class OnlineServices;

// The password reminder (kinds 41 and 42): kind 41 stores the reminder e-mail address on the
// server, kind 42 asks the server to send a named account's password. Each hands over to the
// request engine through the next panel kind (43, 44).
class TPassHelp1 final : public HostedPanel {
 public:
  TPassHelp1(OnlineServices& online, QWidget* parent = nullptr);

  void InitialisePanel(int kind) override;
  void MainButtonClick();
  void CancelClick();

  QLabel& Label1() { return *label1_; }
  QLineEdit& Edit1() { return *edit1_; }
  QLabel& memo1() { return *memo1_; }
  PanelButton& Panel4() { return *main_; }
  PanelButton& Panel5() { return *cancel_; }
  PanelButton& Panel12() { return *third_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void LayoutWidgets();

  OnlineServices& online_;
  QLabel* label1_;
  QLineEdit* edit1_;
  QLabel* memo1_;
  ColourStrip* strip_;
  PanelButton* main_;
  PanelButton* cancel_;
  PanelButton* third_;
  ButtonLooks looks_;
};

}  // namespace quelda
