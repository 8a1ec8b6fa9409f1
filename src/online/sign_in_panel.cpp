/*
 * Collects a user name and password, fills them from the remembered sign-in, and hands them to the
 * request engine. InitialisePanel sets colours and captions and reads the stored sign-in before it
 * lays out the widgets, because the layout measures the label and button captions. Sign In and
 * Enter both go through StartSignIn, which hides the pop-up and starts the engine's delayed
 * sign-in; only Enter checks the lengths first. Reset empties the edits and the stored name and
 * password. CleanUp gives the sign-in button back through the online services.
 */
#include "online/sign_in_panel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "base/trim.h"
#include "document/card_document.h"
#include "online/online_services.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "online/stored_text.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/credential.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr int kTextUserName = 209;
constexpr int kTextPassword = 210;
constexpr int kTextSignIn = 212;
constexpr int kTextReset = 140;
constexpr int kTextClose = 141;
constexpr int kTextRemember = 1410;

constexpr int kMargin = 12;
constexpr int kEditWidth = 200;
constexpr int kLabelPadding = 32;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonSpacing = 10;
constexpr int kStripExtra = 16;

}  // namespace

SignInPanel::SignInPanel(OnlineServices& online, QWidget* parent)
    : HostedPanel(parent),
      online_(online),
      nameLabel_(new QLabel(this)),
      passwordLabel_(new QLabel(this)),
      nameEdit_(new QLineEdit(this)),
      passwordEdit_(new QLineEdit(this)),
      remember_(new QCheckBox(this)),
      strip_(new ColourStrip(0, this)),
      signIn_(new PanelButton(0, strip_)),
      reset_(new PanelButton(0, strip_)),
      close_(new PanelButton(0, strip_)) {
  setMouseTracking(true);
  // No longer name than the server takes can be typed.
  nameEdit_->setMaxLength(static_cast<int>(kMaximumAccountName));
  passwordEdit_->setEchoMode(QLineEdit::Password);
  signIn_->SetBold(true);
  for (PanelButton* button : {signIn_, reset_, close_}) looks_.Add(*button);
  signIn_->onClick = [this] { SignInClick(); };
  reset_->onClick = [this] { ResetClick(); };
  close_->onClick = [this] { CloseClick(); };
  // Return in either edit goes to EnterPressed, which checks the lengths, and not straight to
  // StartSignIn.
  for (QLineEdit* edit : {nameEdit_, passwordEdit_})
    connect(edit, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });
}

void SignInPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = online_.Interface().Texts();
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {signIn_, reset_, close_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  nameLabel_->setText(TextOf(texts, kTextUserName));
  passwordLabel_->setText(TextOf(texts, kTextPassword));
  remember_->setText(TextOf(texts, kTextRemember));
  signIn_->SetCaption(TextOf(texts, kTextSignIn));
  reset_->SetCaption(TextOf(texts, kTextReset));
  close_->SetCaption(TextOf(texts, kTextClose));

  const SignIn remembered = online_.Settings().ReadSignIn();
  nameEdit_->setText(ShownText(remembered.userName));
  // The stored password is shown only when Remember was chosen and a password was kept; otherwise
  // the edit stays empty while the name is still filled in.
  passwordEdit_->setText(remembered.remember && !remembered.password.empty()
                             ? ShownText(remembered.password)
                             : QString());
  remember_->setChecked(remembered.remember);
  // The cursor goes to the end of the password, so typing carries on from there.
  passwordEdit_->setCursorPosition(static_cast<int>(passwordEdit_->text().size()));
  LayoutWidgets();
}

