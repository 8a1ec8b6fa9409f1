#pragma once

class QWidget;

namespace quelda {

class AccountSession;
class AccountContext;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class RequestEngine;
class SettingsStore;
class PopupHost;

// What the sign-in, account and reminder windows reach: of the main window's services the
// document (the colours, the card to deploy), the texts and dialogs, the page switching and the
// account context; and the request engine and its window, the account, the remembered
// credentials, and page two's frames. The program's wiring implements it; the frames never see
// the main window class.
class OnlineServices {
 public:
  virtual ~OnlineServices() = default;
  virtual DocumentAccess& Document() = 0;
  virtual InterfaceContext& Interface() = 0;
  virtual PageSwitcher& Pages() = 0;
  virtual AccountContext& Account() = 0;
  virtual RequestEngine& Engine() = 0;
  virtual PopupHost& Popup() = 0;
  virtual AccountSession& Session() = 0;
  virtual SettingsStore& Settings() = 0;
  // The main window's remember-password flag (true after the account state reset).
  virtual bool RememberPassword() const = 0;
  virtual void SetRememberPassword(bool remember) = 0;
  virtual void SetSignedInMenus(bool signedIn) = 0;
  // Page two's operations; they do nothing while page two is not shown.
  virtual void ShowAccountFrame(bool signedIn) = 0;
  // Empties the right side of page two (while the sign-in panel asks for the account).
  virtual void ClearStepPage() = 0;
  virtual void RefreshStep1() = 0;
  // Step 1's sign-in button gets its normal look back (sign-in panel closed, sign-in failed).
  virtual void RestoreSignInButton() = 0;
  // Step 2 in Step 1's lower area, or null while the program has none.
  virtual QWidget* CreateStep2(QWidget* parent) = 0;
};

}  // namespace quelda
