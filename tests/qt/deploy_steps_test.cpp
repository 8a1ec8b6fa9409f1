// The deploy steps of page two: the flags that steer what follows a deploy, the menu commands
// that deploy again, and signing out.
#include "controllers/deploy_progress.h"
#include "editor/navigation_panel.h"
#include "main_window_fixture.h"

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
  form_->SetAccountName("JOE");
  form_->SetSignedInMenus(true);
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
  form_->SetAccountName("JOE");
  DeployProgress& progress = form_->Deploy();
  progress.cardDeployed = true;
  progress.emailSettingsModified = true;
  progress.continueToStepThree = true;
  progress.returnToDeployedPage = true;
  progress.uploadImage = {1, 2, 3};
  progress.highlightImages[4] = {4};

  form_->SignOut();
  EXPECT_FALSE(progress.cardDeployed);
  EXPECT_FALSE(progress.emailSettingsModified);
  EXPECT_FALSE(progress.continueToStepThree);
  EXPECT_FALSE(progress.returnToDeployedPage);
  EXPECT_TRUE(progress.uploadImage.empty());
  EXPECT_TRUE(progress.highlightImages[4].empty());

  form_->SetAccountName("ANN");
  form_->Navigation()->DeployClick();
  EXPECT_EQ(form_->Info().navigation.page, kAccountPage);
  EXPECT_TRUE(progress.enteredFromDeployButton);
}

}  // namespace
}  // namespace quelda
