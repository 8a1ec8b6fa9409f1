/*
 * Shows Step 1 of page two and switches it between its signed-out and signed-in forms.
 * RefreshStep1 reads the session, rebuilds the captions, looks and Step 2 widget, then
 * LayoutWidgets stacks everything at a fixed width of 260. Until someone signs in, hovering either
 * button (seen through this object's event filter) fills the read-only help pane with a topic. The
 * clicks write the navigation page into the document's preferences and drive the popup and the
 * account frame through OnlineServices.
 */
#include "online/step_one_frame.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "online/online_services.h"
#include "online/popup_host.h"
#include "panels/check_mark.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr int kTextStep1 = 315;
constexpr int kTextCreate = 215;
constexpr int kTextSignIn = 216;
constexpr int kTextSignedInAs = 302;
// Help topics: 0 the frame, 3 the create button, 4 the sign-in button.
constexpr int kTopicFrame = 0;
constexpr int kTopicCreate = 3;
constexpr int kTopicSignIn = 4;

constexpr int kMargin = 6;
constexpr int kWidth = 260;
constexpr int kHeaderHeight = 26;

}  // namespace

StepOneFrame::StepOneFrame(OnlineServices& online, QWidget* parent)
    : QWidget(parent),
      online_(online),
      header_(new ColourStrip(0, this)),
      caption_(new QLabel(header_)),
      create_(new PanelButton(0, this)),
      signIn_(new PanelButton(0, this)),
      helpPane_(new QPlainTextEdit(this)),
      lower_(new QWidget(this)) {
  helpPane_->setReadOnly(true);
  new QVBoxLayout(lower_);
  lower_->layout()->setContentsMargins(0, 0, 0, 0);
  for (PanelButton* button : {create_, signIn_}) {
    looks_.Add(*button);
    // Only these two buttons get the filter, which is why eventFilter can treat every watched
    // object as a PanelButton.
    button->installEventFilter(this);
  }
  create_->onClick = [this] { CreateAccountClick(); };
  signIn_->onClick = [this] { SignInClick(); };
  // Pressing the strip acts like the first button, but only once signed in.
  header_->onPress = [this] {
    if (SignedIn()) CreateAccountClick();
  };
  RefreshStep1();
  // shownTopic_ starts at -1, so this call fills the pane unless the person is already signed in.
  ShowTopic(kTopicFrame);
  // A first-time user of the full edition meets the e-mail tutorial.
  if (online_.Interface().Edition() == kFullEdition &&
      NormaliseUserName(online_.Settings().ReadSignIn().userName).size() < kMinimumAccountName)
    online_.Popup().ShowPanel(PanelKind::kTutorialEmail);
}

bool StepOneFrame::SignedIn() const { return online_.Session().HasAccount(); }

void StepOneFrame::SetChosen(PanelButton& button, bool chosen) {
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  button.SetFace(colours.Get(chosen ? 123 : 122));
  button.SetBold(chosen);
  button.SetLook(chosen ? PanelButton::Look::kSunk : PanelButton::Look::kNormal);
}

void StepOneFrame::RefreshStep1() {
  const TextTable& texts = online_.Interface().Texts();
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  header_->SetColour(colours.Get(colour_slot::kToolBar));
  caption_->setText(TextOf(texts, kTextStep1));
  if (!SignedIn()) {
    create_->SetCaption(TextOf(texts, kTextCreate));
    create_->SetPictures({}, {}, PanelButton::PictureSide::kLeft);
    signIn_->SetCaption(TextOf(texts, kTextSignIn));
    SetChosen(*create_, false);
    SetChosen(*signIn_, false);
    signIn_->show();
    helpPane_->show();
    // Signed out there is no Step 2. Clearing the pointer lets LayoutWidgets give the lower area
    // zero height.
    delete step2_;
    step2_ = nullptr;
    LayoutWidgets();
    return;
  }
  create_->SetCaption(
      ShownText(texts.LookupText(kTextSignedInAs) + " " + online_.Session().Name()));
  create_->SetFace(colours.Get(colour_slot::kActiveTool));
  create_->SetBold(false);
  create_->SetLook(PanelButton::Look::kRisen);
  const QPixmap tick = CheckMarkPicture(16);
  create_->SetPictures(tick, tick, PanelButton::PictureSide::kLeft);
  signIn_->hide();
  // The account frame is shown only when the pages are at the page-two level.
  if (online_.Pages().PageLevel() == kPageTwoLevel) online_.ShowAccountFrame(true);
  // The previous Step 2 is deleted before a new one is made, so each refresh leaves at most one.
  // CreateStep2 may return null, and then the help pane stays visible.
  delete step2_;
  step2_ = online_.CreateStep2(lower_);
  if (step2_) {
    lower_->layout()->addWidget(step2_);
    helpPane_->hide();
  }
  LayoutWidgets();
}

