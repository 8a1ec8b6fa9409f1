/*
 * Drives the strip of Home, Back, Next and Deploy buttons. It lays them out for the strip's width,
 * sets their captions and dimming from the current page and page level, and turns each click into
 * a move between the information pages and the steps of page two. The page number is kept in the
 * preferences' navigation and written by the click handlers, which then refresh the buttons from
 * it. Deploy, and Next on the last information page, both go through StartDeployWalk, which picks
 * the first step from the account and the deploy progress.
 */
#include "editor/navigation_panel.h"

#include <algorithm>

#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "editor/navigation_pictures.h"
#include "editor/page_two.h"
#include "panels/deploy_step.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/credential.h"

namespace quelda {

namespace {

constexpr int kFirstInformationPage = 1;
constexpr int kLastInformationPage = 9;

constexpr int kHintDeployEdition1 = 3200;
constexpr int kHintDeployEdition2 = 3235;

constexpr NavigationButton kAllButtons[] = {NavigationButton::kHome, NavigationButton::kBack,
                                            NavigationButton::kNext, NavigationButton::kDeploy};

}  // namespace

NavigationPanel::NavigationPanel(NavigationServices services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setMouseTracking(true);
  for (NavigationButton id : kAllButtons) {
    auto* button = new PanelButton(0, this);
    const bool pictureLeft = id == NavigationButton::kHome || id == NavigationButton::kBack;
    button->SetPictures(
        NavigationPicture(id, false), NavigationPicture(id, true),
        pictureLeft ? PanelButton::PictureSide::kLeft : PanelButton::PictureSide::kRight);
    buttons_[Index(id)] = button;
    looks_.Add(*button);
  }
  Button(NavigationButton::kHome).onClick = [this] { HomeClick(); };
  Button(NavigationButton::kBack).onClick = [this] { BackClick(); };
  Button(NavigationButton::kNext).onClick = [this] { NextClick(); };
  Button(NavigationButton::kDeploy).onClick = [this] { DeployClick(); };
  // Moving over Deploy also explains it in the canvas hint.
  Button(NavigationButton::kDeploy).onHover = [this](PanelButton& button) {
    looks_.Hovered(button);
    services_.status.ShowCanvasHint(
        services_.ui.Edition() == kShortTitleEdition ? kHintDeployEdition2 : kHintDeployEdition1);
  };
}

int NavigationPanel::BuildNavigationPanel(int width) {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kStrip));
  for (PanelButton* button : buttons_) button->SetFace(colours.Get(colour_slot::kStripButton));
  // A zero width only repaints the colours; the buttons keep their geometry and the height
  // returned is 0.
  if (width == 0) return 0;

  RefreshNavigation();
  // All buttons share the widest caption's width, measured after RefreshNavigation has set the
  // captions for the current page.
  int widest = 0;
  for (NavigationButton id : kAllButtons) {
    const PanelButton& button = Button(id);
    widest = std::max(widest, button.CaptionWidth(button.Caption()));
  }
  // The size of the Home picture stands for all four pictures in the layout.
  const QPixmap picture = NavigationPicture(NavigationButton::kHome, false);
  const NavigationLayout layout =
      LayOutNavigation(width, widest, Button(NavigationButton::kHome).CaptionHeight(),
                       picture.width(), picture.height());
  for (NavigationButton id : kAllButtons)
    Button(id).setGeometry(layout.lefts[Index(id)], layout.top, layout.buttonWidth,
                           layout.buttonHeight);
  return layout.buttonHeight;
}

void NavigationPanel::RefreshNavigation() {
  const auto states = NavigationStates(services_.document.Preferences().navigation.page,
                                       services_.pages.PageLevel());
  for (NavigationButton id : kAllButtons) {
    const NavigationButtonState& state = states[Index(id)];
    Button(id).SetCaption(TextOf(services_.ui.Texts(), state.captionTextId));
    SetDimmed(id, state.dimmed);
  }
}

void NavigationPanel::SetDimmed(NavigationButton button, bool dimmed) {
  Button(button).SetDimmed(dimmed);
}

void NavigationPanel::DimButton(NavigationButton button) { SetDimmed(button, true); }
void NavigationPanel::UndimButton(NavigationButton button) { SetDimmed(button, false); }

bool NavigationPanel::HasAccount() const {
  // An account counts only when the normalised name is at least kMinimumAccountName long.
  return NormaliseUserName(services_.account.AccountName()).size() >= kMinimumAccountName;
}

void NavigationPanel::AfterClick() {
  // The hover looks are cleared before the states are read again, because a click may have changed
  // the page and the level.
  looks_.ResetAll();
  RefreshNavigation();
}

void NavigationPanel::HomeClick() {
  // Each click handler first checks whether its button is dimmed and ignores the click if it is.
  if (Button(NavigationButton::kHome).IsDimmed()) return;
  if (services_.pages.PageLevel() == kPageTwoLevel)
    services_.pages.LeavePageTwo();
  else
    services_.pages.ShowInformationPage(kFirstInformationPage);
  AfterClick();
}

