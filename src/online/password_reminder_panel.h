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
class PasswordReminderPanel final : public HostedPanel {
 public:
  PasswordReminderPanel(OnlineServices& online, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void MainButtonClick();
  void CancelClick();

  QLabel& EntryLabel() { return *entryLabel_; }
  QLineEdit& EntryEdit() { return *entryEdit_; }
  QLabel& HelpPane() { return *helpPane_; }
  PanelButton& MainButton() { return *main_; }
  PanelButton& CancelButton() { return *cancel_; }
  PanelButton& ThirdButton() { return *third_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void LayoutWidgets();

  OnlineServices& online_;
  QLabel* entryLabel_;
  QLineEdit* entryEdit_;
  QLabel* helpPane_;
  ColourStrip* strip_;
  PanelButton* main_;
  PanelButton* cancel_;
  PanelButton* third_;
  ButtonLooks looks_;
};

}  // namespace quelda
