#include "shell/online_wiring.h"

#include <QPointer>

#include "controllers/panel_kind.h"
#include "editor/page_two.h"
#include "online/account_frame.h"
#include "online/account_intro_frame.h"
#include "online/deploy_step_frame.h"
#include "online/deployed_card_page.h"
#include "online/mail_services.h"
#include "online/password_reminder_panel.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "online/sign_in_panel.h"
#include "online/step_one_frame.h"
#include "online/step_three_frame.h"
#include "online/view_counts_fetch.h"
#include "panels/colour_strip.h"
#include "panels/deploy_step.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "platform/qt_timers.h"
#include "platform/qt_web_browser.h"
#include "shell/mail_wiring.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"

namespace quelda {

namespace {

void ShowStepPage(MainWindow& window, PageTwo::Step step) {
  if (PageTwo* page = window.CurrentPageTwo()) page->ShowStepPage(step);
}

StepOneFrame* StepOne(MainWindow& window) {
  PageTwo* page = window.CurrentPageTwo();
  return page ? dynamic_cast<StepOneFrame*>(page->StepsFrame()) : nullptr;
}

}  // namespace

OnlineWiring::OnlineWiring(MainWindow& window, PopupHost& popup, WebBrowser* browser,
                           TimerSource* timers)
    : window_(window), popup_(popup) {
  if (!browser) {
    ownBrowser_ = std::make_unique<QtWebBrowser>();
    browser = ownBrowser_.get();
  }
  if (!timers) {
    ownTimers_ = std::make_unique<QtTimerSource>();
    timers = ownTimers_.get();
  }
  // The counts have a browser of their own, so that fetching them never cancels a request.
  WebBrowser* viewCountsBrowser = window.Environment().viewCountsBrowser;
  if (!viewCountsBrowser && ownBrowser_) {
    ownViewCountsBrowser_ = std::make_unique<QtWebBrowser>();
    viewCountsBrowser = ownViewCountsBrowser_.get();
  }
  if (viewCountsBrowser) viewCounts_ = std::make_unique<ViewCountsFetch>(*viewCountsBrowser);
  engine_ = std::make_unique<RequestEngine>(RequestEngine::Parts{
      *browser, *timers, *window.Environment().dialogs, window.Texts(), window.Session(),
      window.Info(), window.Deploy(), popup, *this, window.Addresses().serverRoot});
  popup.AttachEngine(engine_.get());
  WireActionSteps();
  WireDeployStep();
}

// Step 2 shows its pages on the right of page two and takes the highlight from Step 1; the end of
// the card deploy chain marks the card deployed on it.
void OnlineWiring::WireDeployStep() {
  step2Builder = [this](QWidget* parent) -> QWidget* {
    MainWindowServices& services = window_.Services();
    auto* step = new DeployStepFrame({services, services, services, services, services}, parent);
    // Found by the deploy chain's end, and by the navigation panel's Next as the deploy step.
    services.Frames().Add(step);
    services.Frames().Add<DeployStep>(step);
    step->showDeployedPage = [this] { ShowStepPage(window_, PageTwo::Step::kDeploy); };
    // When the e-mail program page cannot be built, the deployed card follows a deploy.
    step->showEmailPage = [this] {
      ShowStepPage(window_, PageTwo::Step::kEmailProgram);
      if (window_.CurrentPageTwo() && !window_.CurrentPageTwo()->StepFrame())
        ShowStepPage(window_, PageTwo::Step::kDeploy);
    };
    step->colourOtherHeaders = [this](ColorRef colour) {
      if (StepOneFrame* step1 = StepOne(window_)) step1->Header().SetColour(colour);
      if (StepThreeFrame* step3 = FindStepThree(window_.Services()))
        step3->Header().SetColour(colour);
    };
    if (MailWiring* mail = window_.Mail()) {
      step->createStepThree = [mail](QWidget* lower) { return mail->BuildStepThree(lower); };
      // Built once more now that it can hold Step 3 of a card deployed before.
      step->CreateStep2();
    }
    return step;
  };
  cardDeployed = [this] { MarkCardDeployed(window_.Services(), window_.Services()); };
}

// What the pop-up host's action timer starts after showing these kinds.
void OnlineWiring::WireActionSteps() {
  for (const PanelKind kind :
       {PanelKind::kReminderAddressProgress, PanelKind::kSendPasswordProgress})
    popup_.SetActionStep(kind, [this, kind] { engine_->SendReminderRequest(kind); });
  popup_.SetActionStep(PanelKind::kUploadCardImage, [this] { engine_->UploadCardImage(); });
  popup_.SetActionStep(PanelKind::kBannerImageProgress, [this] { engine_->UploadBannerImage(); });
}

QWidget* OnlineWiring::BuildAccountSteps(QWidget* parent) {
  return new StepOneFrame(*this, parent);
}

QWidget* OnlineWiring::BuildAccountPage(QWidget* parent) {
  auto* frame = new AccountFrame(*this, parent);
  frame->Initialise(Session().HasAccount());
  return frame;
}

QWidget* OnlineWiring::BuildAccountIntro(QWidget* parent) {
  return new AccountIntroFrame(*this, parent);
}

// The pop-up host goes before the main window that owns this wiring: it is not touched here.
OnlineWiring::~OnlineWiring() = default;

DocumentAccess& OnlineWiring::Document() { return window_.Services(); }

InterfaceContext& OnlineWiring::Interface() { return window_.Services(); }

PageSwitcher& OnlineWiring::Pages() { return window_.Services(); }

AccountContext& OnlineWiring::Account() { return window_.Services(); }

AccountSession& OnlineWiring::Session() { return window_.Session(); }

SettingsStore& OnlineWiring::Settings() { return window_.Settings(); }

void OnlineWiring::SetSignedInMenus(bool signedIn) { window_.Commands().SetSignedIn(signedIn); }

void OnlineWiring::ShowAccountFrame(bool signedIn) {
  PageTwo* page = window_.CurrentPageTwo();
  if (!page) return;
  auto* frame = dynamic_cast<AccountFrame*>(page->StepFrame());
  if (!frame) {
    page->ShowStepPage(PageTwo::Step::kAccount);
    frame = dynamic_cast<AccountFrame*>(page->StepFrame());
  }
  if (frame && frame->SignedInForm() != signedIn) frame->Initialise(signedIn);
}

void OnlineWiring::RefreshStep1() {
  if (StepOneFrame* step1 = StepOne(window_)) step1->RefreshStep1();
}

void OnlineWiring::RestoreSignInButton() {
  if (StepOneFrame* step1 = StepOne(window_)) step1->RestoreSignInButton();
}

void OnlineWiring::FetchViewCounts(DeployedCardPage& page) {
  const AccountSession& session = window_.Session();
  if (!viewCounts_ || session.Name().empty() || session.Password().empty()) return;
  // The page may be gone by the time the answer comes.
  QPointer<DeployedCardPage> shownOn(&page);
  viewCounts_->Start(
      ViewCountsUrl(window_.Addresses().serverRoot, session.Name(), session.Password()),
      [shownOn](const std::optional<std::vector<DayViews>>& days) {
        if (shownOn) shownOn->ShowViewCounts(days);
      });
}

void OnlineWiring::StartNewAccountForm() {
  if (StepOneFrame* step1 = StepOne(window_))
    step1->CreateAccountClick();
  else
    ShowAccountFrame(false);
}

void OnlineWiring::ClearStepPage() {
  if (PageTwo* page = window_.CurrentPageTwo()) page->ShowStepPage(PageTwo::Step::kNone);
}

QWidget* OnlineWiring::CreateStep2(QWidget* parent) {
  return step2Builder ? step2Builder(parent) : nullptr;
}

void OnlineWiring::SignInSucceeded(const std::string& name, const std::string& password) {
  window_.Settings().RememberSignedInPassword(name, password);
  if (!window_.CurrentPageTwo()) return;
  ShowAccountFrame(true);
  RefreshStep1();
}

void OnlineWiring::SignedOut() {
  RestoreSignInButton();
  // The account signed in before goes with everything that belonged to it.
  if (window_.Session().HasAccount()) window_.Commands().ResetAccountState();
}

void OnlineWiring::RegisterAnswer(const std::string& answer) {
  if (PageTwo* page = window_.CurrentPageTwo())
    if (auto* frame = dynamic_cast<AccountFrame*>(page->StepFrame()))
      frame->HandleRegisterAnswer(answer);
}

void OnlineWiring::CardDeployed() {
  if (cardDeployed) cardDeployed();
}

// A card deploy that ended early clears "Card deployed": the server may hold a mix of two cards.
void OnlineWiring::ChainFailed(int /*messageTextId*/) { ShowDeployState(window_.Services()); }

}  // namespace quelda
