// The deploy steps of page two: the flags that steer what follows a deploy, the menu commands
// that deploy again, and signing out.
#include "codecs/gif_decoder.h"
#include "controllers/deploy_progress.h"
#include "controllers/document_kind.h"
#include "controllers/panel_kind.h"
#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "imaging/qt/qimage_conversion.h"
#include "online/deploy_options_panel.h"
#include "online/deploy_step_frame.h"
#include "online/deployed_card_page.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "online/step_one_frame.h"
#include "panels/colour_strip.h"
#include "platform/manual_timers.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/main_window_fixture.h"
#include "qt_support/request_engine_rig.h"
#include "shell/online_wiring.h"
#include "text/lang.h"

namespace quelda {
namespace {

using After = DeployProgress::AfterDeploy;

TEST(DeployProgressTest, MarkDeployedFollowsTheSteeringFlagAndUsesItUp) {
  struct Case {
    bool deployedBefore, continueToStepThree, returnToDeployedPage;
    After next;
    bool createStepThree;
  };
  const Case cases[] = {
      {false, true, false, After::kStepThree, true},
      {true, true, true, After::kStepThree, true},       // Next wins over the deployed page
      {false, false, true, After::kDeployedPage, true},  // a first deploy from the menu
      {true, false, true, After::kDeployedPage, false},
      {false, false, false, After::kEmailPage, true},
      {true, false, false, After::kEmailPage, false},
  };
  for (const Case& c : cases) {
    DeployProgress progress;
    progress.cardDeployed = c.deployedBefore;
    progress.continueToStepThree = c.continueToStepThree;
    progress.returnToDeployedPage = c.returnToDeployedPage;
    const DeployProgress::Deployed deployed = progress.MarkDeployed();
    EXPECT_EQ(deployed.next, c.next);
    EXPECT_EQ(deployed.createStepThree, c.createStepThree);
    EXPECT_EQ(deployed.firstDeploy, !c.deployedBefore);
    EXPECT_TRUE(progress.cardDeployed);
    EXPECT_FALSE(progress.continueToStepThree);
    // The deployed-page flag is used up only when it chose what followed.
    EXPECT_EQ(progress.returnToDeployedPage, c.continueToStepThree && c.returnToDeployedPage);
  }
}

// Deploying again from the menu keeps the card deployed: the person stays on the deployed page.
TEST_F(MainWindowTest, DeployMenuCommandsKeepTheCardDeployedAndReturnToTheDeployedPage) {
  Start({}, "Full edition");
  form_->Session().SetName("JOE");
  form_->Commands().SetSignedIn(true);
  for (QAction* command : {form_->Menus().deployTheCard, form_->Menus().bannerDeploy}) {
    DeployProgress& progress = form_->Deploy();
    progress.cardDeployed = true;
    progress.continueToStepThree = true;
    progress.returnToDeployedPage = false;
    // Banner Ad > Deploy acts only on a banner.
    if (command == form_->Menus().bannerDeploy) form_->Documents().NewDocument(kBannerDocument);
    command->trigger();
    EXPECT_TRUE(progress.cardDeployed) << command->text().toStdString();
    EXPECT_FALSE(progress.continueToStepThree);
    EXPECT_TRUE(progress.returnToDeployedPage);
  }
}

// After signing out and into another account, Deploy starts at the account step again rather
// than jumping to the e-mail page of the account before.
TEST_F(MainWindowTest, SigningOutForgetsTheDeployOfTheAccountBefore) {
  Start();
  form_->Session().SetName("JOE");
  DeployProgress& progress = form_->Deploy();
  progress.cardDeployed = true;
  progress.emailSettingsModified = true;
  progress.continueToStepThree = true;
  progress.returnToDeployedPage = true;
  progress.uploadImage = {1, 2, 3};
  progress.highlightImages[4] = {4};

  form_->Commands().SignOut();
  EXPECT_FALSE(progress.cardDeployed);
  EXPECT_FALSE(progress.emailSettingsModified);
  EXPECT_FALSE(progress.continueToStepThree);
  EXPECT_FALSE(progress.returnToDeployedPage);
  EXPECT_TRUE(progress.uploadImage.empty());
  EXPECT_TRUE(progress.highlightImages[4].empty());

  form_->Session().SetName("ANN");
  form_->Navigation()->DeployClick();
  EXPECT_EQ(form_->EditorSettings().navigation.page, kAccountPage);
  EXPECT_TRUE(progress.enteredFromDeployButton);
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// Step 2 below Step 1, with hooks that count what page two is asked to show.
class DeployWalkTest : public MainWindowTest {
 protected:
  DeployStepFrame& SignedInWithStepTwo() {
    Start({}, "Full edition");
    form_->Session().SetName("JOE");
    form_->Navigation()->DeployClick();
    // Step 1 holds Step 2 once signed in; its page hooks are counted here.
    auto* stepOne = dynamic_cast<StepOneFrame*>(form_->CurrentPageTwo()->StepsFrame());
    EXPECT_NE(stepOne, nullptr);
    step_ = stepOne ? dynamic_cast<DeployStepFrame*>(stepOne->Step2()) : nullptr;
    EXPECT_NE(step_, nullptr);
    step_->createStepThree = [this](QWidget* parent) {
      ++stepThreeBuilt_;
      return new QWidget(parent);
    };
    step_->showEmailPage = [this] { ++emailPageShown_; };
    return *step_;
  }
  // Deploy in the deploy window, and the chain's end with every answer confirmed.
  void DeployedWithEveryAnswerConfirmed() {
    auto* options = dynamic_cast<DeployOptionsPanel*>(popup_->CurrentPanel());
    ASSERT_NE(options, nullptr);
    options->DeployClick();
    MarkCardDeployed(form_->Services(), form_->Services());
  }
  std::string Text(int id) const { return form_->Texts().LookupText(id); }
  std::string PageState() const {
    DeployedCardPage* page = FindDeployedCardPage(form_->Services());
    return page ? page->DeployStateShown().toStdString() : "no deployed-card page";
  }
  DeployStepFrame* step_ = nullptr;
  int stepThreeBuilt_ = 0;
  int emailPageShown_ = 0;
};

TEST_F(DeployWalkTest, FirstDeployThroughNextCreatesStepThreeAndShowsTheEmailPage) {
  DeployStepFrame& step = SignedInWithStepTwo();
  NavigationPanel& nav = *form_->Navigation();
  EXPECT_TRUE(form_->Deploy().enteredFromDeployButton);
  nav.NextClick();  // entered from Deploy: the deploy page first, still on the account step
  EXPECT_EQ(form_->EditorSettings().navigation.page, kAccountPage);
  EXPECT_NE(FindDeployedCardPage(form_->Services()), nullptr);
  EXPECT_NE(popup_->ShownKind(), PanelKind::kDeployOptions);
  nav.NextClick();  // now Next starts the deploy
  EXPECT_TRUE(form_->Deploy().continueToStepThree);
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployOptions);

  DeployedWithEveryAnswerConfirmed();
  EXPECT_TRUE(form_->Deploy().cardDeployed);
  EXPECT_FALSE(form_->Deploy().continueToStepThree);
  EXPECT_EQ(stepThreeBuilt_, 1);
  EXPECT_EQ(emailPageShown_, 1);
  EXPECT_NE(step.StepThree(), nullptr);
  EXPECT_EQ(step.Button().Caption().toStdString(), form_->Texts().LookupText(319));
  EXPECT_EQ(form_->EditorSettings().navigation.page, kEmailProgramPage);

  // Deploying again from the menu only refreshes "Card deployed" and keeps the page.
  form_->Menus().deployTheCard->trigger();
  MarkCardDeployed(form_->Services(), form_->Services());
  EXPECT_EQ(stepThreeBuilt_, 1);
  EXPECT_EQ(emailPageShown_, 1);
}

// A first deploy opens the way to Step 3 however it was started: from Step 2 after Banner Ad >
// Deploy (whose deployed-page flag must not make the card deploy stay on the deployed page), or
// from the menu on page two (which stays on the page it is on).
TEST_F(DeployWalkTest, AFirstDeployCreatesStepThreeHoweverItWasStarted) {
  struct Case {
    const char* name;
    std::function<void()> start;
    int emailPageShown;
  };
  const Case cases[] = {
      {"Step 2 after Banner Ad > Deploy",
       [this] {
         form_->Menus().bannerDeploy->trigger();
         step_->DeployButtonClick();
       },
       1},
      {"Deploy the card on the menu", [this] { form_->Menus().deployTheCard->trigger(); }, 0},
  };
  for (const Case& c : cases) {
    DeployStepFrame& step = SignedInWithStepTwo();
    stepThreeBuilt_ = 0;
    emailPageShown_ = 0;
    c.start();
    EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployOptions) << c.name;
    MarkCardDeployed(form_->Services(), form_->Services());
    EXPECT_EQ(stepThreeBuilt_, 1) << c.name;
    EXPECT_NE(step.StepThree(), nullptr) << c.name;
    EXPECT_EQ(emailPageShown_, c.emailPageShown) << c.name;
    EXPECT_FALSE(form_->Deploy().returnToDeployedPage) << c.name;
  }
}

// Step 2 and the deployed-card page say what the server holds: the card on screen, a card that
// has changed since, or a mix after a deploy that ended early; and Deploy on the navigation strip
// offers the upload again rather than only showing the page.
TEST_F(DeployWalkTest, TheDeployMarksFollowWhatTheServerHolds) {
  DeployStepFrame& step = SignedInWithStepTwo();
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  EXPECT_EQ(PageState(), Text(3205));
  step.DeployButtonClick();
  DeployedWithEveryAnswerConfirmed();
  EXPECT_EQ(step.Button().Caption().toStdString(), Text(319));
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  EXPECT_EQ(PageState(), Text(3204));

  // An edit on page one, then Deploy on the navigation strip.
  form_->Navigation()->HomeClick();
  ASSERT_EQ(form_->PageLevel(), 1);
  form_->Document().SetInfo(2, "Jo Walker & Sons");
  popup_->ClosePanel(false, PanelKind::kNone);
  form_->Navigation()->DeployClick();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployOptions);
  EXPECT_EQ(PageState(), Text(3274));
  DeployStepFrame* stepAfterEdit = FindDeployStepFrame(form_->Services());
  ASSERT_NE(stepAfterEdit, nullptr);
  EXPECT_EQ(stepAfterEdit->Button().Caption().toStdString(), Text(304));

  // That deploy fails part way (what the engine does then): "Card deployed" does not come back.
  form_->Deploy().CardChainEndedEarly();
  form_->Online()->ChainFailed(307);
  EXPECT_EQ(stepAfterEdit->Button().Caption().toStdString(), Text(304));
  EXPECT_EQ(PageState(), Text(3275));
  // From page one, Deploy on the strip offers the upload again.
  popup_->ClosePanel(false, PanelKind::kNone);
  form_->Navigation()->HomeClick();
  form_->Navigation()->DeployClick();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployOptions);
}

// The deployed-card page shows the card the server holds: a banner opened and deployed after it
// (which goes up through the same upload image) neither replaces its picture nor counts as a
// change of the card.
TEST_F(DeployWalkTest, TheDeployedPageKeepsTheCardWhileABannerIsOpenAndDeployed) {
  DeployStepFrame& step = SignedInWithStepTwo();
  step.DeployButtonClick();
  DeployedWithEveryAnswerConfirmed();
  const std::vector<std::uint8_t> cardImage = form_->Deploy().uploadImage;
  ASSERT_FALSE(cardImage.empty());
  EXPECT_EQ(form_->Deploy().deployedCardImage, cardImage);

  form_->Navigation()->HomeClick();
  popup_->ClosePanel(false, PanelKind::kNone);
  form_->Commands().NewBanner();
  ASSERT_EQ(form_->Services().DocumentKind(), kBannerDocument);
  // What the banner chain leaves in the upload image.
  form_->Deploy().uploadImage = std::vector<std::uint8_t>(cardImage.begin(), cardImage.end() - 1);
  popup_->ClosePanel(false, PanelKind::kNone);
  form_->Services().EnterPageTwo();
  ASSERT_EQ(form_->PageLevel(), 2);
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  DeployedCardPage* page = FindDeployedCardPage(form_->Services());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DeployStateShown().toStdString(), Text(3650));
  const GifDecodeResult card = DecodeGif(cardImage);
  ASSERT_TRUE(card);
  EXPECT_EQ(page->CardPicture().size(), QSize(card.bitmap->Width(), card.bitmap->Height()));
  EXPECT_EQ(page->CardPicture().toImage().convertToFormat(QImage::Format_RGB32),
            ToQImage(*card.bitmap).convertToFormat(QImage::Format_RGB32));
}

TEST_F(DeployWalkTest, RedeployFromTheDeployedPageStaysThere) {
  DeployStepFrame& step = SignedInWithStepTwo();
  form_->Deploy().cardDeployed = true;
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  DeployedCardPage* page = FindDeployedCardPage(form_->Services());
  ASSERT_NE(page, nullptr);
  page->RedeployClick();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployOptions);
  EXPECT_TRUE(form_->Deploy().returnToDeployedPage);
  page->RedeployButton().SetLook(PanelButton::Look::kSunk);

  MarkCardDeployed(form_->Services(), form_->Services());
  EXPECT_FALSE(form_->Deploy().returnToDeployedPage);
  EXPECT_EQ(page->RedeployButton().CurrentLook(), PanelButton::Look::kNormal);
  EXPECT_EQ(step.Header().Colour(), form_->EditorSettings().windowColours.Get(117));
  EXPECT_EQ(emailPageShown_, 0);
  EXPECT_EQ(FindDeployedCardPage(form_->Services()), page);
}

TEST_F(DeployWalkTest, TestAndPersonalPageOpenTheEditionsAddresses) {
  SignedInWithStepTwo();
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  DeployedCardPage* page = FindDeployedCardPage(form_->Services());
  ASSERT_NE(page, nullptr);
  page->random = [] { return 4711; };
  page->TestClick();
  page->ShowPersonalPageClick();
  const std::string root = form_->Addresses().serverRoot;
  ASSERT_EQ(shell_.requests.size(), 2u);
  EXPECT_EQ(shell_.requests[0], "open " + root + "?card=JOE&refresh=4711");
  EXPECT_EQ(shell_.requests[1], "open " + root + "?info=JOE");
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The program's pop-up host and request engine on a scripted browser and hand-driven timers.
class DeployCloseTest : public MainWindowTest {
 protected:
  // A fresh program, signed in, with a card image and two highlight images to deploy.
  void StartSignedIn() {
    // The program before goes first: its engine still holds the browser before.
    popup_.reset();
    form_.reset();
    browser = std::make_unique<ScriptedWebBrowser>();
    timers = std::make_unique<ManualTimerSource>();
    browser_ = browser.get();
    timers_ = timers.get();
    Start();
    deployed = 0;
    form_->Online()->cardDeployed = [this] { ++deployed; };
    form_->Session().SetName("JOE");
    form_->Session().SetPassword("secret1");
    form_->Deploy().uploadImage = SmallGif();
    form_->Deploy().highlightImages[0] = SmallGif(0x0000FF);
    form_->Deploy().highlightImages[1] = SmallGif(0xFF0000);
  }
  // What the progress window's Close does; before the description step there is no progress
  // window, and closing the pop-up host does the same.
  void PressClose() {
    if (ProgressPanel* progress = popup_->Progress())
      progress->CloseButton().onClick();
    else
      popup_->ClosePanel(false, popup_->ShownKind());
  }
  std::unique_ptr<ScriptedWebBrowser> browser;
  std::unique_ptr<ManualTimerSource> timers;
  int deployed = 0;
};

// Close only hides the window: pressed while an answer is awaited or in the pause between two
// uploads, the deploy still sends every upload and ends deployed, so the server never keeps a mix
// of the old and the new card.
TEST_F(DeployCloseTest, CloseLetsTheDeployGoOnToItsEnd) {
  enum Moment { kImageAwaited, kDescriptionAwaited, kBeforeFirstHighlight, kBetweenHighlights };
  for (const Moment closeAt :
       {kImageAwaited, kDescriptionAwaited, kBeforeFirstHighlight, kBetweenHighlights}) {
    StartSignedIn();
    RequestEngine& engine = *popup_->Engine();
    engine.UploadCardImage();
    if (closeAt == kImageAwaited) PressClose();
    ASSERT_TRUE(browser->Answer("JOE"));
    timers->Advance(RequestEngine::kChainStepMs);
    ASSERT_NE(popup_->Progress(), nullptr);
    if (closeAt == kDescriptionAwaited) PressClose();
    ASSERT_TRUE(browser->Answer("JOE"));
    if (closeAt == kBeforeFirstHighlight) PressClose();
    timers->Advance(RequestEngine::kChainStepMs);
    ASSERT_TRUE(browser->Answer("JOE")) << "Close at " << closeAt;
    if (closeAt == kBetweenHighlights) PressClose();
    timers->Advance(RequestEngine::kChainStepMs);
    ASSERT_TRUE(browser->Answer("JOE")) << "Close at " << closeAt;
    timers->Advance(RequestEngine::kChainStepMs);

    ASSERT_EQ(browser->navigations.size(), 4u) << "Close at " << closeAt;
    EXPECT_NE(browser->navigations[2].url.find("?hlight73="), std::string::npos);
    EXPECT_NE(browser->navigations[3].url.find("?hlight76="), std::string::npos);
    EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing);
    EXPECT_EQ(deployed, 1) << "Close at " << closeAt;
    EXPECT_TRUE(dialogs_.messages.empty());
  }
}

// Stop and Cancel do end the deploy: the next upload never leaves.
TEST_F(DeployCloseTest, StopAndCancelEndTheDeployBetweenTwoUploads) {
  for (const bool cancel : {false, true}) {
    StartSignedIn();
    RequestEngine& engine = *popup_->Engine();
    engine.UploadCardImage();
    ASSERT_TRUE(browser->Answer("JOE"));
    timers->Advance(RequestEngine::kChainStepMs);
    ASSERT_TRUE(browser->Answer("JOE"));
    ProgressPanel* progress = popup_->Progress();
    ASSERT_NE(progress, nullptr);
    (cancel ? progress->CancelButton() : progress->StopButton()).onClick();
    timers->Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_EQ(browser->navigations.size(), 2u) << (cancel ? "Cancel" : "Stop");
    EXPECT_EQ(deployed, 0);
  }
}

}  // namespace
}  // namespace quelda