void NavigationPanel::BackClick() {
  if (Button(NavigationButton::kBack).IsDimmed()) return;
  PageNavigation& navigation = services_.document.Preferences().navigation;
  if (services_.pages.PageLevel() != kPageTwoLevel) {
    // On the information pages Back goes one page down, never below page 1.
    services_.pages.ShowInformationPage(std::max(kFirstInformationPage, navigation.page - 1));
  } else if (navigation.page == kDeployPage || navigation.page == kEmailProgramPage) {
    if (PageTwo* page = CurrentPageTwo()) page->ShowStepPage(PageTwo::Step::kAccount);
    navigation.page = kAccountPage;
  } else if (navigation.page == kModificationPage || navigation.page == kFinishedPage) {
    if (PageTwo* page = CurrentPageTwo()) page->ShowStepPage(PageTwo::Step::kEmailProgram);
    navigation.page = kEmailProgramPage;
  } else if (navigation.page == kAccountPage) {
    services_.panels.HidePopup();
    navigation.page = services_.pages.RememberedPage();
    services_.pages.LeavePageTwo();
  }
  AfterClick();
}

void NavigationPanel::NextClick() {
  if (Button(NavigationButton::kNext).IsDimmed()) return;
  PageNavigation& navigation = services_.document.Preferences().navigation;
  PageTwo* pageTwo = CurrentPageTwo();
  // Next walks the information pages 1 to 9; from page 9 it starts the deploy walk, as the Deploy
  // button does.
  if (navigation.page < kLastInformationPage) {
    services_.pages.ShowInformationPage(navigation.page + 1);
  } else if (navigation.page == kLastInformationPage) {
    StartDeployWalk();
  } else if (navigation.page == kAccountPage) {
    DeployProgress& progress = services_.account.Deploy();
    DeployStep* step = pageTwo ? services_.pages.Frames().Find<DeployStep>() : nullptr;
    // With an account, the deploy step is shown first when no DeployStep frame is found or the
    // walk came in through Deploy. Once that frame exists, the next Next presses its deploy button
    // and marks the progress to continue to step three. Without an account, the account step is
    // shown again.
    if (HasAccount() && pageTwo && (!step || progress.enteredFromDeployButton)) {
      // The deploy page first; the walk stays on the account step, so the next Next starts the
      // deploy.
      progress.enteredFromDeployButton = false;
      pageTwo->ShowStepPage(PageTwo::Step::kDeploy);
    } else if (HasAccount() && step) {
      progress.continueToStepThree = true;
      step->PressDeployButton();
    } else if (pageTwo) {
      pageTwo->ShowStepPage(PageTwo::Step::kAccount);
    }
  } else if (navigation.page == kDeployPage) {
    if (pageTwo) pageTwo->ShowStepPage(PageTwo::Step::kEmailProgram);
    navigation.page = kEmailProgramPage;
  } else if (navigation.page == kEmailProgramPage || navigation.page == kModificationPage) {
    // The e-mail program and modification pages only advance the page number; the page two step on
    // show is left as it is.
    navigation.page += 1;
  }
  AfterClick();
}

void NavigationPanel::DeployClick() {
  if (Button(NavigationButton::kDeploy).IsDimmed()) return;
  StartDeployWalk();
  // There is no RefreshNavigation here, because StartDeployWalk has already refreshed the buttons.
  looks_.ResetAll();
}

void NavigationPanel::StartDeployWalk() {
  services_.pages.EnterPageTwo();
  PageNavigation& navigation = services_.document.Preferences().navigation;
  DeployProgress& progress = services_.account.Deploy();
  PageTwo* pageTwo = CurrentPageTwo();
  // Whether the server holds the card at the document's current revision decides between offering
  // an upload and going on.
  const bool serverCardCurrent = progress.ServerCardFor(services_.document.Document().Revision()) ==
                                 DeployProgress::ServerCard::kCurrent;
  // Without an account, every walk starts on the account step.
  if (!HasAccount()) {
    navigation.page = kAccountPage;
  } else if (progress.cardDeployed && !serverCardCurrent) {
    // The card changed since it was deployed, or the last deploy ended early: the walk offers the
    // upload (the deploy window) beside the deployed-card page, which says why.
    navigation.page = kAccountPage;
    if (pageTwo) pageTwo->ShowStepPage(PageTwo::Step::kDeploy);
    if (DeployStep* step = pageTwo ? services_.pages.Frames().Find<DeployStep>() : nullptr)
      step->PressDeployButton();
  } else if (progress.cardDeployed) {
    if (progress.emailSettingsModified) {
      navigation.page = kAccountPage;
      if (pageTwo) pageTwo->ShowStepPage(PageTwo::Step::kAccount);
    } else {
      if (pageTwo) pageTwo->ShowStepPage(PageTwo::Step::kEmailProgram);
      navigation.page = progress.emailSettingsModified ? kModificationPage : kEmailProgramPage;
    }
  } else {
    // A card never deployed starts on the account step, and the flag makes the following Next show
    // the deploy step even when that step already exists.
    navigation.page = kAccountPage;
    if (pageTwo) pageTwo->ShowStepPage(PageTwo::Step::kAccount);
    progress.enteredFromDeployButton = true;
  }
  RefreshNavigation();
}

// The strip was resized: the buttons are laid out again for its width.
void NavigationPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (width() > 0) BuildNavigationPanel(width());
}

void NavigationPanel::mouseMoveEvent(QMouseEvent* event) {
  // Moving over the strip itself, between the buttons, clears every hover look.
  looks_.ResetAll();
  QWidget::mouseMoveEvent(event);
}

}  // namespace quelda
