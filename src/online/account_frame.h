#pragma once

#include <QWidget>
#include <string>

#include "panels/panel_button.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quelda {

class OnlineServices;

// The account frame on the right of page two: while signed out the new-account form (user
// name, password, re-typed password, Register), while signed in the account name alone.
class AccountFrame final : public QWidget {
 public:
  AccountFrame(OnlineServices& online, QWidget* parent = nullptr);

  // Builds the frame for the signed-out (new account) or the signed-in form.
  void Initialise(bool signedIn);
  bool SignedInForm() const { return signedIn_; }

  // Register is enabled by a name of 3, a password of 6 characters without blanks, and an equal
  // re-typed password.
  bool RegisterEnabled() const;
  void RegisterClick();
  // Enter in an edit: a registration when the button is enabled and the edits are writable.
  void EnterPressed();
  void HandleRegisterAnswer(const std::string& answer);

  QLineEdit& NameEdit() { return *nameEdit_; }
  QLineEdit& PasswordEdit() { return *passwordEdit_; }
  QLineEdit& RetypeEdit() { return *retypeEdit_; }
  PanelButton& RegisterButton() { return *register_; }
  QPlainTextEdit& HelpPane() { return *helpPane_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateRegister();
  void ShowTopic(int first, int second);
  void SetEditsWritable(bool writable);
  void LayoutWidgets();

  OnlineServices& online_;
  QLabel* nameLabel_;
  QLabel* passwordLabel_;
  QLabel* retypeLabel_;
  QLineEdit* nameEdit_;
  QLineEdit* passwordEdit_;
  QLineEdit* retypeEdit_;
  PanelButton* register_;
  QPlainTextEdit* helpPane_;
  ButtonLooks looks_;
  bool signedIn_ = false;
  bool initialising_ = false;
  int shownTopic_ = 0;
};

}  // namespace quelda
