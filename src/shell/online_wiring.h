#pragma once

#include <functional>
#include <memory>

#include "online/online_services.h"
#include "online/request_client.h"

namespace quelda {

class QtTimerSource;
class QtWebBrowser;
class MainWindow;
class DeployedCardPage;
class TimerSource;
class ViewCountsFetch;
class WebBrowser;

// Joins the request engine to the program: the engine talks through the pop-up host window and
// tells the main window and page two what happened; the sign-in, account and reminder windows
// reach the engine and the account through it.
class OnlineWiring final : public OnlineServices, public RequestListener {
 public:
  // A null browser or timer source means the real ones.
  OnlineWiring(MainWindow& window, PopupHost& popup, WebBrowser* browser, TimerSource* timers);
  ~OnlineWiring() override;

  // OnlineServices.
  DocumentAccess& Document() override;
  InterfaceContext& Interface() override;
  PageSwitcher& Pages() override;
  AccountContext& Account() override;
  RequestEngine& Engine() override { return *engine_; }
  PopupHost& Popup() override { return popup_; }
  AccountSession& Session() override;
  SettingsStore& Settings() override;
  bool RememberPassword() const override { return rememberPassword_; }
  void SetRememberPassword(bool remember) override { rememberPassword_ = remember; }
  void SetSignedInMenus(bool signedIn) override;
  void ShowAccountFrame(bool signedIn) override;
  void ClearStepPage() override;
  void RefreshStep1() override;
  void RestoreSignInButton() override;
  QWidget* CreateStep2(QWidget* parent) override;

  // RequestListener.
  void SignedInChanged(bool signedIn) override { SetSignedInMenus(signedIn); }
  void SignInSucceeded(const std::string& name, const std::string& password) override;
  void SignedOut() override;
  void RegisterAnswer(const std::string& answer) override;
  void CardDeployed() override;
  void ChainFailed(int messageTextId) override;

  // The frames of this wiring's windows, for page one and page two.
  QWidget* BuildAccountSteps(QWidget* parent);
  QWidget* BuildAccountPage(QWidget* parent);
  QWidget* BuildAccountIntro(QWidget* parent);
  // My Account > New Account: page two's account step with the new-account form, as Step 1's
  // create button shows it.
  void StartNewAccountForm();
  // Asks the server for the signed-in account's counts and shows them on the page when they
  // come; nothing while no one is signed in or no browser fetches counts.
  void FetchViewCounts(DeployedCardPage& page);

  // Step 2 of page two (the deploy step) and what the end of the card deploy chain does; the
  // wiring sets both to Step 2 on page two, tests may replace them.
  std::function<QWidget*(QWidget* parent)> step2Builder;
  std::function<void()> cardDeployed;

 private:
  void WireActionSteps();
  void WireDeployStep();

  MainWindow& window_;
  PopupHost& popup_;
  std::unique_ptr<QtWebBrowser> ownBrowser_;
  std::unique_ptr<QtTimerSource> ownTimers_;
  std::unique_ptr<QtWebBrowser> ownViewCountsBrowser_;
  std::unique_ptr<ViewCountsFetch> viewCounts_;
  std::unique_ptr<RequestEngine> engine_;
  bool rememberPassword_ = true;
};

}  // namespace quelda
