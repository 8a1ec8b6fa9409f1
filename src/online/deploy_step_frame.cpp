/*
 * Builds and drives Step 2 of page two: a coloured header strip holding a caption and a deploy
 * button, above a lower area that shows hover help or, once the card is deployed, a Step 3 widget
 * made by the createStepThree callback. Each time the state is shown, DeployProgress compares the
 * server's card with the document revision, and that choice decides whether the button reads
 * deploy or deployed. The button opens the deploy options panel. When the deploy chain ends,
 * MarkCardDeployed records the deploy and, following what MarkDeployed returns, moves to Step 3,
 * the deployed-card page or the email page. The free functions reach the step through the page
 * switcher's frame registry.
 */
#include "online/deploy_step_frame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "controllers/document_controller.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "online/deployed_card_page.h"
#include "online/step_header.h"
#include "panels/check_mark.h"
#include "panels/colour_strip.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "panels/panel_button.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Text-table numbers for the step caption and the two button captions; kMargin is the lower area's
// inner margin in pixels, also counted twice in sizeHint.
constexpr int kTextStep2 = 316;
constexpr int kTextDeploy = 304;
constexpr int kTextDeployed = 319;
constexpr int kMargin = 4;

}  // namespace

DeployStepFrame::DeployStepFrame(DeployFrameServices services, QWidget* parent)
    : QWidget(parent), services_(services) {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  header_ = new ColourStrip(colours.Get(colour_slot::kPane), this);
  header_->onPress = [this] { HeaderClick(); };
  caption_ = NewStepCaption(TextOf(services_.ui.Texts(), kTextStep2), *header_);
  button_ = new PanelButton(colours.Get(colour_slot::kToolButton), header_);
  button_->onClick = [this] { DeployButtonClick(); };
  lower_ = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower_);
  lowerLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  help_ = new QLabel(lower_);
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lowerLayout->addWidget(help_);
  // The children and the frame itself send Enter, MouseMove and Resize to eventFilter, so hovering
  // any part picks a help topic; mouse tracking makes moves arrive without a pressed button.
  for (QWidget* watched : std::initializer_list<QWidget*>{header_, lower_, help_, button_}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
  installEventFilter(this);
  // Called last because it runs ShowDeployState and LayOut, which need header_, caption_, button_
  // and lower_ to exist already.
  CreateStep2();
}

void DeployStepFrame::CreateStep2() {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  services_.account.Deploy().returnToDeployedPage = false;
  header_->SetColour(colours.Get(colour_slot::kPane));
  PaintBackground(*lower_, colours.Get(colour_slot::kPane));
  help_->clear();
  topic_ = 0;
  ShowDeployState();
  // A card already recorded as deployed gets Step 3 in place of the help area at once.
  if (services_.account.Deploy().cardDeployed) CreateStepThree();
  LayOut();
}

bool DeployStepFrame::ServerCardCurrent() const {
  // kCurrent only when the server card matches the document's present revision, so any edit after
  // a deploy brings the Deploy caption back.
  return services_.account.Deploy().ServerCardFor(services_.document.Document().Revision()) ==
         DeployProgress::ServerCard::kCurrent;
}

void DeployStepFrame::ShowDeployState() {
  if (ServerCardCurrent())
    ShowDeployedButton();
  else
    ShowDeployButton();
}

void DeployStepFrame::ShowDeployButton() {
  button_->SetCaption(TextOf(services_.ui.Texts(), kTextDeploy));
  button_->SetFace(services_.document.Preferences().windowColours.Get(colour_slot::kToolButton));
  button_->SetPictures(QPixmap(), QPixmap(), PanelButton::PictureSide::kLeft);
  button_->SetLook(PanelButton::Look::kNormal);
  LayOut();
}

void DeployStepFrame::ShowDeployedButton() {
  button_->SetCaption(TextOf(services_.ui.Texts(), kTextDeployed));
  button_->SetFace(services_.document.Preferences().windowColours.Get(colour_slot::kActiveTool));
  const QPixmap mark = CheckMarkPicture(kStepCheckMarkSize);
  button_->SetPictures(mark, mark, PanelButton::PictureSide::kLeft);
  button_->SetLook(PanelButton::Look::kNormal);
  LayOut();
}

void DeployStepFrame::CreateStepThree() {
  // Deleting the earlier Step 3 first keeps a single one in the lower layout; a null result
  // returns before the help area is hidden.
  if (!createStepThree) return;
  delete stepThree_;
  stepThree_ = createStepThree(lower_);
  if (!stepThree_) return;
  help_->hide();
  lower_->layout()->addWidget(stepThree_);
}

// The button is as wide as its bold caption + 16 (and the check mark), centred in the header
// with at least 4 pixels on its left.
void DeployStepFrame::LayOut() {
  int leastWidth = 0;
  // LayOutStepHeader places caption and button, fills leastWidth and returns the header height;
  // the lower area takes the rest, clamped at 0 so a frame shorter than the header gets an empty
  // area instead of a negative height.
  const int headerHeight =
      LayOutStepHeader(*header_, *caption_, *button_, width(), ServerCardCurrent(), leastWidth);
  lower_->setGeometry(0, headerHeight, width(), std::max(0, height() - headerHeight));
  setMinimumWidth(leastWidth);
}

