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
class TFrame21 final : public QWidget {
 public:
  TFrame21(OnlineServices& online, QWidget* parent = nullptr);

  // Rebuilds the captions for the sign-in state (and Step 2 when signed in).
  void RefreshStep1();
  void Panel3Click();
  void Panel4Click();
  // Step 1's sign-in button looks normal again.
  void RestoreSignInButton();

  ColourStrip& Header() { return *header_; }
  PanelButton& Panel3() { return *create_; }
  PanelButton& Panel4() { return *signIn_; }
  QPlainTextEdit& memo1() { return *memo1_; }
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
  QPlainTextEdit* memo1_;
  QWidget* lower_;
  QWidget* step2_ = nullptr;
  ButtonLooks looks_;
  int shownTopic_ = -1;
};

}  // namespace quelda
