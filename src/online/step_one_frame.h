#pragma once

#include <QWidget>

#include "panels/panel_button.h"

class QLabel;
class QPlainTextEdit;

namespace quelda {

class ColourStrip;
class OnlineServices;

// Step 1 of page two: "Create a new account..." and "Sign in to an existing account..." while
// signed out; "Signed in as" the account name, with Step 2 below, once signed in.
class StepOneFrame final : public QWidget {
 public:
  StepOneFrame(OnlineServices& online, QWidget* parent = nullptr);

  // Rebuilds the captions for the sign-in state (and Step 2 when signed in).
  void RefreshStep1();
  void CreateAccountClick();
  void SignInClick();
  // Step 1's sign-in button looks normal again.
  void RestoreSignInButton();

  ColourStrip& Header() { return *header_; }
  PanelButton& CreateAccountButton() { return *create_; }
  PanelButton& SignInButton() { return *signIn_; }
  QPlainTextEdit& HelpPane() { return *helpPane_; }
  QWidget* Step2() const { return step2_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool SignedIn() const;
  void SetChosen(PanelButton& button, bool chosen);
  void ShowTopic(int topic);
  void LayoutWidgets();

  OnlineServices& online_;
  ColourStrip* header_;
  QLabel* caption_;
  PanelButton* create_;
  PanelButton* signIn_;
  QPlainTextEdit* helpPane_;
  QWidget* lower_;
  QWidget* step2_ = nullptr;
  ButtonLooks looks_;
  int shownTopic_ = -1;
};

}  // namespace quelda