// Deploying goes through the deploy options window; a deployed card shows no pressed look. A
// deploy started here was not started from the menu or the deployed page, whatever an earlier
// menu command that was given up (a banner deploy, a closed deploy window) left behind.
void DeployStepFrame::DeployButtonClick() {
  services_.account.Deploy().returnToDeployedPage = false;
  // The sunk look marks a pending deploy only; a current card keeps its normal face.
  if (!ServerCardCurrent()) button_->SetLook(PanelButton::Look::kSunk);
  services_.panels.ShowPanel(PanelKind::kDeployOptions);
  services_.pages.RefreshNavigation();
  if (colourOtherHeaders)
    colourOtherHeaders(services_.document.Preferences().windowColours.Get(colour_slot::kPane));
}

void DeployStepFrame::HeaderClick() {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  button_->SetLook(PanelButton::Look::kNormal);
  if (showDeployedPage) showDeployedPage();
  if (colourOtherHeaders) colourOtherHeaders(colours.Get(colour_slot::kPane));
  // The other headers are reset to the pane colour first, so after this line only this header
  // carries the toolbar highlight.
  header_->SetColour(colours.Get(colour_slot::kToolBar));
  services_.document.Preferences().navigation.page = kEmailProgramPage;
}

void DeployStepFrame::MarkCardDeployed() {
  DeployProgress& progress = services_.account.Deploy();
  const WindowColours& colours = services_.document.Preferences().windowColours;
  // Before the first deploy the header drops back to the pane colour; MarkDeployed then chooses
  // which page follows.
  if (!progress.cardDeployed) header_->SetColour(colours.Get(colour_slot::kPane));
  const DeployProgress::Deployed deployed = progress.MarkDeployed();
  // An edit made while the uploads went on is not on the server.
  ShowDeployState();
  // kStepThree always builds Step 3 and shows the email page; kEmailPage and kDeployedPage build
  // it only when told, and kDeployedPage resets the page's redeploy look and highlights this
  // header.
  switch (deployed.next) {
    case DeployProgress::AfterDeploy::kStepThree:
      CreateStepThree();
      if (showEmailPage) showEmailPage();
      break;
    case DeployProgress::AfterDeploy::kDeployedPage:
      if (deployed.createStepThree) CreateStepThree();
      if (DeployedCardPage* page = FindDeployedCardPage(services_.pages)) page->ResetRedeployLook();
      header_->SetColour(colours.Get(colour_slot::kToolBar));
      break;
    case DeployProgress::AfterDeploy::kEmailPage:
      if (showEmailPage) showEmailPage();
      if (deployed.createStepThree) CreateStepThree();
      break;
  }
  // Whichever branch ran, the deployed page, the stored page and the navigation are brought up to
  // date.
  if (DeployedCardPage* page = FindDeployedCardPage(services_.pages)) page->ShowDeployState();
  services_.document.Preferences().navigation.page = kEmailProgramPage;
  services_.pages.RefreshNavigation();
}

QString DeployStepFrame::HelpShown() const { return help_->text(); }

QSize DeployStepFrame::sizeHint() const {
  constexpr int kHelpLines = 6;
  // With a font height of 15 the help area asks for 15 × 6 + 2 × 4 = 98 pixels; a taller Step 3
  // wins.
  const int lower = std::max(stepThree_ ? stepThree_->sizeHint().height() : 0,
                             QFontMetrics(help_->font()).height() * kHelpLines + 2 * kMargin);
  return {minimumWidth(), header_->height() + lower};
}

// Help topics belong to the full edition; the deploy button explains itself until the card is
// deployed.
void DeployStepFrame::HoverTopic(int topic) {
  // A repeated topic returns early so pointer moves do not reset the text; once Step 3 hides the
  // help area no topic is taken.
  if (services_.ui.Edition() != kFullEdition || topic == topic_ || help_->isHidden()) return;
  if (topic == kTopicDeployButton && ServerCardCurrent()) return;
  topic_ = topic;
  const TextTable& texts = services_.ui.Texts();
  const bool button = topic == kTopicDeployButton;
  // Each topic joins two text-table entries with a space, one pair for the button and another for
  // the rest of the step.
  help_->setText(
      ShownText(texts.LookupText(button ? 507 : 505) + " " + texts.LookupText(button ? 508 : 506)));
}

bool DeployStepFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
    HoverTopic(watched == button_ ? kTopicDeployButton : kTopicStep);
  // Only the frame's own resize re-lays out; passing the event on to the base keeps normal
  // handling.
  if (watched == this && event->type() == QEvent::Resize) LayOut();
  return QWidget::eventFilter(watched, event);
}

// Without Step 2 on screen (a deploy from the menu on page one) the card still counts as deployed,
// so page two shows the truth when it is built.
void MarkCardDeployed(PageSwitcher& pages, AccountContext& account) {
  // Without a Step 2 frame only DeployProgress is marked, so no page or header colour changes.
  if (DeployStepFrame* step = FindDeployStepFrame(pages))
    step->MarkCardDeployed();
  else
    account.Deploy().MarkDeployed();
}

DeployStepFrame* FindDeployStepFrame(PageSwitcher& pages) {
  // Null when page two has not built this step.
  return pages.Frames().Find<DeployStepFrame>();
}

void ShowDeployState(PageSwitcher& pages) {
  // Each view is refreshed only when present.
  if (DeployStepFrame* step = FindDeployStepFrame(pages)) step->ShowDeployState();
  if (DeployedCardPage* page = FindDeployedCardPage(pages)) page->ShowDeployState();
}

}  // namespace quelda