void StepOneFrame::LayoutWidgets() {
  const int buttonHeight = QFontMetrics(font()).height() + 9;
  header_->setGeometry(0, 0, kWidth, kHeaderHeight);
  caption_->setGeometry(kMargin, 0, kWidth - 2 * kMargin, kHeaderHeight);
  int y = kHeaderHeight + kMargin;
  create_->setGeometry(kMargin, y, kWidth - 2 * kMargin, buttonHeight);
  y += buttonHeight + kMargin;
  // Reserves the second row while signed out even if the button is not yet visible, since
  // isVisible is false before the frame itself is shown.
  if (signIn_->isVisible() || !SignedIn()) {
    signIn_->setGeometry(kMargin, y, kWidth - 2 * kMargin, buttonHeight);
    y += buttonHeight + kMargin;
  }
  helpPane_->setGeometry(kMargin, y, kWidth - 2 * kMargin, 120);
  // The help pane and the lower area start at the same height; the pane is hidden whenever a Step
  // 2 is placed there. The minimum height covers at least the pane's 120 pixels.
  lower_->setGeometry(0, y, kWidth, step2_ ? step2_->sizeHint().height() : 0);
  setMinimumSize(kWidth, y + std::max(120, lower_->height()));
}

void StepOneFrame::CreateAccountClick() {
  // Once signed in, the button opens the account page. Before that, it marks itself chosen, closes
  // any popup panel and shows the account frame in its other form.
  if (SignedIn()) {
    online_.ShowAccountFrame(true);
    header_->SetColour(online_.Document().Preferences().windowColours.Get(colour_slot::kToolBar));
    online_.Document().Preferences().navigation.page = kAccountPage;
    online_.Pages().RefreshNavigation();
    return;
  }
  online_.Popup().hide();
  online_.Popup().DisposePanel();
  SetChosen(*create_, true);
  SetChosen(*signIn_, false);
  online_.ShowAccountFrame(false);
  online_.Document().Preferences().navigation.page = kAccountPage;
}

void StepOneFrame::SignInClick() {
  if (SignedIn()) return;
  SetChosen(*signIn_, true);
  SetChosen(*create_, false);
  online_.ClearStepPage();
  // Sets the deploy progress flag before the sign-in panel is shown.
  online_.Account().Deploy().enteredFromDeployButton = true;
  online_.Popup().ShowPanel(PanelKind::kSignIn);
}

void StepOneFrame::RestoreSignInButton() { SetChosen(*signIn_, false); }

void StepOneFrame::ShowTopic(int topic) {
  // No help is shown once signed in, and a repeat of the shown topic is skipped.
  if (topic == shownTopic_ || SignedIn()) return;
  shownTopic_ = topic;
  const TextTable& texts = online_.Interface().Texts();
  const bool shortTitle = online_.Interface().Edition() == kShortTitleEdition;
  std::string text;
  // Any topic other than the frame and create falls through to the sign-in text. The short-title
  // edition uses one text per topic and an empty text for the frame.
  if (topic == kTopicFrame)
    text = shortTitle ? std::string() : texts.LookupText(280) + " " + texts.LookupText(281);
  else if (topic == kTopicCreate)
    text = texts.LookupText(shortTitle ? 3231 : 276);
  else
    text =
        shortTitle ? texts.LookupText(3232) : texts.LookupText(278) + " " + texts.LookupText(279);
  helpPane_->setPlainText(ShownText(text));
}

bool StepOneFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    auto* button = static_cast<PanelButton*>(watched);
    // A button with the chosen look shows no topic.
    if (!button->font().bold() &&
        button->Face() !=
            online_.Document().Preferences().windowColours.Get(colour_slot::kActiveTool))
      ShowTopic(watched == create_ ? kTopicCreate : kTopicSignIn);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quelda
