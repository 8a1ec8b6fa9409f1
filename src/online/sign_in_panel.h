#pragma once

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quelda {

class ColourStrip;
class OnlineServices;

// The sign-in panel (kind 2): user name and password with Remember password, and Sign In, Reset
// and Close. The sign-in itself is the request engine's, one second after the click.
class SignInPanel final : public HostedPanel {
 public:
  SignInPanel(OnlineServices& online, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void CleanUp() override;

  void SignInClick();
  // Enter in either edit: a sign-in only with a name of 3 and a password of 6 characters.
  void EnterPressed();
  void ResetClick();
  void CloseClick();

  QLineEdit& NameEdit() { return *nameEdit_; }
  QLineEdit& PasswordEdit() { return *passwordEdit_; }
  QCheckBox& RememberBox() { return *remember_; }
  PanelButton& SignInButton() { return *signIn_; }
  PanelButton& ResetButton() { return *reset_; }
  PanelButton& CloseButton() { return *close_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void StartSignIn();
  void LayoutWidgets();

  OnlineServices& online_;
  QLabel* nameLabel_;
  QLabel* passwordLabel_;
  QLineEdit* nameEdit_;
  QLineEdit* passwordEdit_;
  QCheckBox* remember_;
  ColourStrip* strip_;
  PanelButton* signIn_;
  PanelButton* reset_;
  PanelButton* close_;
  ButtonLooks looks_;
};

}  // namespace quelda
