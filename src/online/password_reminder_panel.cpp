/*
 * Shows one small panel for both password reminder kinds. The left column holds an entry field,
 * the right column a help pane, and below them a colour strip carries the main and Cancel buttons.
 * The constructor creates and wires the widgets once. InitialisePanel then paints them and fills
 * the texts for the given kind, and LayoutWidgets sizes everything from the font. The main button
 * does not send anything itself: it stores the entry in the account session and starts the pop-up
 * host's action timer for the matching progress kind. That progress kind's request reads the value
 * back from the session.
 */
#include "online/password_reminder_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "base/trim.h"
#include "controllers/account_session.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "online/online_services.h"
#include "online/popup_host.h"
#include "online/stored_text.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Ids looked up in the TextTable for captions, labels and help.
constexpr int kTextSetAddress = 188;
constexpr int kTextSendPassword = 189;
constexpr int kTextCancel = 394;
constexpr int kTextAddressLabel = 1043;
constexpr int kTextUserNameLabel = 1044;
constexpr int kTextAddressHelp = 1041;
constexpr int kTextSendHelp = 1042;
constexpr int kReminderAddressValue = 1750;
// The progress kinds that carry out the two requests.
constexpr PanelKind kReminderAddressRequest = PanelKind::kReminderAddressProgress;
constexpr PanelKind kSendPasswordRequest = PanelKind::kSendPasswordProgress;

// Layout sizes in pixels.
constexpr int kMargin = 12;
constexpr int kEditWidth = 220;
constexpr int kHelpWidth = 220;
constexpr int kHelpHeight = 90;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kCancelGap = 10;
constexpr int kStripExtra = 16;

// A text cut before its first "...".
std::string CutAtEllipsis(const std::string& text) { return text.substr(0, text.find("...")); }

}  // namespace

PasswordReminderPanel::PasswordReminderPanel(OnlineServices& online, QWidget* parent)
    : HostedPanel(parent),
      online_(online),
      entryLabel_(new QLabel(this)),
      entryEdit_(new QLineEdit(this)),
      helpPane_(new QLabel(this)),
      strip_(new ColourStrip(0, this)),
      main_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)),
      third_(new PanelButton(0, strip_)) {
  // Without mouse tracking, Qt sends mouseMoveEvent only while a button is pressed, and the button
  // looks would not be reset on hover.
  setMouseTracking(true);
  helpPane_->setWordWrap(true);
  helpPane_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  main_->SetBold(true);
  // The third button is created but kept hidden and left out of looks_, so only main and Cancel
  // take part in the layout and hover resets.
  third_->hide();
  for (PanelButton* button : {main_, cancel_}) looks_.Add(*button);
  main_->onClick = [this] { MainButtonClick(); };
  cancel_->onClick = [this] { CancelClick(); };
  // Pressing Return in the entry field acts as the main button.
  connect(entryEdit_, &QLineEdit::returnPressed, this, [this] { MainButtonClick(); });
}

void PasswordReminderPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = online_.Interface().Texts();
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  PaintBackground(*helpPane_, colours.Get(colour_slot::kHint));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {main_, cancel_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  // Any kind other than kSetReminderAddress gets the send-password texts.
  const bool setAddress = kind == PanelKind::kSetReminderAddress;
  entryLabel_->setText(TextOf(texts, setAddress ? kTextAddressLabel : kTextUserNameLabel));
  // Pre-filled with the stored reminder address, or with the session's account name when sending a
  // password.
  entryEdit_->setText(ShownText(setAddress ? online_.Session().AccountValue(kReminderAddressValue)
                                           : online_.Session().Name()));
  // The main caption is cut at "..." as in the window caption, for example the send-password text
  // without its dots.
  main_->SetCaption(
      ShownText(CutAtEllipsis(texts.LookupText(setAddress ? kTextSetAddress : kTextSendPassword))));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  helpPane_->setText(TextOf(texts, setAddress ? kTextAddressHelp : kTextSendHelp));
  LayoutWidgets();
}

void PasswordReminderPanel::LayoutWidgets() {
  const int editHeight = entryEdit_->sizeHint().height();
  entryLabel_->setGeometry(kMargin, kMargin, kEditWidth, editHeight);
  entryEdit_->setGeometry(kMargin, kMargin + editHeight, kEditWidth, editHeight);
  helpPane_->setGeometry(2 * kMargin + kEditWidth, kMargin, kHelpWidth, kHelpHeight);
  // 3 × 12 + 220 + 220 gives a width of 476; y = 12 + 90 + 12 = 114 puts the strip below the help
  // pane.
  const int panelWidth = 3 * kMargin + kEditWidth + kHelpWidth;
  const int y = kMargin + kHelpHeight + kMargin;

  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  const QFontMetrics metrics(font());
  const int buttonHeight = boldMetrics.height() + kButtonExtraHeight;
  // The main button is as wide as the wider of the two captions in bold. For example, bold widths
  // of 100 and 60 give 100 + 32 = 132.
  const int mainWidth = std::max({boldMetrics.horizontalAdvance(main_->Caption()),
                                  boldMetrics.horizontalAdvance(cancel_->Caption())}) +
                        kButtonPadding;
  // Cancel is measured in the normal font, so a caption 55 wide gives 87.
  const int cancelWidth = metrics.horizontalAdvance(cancel_->Caption()) + kButtonPadding;
  const int stripHeight = buttonHeight + kStripExtra;
  strip_->setGeometry(0, y, panelWidth, stripHeight);
  // Centres the buttons vertically; the strip is 16 taller than a button, so top is 8.
  const int top = (stripHeight - buttonHeight) / 2;
  // Centres the pair across the panel, but never closer than the margin. With the widths above,
  // left is (476 − 132 − 10 − 87) / 2 = 123.
  const int left = std::max(kMargin, (panelWidth - mainWidth - kCancelGap - cancelWidth) / 2);
  main_->setGeometry(left, top, mainWidth, buttonHeight);
  cancel_->setGeometry(left + mainWidth + kCancelGap, top, cancelWidth, buttonHeight);
  // The panel takes a fixed size: 476 wide and 114 plus the strip height tall.
  setFixedSize(panelWidth, y + stripHeight);
}

void PasswordReminderPanel::MainButtonClick() {
  PopupHost& popup = online_.Popup();
  if (Kind() == PanelKind::kSetReminderAddress) {
    // The trimmed address is written back to the field so that the field shows what was stored.
    const std::string address(Trim(StoredText(*entryEdit_)));
    entryEdit_->setText(ShownText(address));
    online_.Session().Values().Set(kReminderAddressValue, address);
    popup.StartActionTimer(kReminderAddressRequest);
    return;
  }
  // The normalised name is stored before its length is checked, and SendPassword later reads it
  // from the session.
  const std::string name = NormaliseUserName(StoredText(*entryEdit_));
  online_.Session().SetPasswordReminder(name);
  // A name shorter than kMinimumAccountName hides the pop-up and clears the stored name instead of
  // starting a request.
  if (name.size() < kMinimumAccountName) {
    popup.hide();
    online_.Session().SetPasswordReminder({});
    return;
  }
  popup.StartActionTimer(kSendPasswordRequest);
}

void PasswordReminderPanel::CancelClick() {
  // Clearing the stored name means no earlier name is left for a later send-password request.
  online_.Session().SetPasswordReminder({});
  online_.Popup().ClosePanel(false, PanelKind::kNone);
}

void PasswordReminderPanel::mouseMoveEvent(QMouseEvent* event) {
  // Any mouse movement over the panel background puts both buttons back to their normal look.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda
