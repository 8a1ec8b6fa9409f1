// The deploy steps of page two: the flags that steer what follows a deploy, the menu commands
// that deploy again, and signing out.
#include "controllers/deploy_progress.h"
#include "controllers/panel_kind.h"
#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "online/deploy_step_frame.h"
#include "online/deployed_card_page.h"
#include "online/step_one_frame.h"
#include "panels/colour_strip.h"
#include "qt_support/main_window_fixture.h"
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
      {true, true, true, After::kStepThree, true},  // Next wins over the deployed page
      {false, false, true, After::kDeployedPage, false},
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

  MarkCardDeployed(form_->Services());  // the chain ended with every answer confirmed
  EXPECT_TRUE(form_->Deploy().cardDeployed);
  EXPECT_FALSE(form_->Deploy().continueToStepThree);
  EXPECT_EQ(stepThreeBuilt_, 1);
  EXPECT_EQ(emailPageShown_, 1);
  EXPECT_NE(step.StepThree(), nullptr);
  EXPECT_EQ(step.Button().Caption().toStdString(), form_->Texts().LookupText(319));
  EXPECT_EQ(form_->EditorSettings().navigation.page, kEmailProgramPage);

  // Deploying again from the menu only refreshes "Card deployed" and keeps the page.
  form_->Menus().deployTheCard->trigger();
  MarkCardDeployed(form_->Services());
  EXPECT_EQ(stepThreeBuilt_, 1);
  EXPECT_EQ(emailPageShown_, 1);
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

  MarkCardDeployed(form_->Services());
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