void SignInPanel::LayoutWidgets() {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  const int editHeight = nameEdit_->sizeHint().height();
  // The label column is as wide as the wider of the two labels in bold, plus padding, so that both
  // edits start at the same x.
  const int labelWidth = std::max(boldMetrics.horizontalAdvance(nameLabel_->text()),
                                  boldMetrics.horizontalAdvance(passwordLabel_->text())) +
                         kLabelPadding;
  int y = kMargin;
  nameLabel_->setGeometry(kMargin, y, labelWidth, editHeight);
  nameEdit_->setGeometry(kMargin + labelWidth, y, kEditWidth, editHeight);
  // Rows are half a margin apart. The check box sits under the edits, not under the labels, and a
  // full margin separates it from the strip.
  y += editHeight + kMargin / 2;
  passwordLabel_->setGeometry(kMargin, y, labelWidth, editHeight);
  passwordEdit_->setGeometry(kMargin + labelWidth, y, kEditWidth, editHeight);
  y += editHeight + kMargin / 2;
  remember_->setGeometry(kMargin + labelWidth, y, kEditWidth, remember_->sizeHint().height());
  y += remember_->sizeHint().height() + kMargin;

  const int panelWidth = 2 * kMargin + labelWidth + kEditWidth;
  const int buttonHeight = boldMetrics.height() + kButtonExtraHeight;
  // Sign In is bold, so its width is the widest caption measured in bold. Reset and Close are
  // measured in the normal font.
  const int widest = std::max({boldMetrics.horizontalAdvance(signIn_->Caption()),
                               boldMetrics.horizontalAdvance(reset_->Caption()),
                               boldMetrics.horizontalAdvance(close_->Caption())});
  const QFontMetrics metrics(font());
  const int widths[] = {widest + kButtonPadding,
                        metrics.horizontalAdvance(reset_->Caption()) + kButtonPadding,
                        metrics.horizontalAdvance(close_->Caption()) + kButtonPadding};
  const int stripHeight = buttonHeight + kStripExtra;
  strip_->setGeometry(0, y, panelWidth, stripHeight);
  // The buttons are centred in the strip, but never closer than one margin to the left edge. For
  // example, a width of 300, buttons of 100, 80 and 80, and two gaps of 10 give (300-260-20)/2 =
  // 10, which is raised to 12.
  int x =
      std::max(kMargin, (panelWidth - widths[0] - widths[1] - widths[2] - 2 * kButtonSpacing) / 2);
  PanelButton* buttons[] = {signIn_, reset_, close_};
  for (int i = 0; i < 3; ++i) {
    // Each button is centred vertically in the strip, which is kStripExtra taller than the button.
    buttons[i]->setGeometry(x, (stripHeight - buttonHeight) / 2, widths[i], buttonHeight);
    x += widths[i] + kButtonSpacing;
  }
  setFixedSize(panelWidth, y + stripHeight);
}

void SignInPanel::showEvent(QShowEvent* event) {
  HostedPanel::showEvent(event);
  // When a name is already in place, focus goes to the password, with the cursor at its end.
  if (!NormaliseUserName(StoredText(*nameEdit_)).empty()) {
    passwordEdit_->setFocus();
    passwordEdit_->setCursorPosition(static_cast<int>(passwordEdit_->text().size()));
  }
}

void SignInPanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

void SignInPanel::StartSignIn() {
  const std::string name = StoredText(*nameEdit_);
  const std::string password = StoredText(*passwordEdit_);
  online_.Popup().hide();
  online_.Engine().BeginSignIn(name, password);
  // The password itself is remembered only once the server has accepted it.
  online_.Settings().WriteSignInChoice(name, remember_->isChecked());
}

void SignInPanel::SignInClick() {
  // Only the button passes the Remember choice to the online services before starting;
  // EnterPressed goes to StartSignIn without it.
  online_.SetRememberPassword(remember_->isChecked());
  StartSignIn();
}

void SignInPanel::EnterPressed() {
  // The name is normalised and the password trimmed before the lengths are checked; Enter below
  // either minimum does nothing, silently.
  if (NormaliseUserName(StoredText(*nameEdit_)).size() < kMinimumAccountName ||
      Trim(StoredText(*passwordEdit_)).size() < kMinimumPassword)
    return;
  StartSignIn();
}

void SignInPanel::ResetClick() {
  nameEdit_->clear();
  passwordEdit_->clear();
  online_.SetRememberPassword(remember_->isChecked());
  // The stored name and password are emptied, but the Remember choice is kept as it is ticked.
  online_.Settings().WriteSignIn({}, {}, remember_->isChecked());
}

void SignInPanel::CloseClick() { online_.Popup().ClosePanel(false, PanelKind::kNone); }

// Runs when the panel goes away and hands the sign-in button back through the online services.
void SignInPanel::CleanUp() { online_.RestoreSignInButton(); }

}  // namespace quelda
