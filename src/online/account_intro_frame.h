#pragma once

#include <QWidget>

#include "panels/panel_button.h"

class QPlainTextEdit;

namespace quelda {

class OnlineServices;

// The account introduction beside the canvas on page one (level 2): why the card needs an
// account, with "Create a new account..." and "Sign in to an existing account...".
class AccountIntroFrame final : public QWidget {
 public:
  AccountIntroFrame(OnlineServices& online, QWidget* parent = nullptr);

  void CreateClick();
  void SignInClick();

  QPlainTextEdit& Text() { return *text_; }
  PanelButton& CreateButton() { return *create_; }
  PanelButton& SignInButton() { return *signIn_; }

 private:
  void Choose(PanelButton& chosen, PanelButton& other);

  OnlineServices& online_;
  QPlainTextEdit* text_;
  PanelButton* create_;
  PanelButton* signIn_;
  ButtonLooks looks_;
};

}  // namespace quelda
