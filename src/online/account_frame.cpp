/*
 * Builds and runs the account form: three labelled edits, a Register button and a read-only help
 * pane at fixed positions. Initialise switches between the signed-out form and a signed-in form
 * that shows only the session's name, read-only. RegisterClick sends the request through the
 * request engine and locks the edits. HandleRegisterAnswer then either reports the failure and
 * unlocks the edits, or stores the name, password and account values in the session and rebuilds
 * the frame signed in. Focus and hover events choose the help text.
 */
#include "online/account_frame.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "base/trim.h"
#include "controllers/account_session.h"
#include "document/card_document.h"
#include "online/account_answer.h"
#include "online/online_services.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "online/sign_in_request.h"
#include "online/stored_text.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/message_texts.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr int kTextUserName = 209;
constexpr int kTextPassword = 210;
constexpr int kTextRetype = 214;
constexpr int kTextRegister = 239;
constexpr int kTextTaken = 253;
constexpr int kTextTryAnother = 254;
constexpr int kTextCannotRegister = 992;
constexpr int kTextCheckConnection = 991;
constexpr int kTextSpecialCharacters = 993;
constexpr PanelKind kRegisteringKind = PanelKind::kRegisteringProgress;

constexpr int kMargin = 12;
constexpr int kLabelWidth = 90;
constexpr int kEditWidth = 180;
constexpr int kHelpWidth = 260;
constexpr int kHelpHeight = 160;

// Only the ASCII letters and digits may form a name or a password.
bool PlainCharacters(const std::string& text) {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Removes only the space character; tabs and other blanks stay and count toward the password
// length.
std::string WithoutSpaces(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ') kept += c;
  return kept;
}

}  // namespace

// Every child is parented to the frame, so Qt deletes it with the frame. The frame filters the
// edits' and the button's events so that eventFilter can switch help topics.
AccountFrame::AccountFrame(OnlineServices& online, QWidget* parent)
    : QWidget(parent),
      online_(online),
      nameLabel_(new QLabel(this)),
      passwordLabel_(new QLabel(this)),
      retypeLabel_(new QLabel(this)),
      nameEdit_(new QLineEdit(this)),
      passwordEdit_(new QLineEdit(this)),
      retypeEdit_(new QLineEdit(this)),
      register_(new PanelButton(0, this)),
      helpPane_(new QPlainTextEdit(this)) {
  // No longer name than the server takes can be typed.
  nameEdit_->setMaxLength(static_cast<int>(kMaximumAccountName));
  passwordEdit_->setEchoMode(QLineEdit::Password);
  retypeEdit_->setEchoMode(QLineEdit::Password);
  helpPane_->setReadOnly(true);
  register_->SetBold(true);
  looks_.Add(*register_);
  register_->onClick = [this] { RegisterClick(); };
  for (QLineEdit* edit : {nameEdit_, passwordEdit_, retypeEdit_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateRegister(); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });
    edit->installEventFilter(this);
  }
  register_->installEventFilter(this);
}

void AccountFrame::Initialise(bool signedIn) {
  // While set, ShowTopic does nothing, so focus moves made during the rebuild, such as
  // nameEdit_->setFocus below, leave the help text alone.
  initialising_ = true;
  signedIn_ = signedIn;
  const TextTable& texts = online_.Interface().Texts();
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  register_->SetFace(colours.Get(colour_slot::kToolButton));
  nameLabel_->setText(TextOf(texts, kTextUserName));
  passwordLabel_->setText(TextOf(texts, kTextPassword));
  retypeLabel_->setText(TextOf(texts, kTextRetype));
  register_->SetCaption(TextOf(texts, kTextRegister));
  helpPane_->setFont(online_.Interface().MainWidget()->font());
  helpPane_->clear();
  for (QLineEdit* edit : {nameEdit_, passwordEdit_, retypeEdit_}) edit->clear();
  // In the signed-in form only the name label and edit stay visible.
  for (QWidget* widget : std::initializer_list<QWidget*>{passwordLabel_, retypeLabel_,
                                                         passwordEdit_, retypeEdit_, register_})
    widget->setVisible(!signedIn);
  if (signedIn) {
    nameEdit_->setText(ShownText(online_.Session().Name()));
    nameEdit_->setReadOnly(true);
    PaintBackground(*nameEdit_, colours.Get(colour_slot::kActiveTool));
  } else {
    // Undoes a read-only name left by an earlier signed-in form, as well as the lock that
    // RegisterClick sets.
    SetEditsWritable(true);
    nameEdit_->setFocus();
  }
  UpdateRegister();
  LayoutWidgets();
  initialising_ = false;
  // The name's topic counts as shown, so entering the name edit does not rewrite the help.
  shownTopic_ = 240;
  if (!signedIn) online_.Pages().RefreshNavigation();
}

void AccountFrame::LayoutWidgets() {
  // Rows step by the edit's preferred height plus half a margin. A 22-pixel edit puts the rows at
  // y = 12, 40 and 68, and the button at 102.
  const int editHeight = nameEdit_->sizeHint().height();
  int y = kMargin;
  for (auto [label, edit] : {std::pair{nameLabel_, nameEdit_},
                             {passwordLabel_, passwordEdit_},
                             {retypeLabel_, retypeEdit_}}) {
    label->setGeometry(kMargin, y, kLabelWidth, editHeight);
    edit->setGeometry(kMargin + kLabelWidth, y, kEditWidth, editHeight);
    y += editHeight + kMargin / 2;
  }
  QFont bold = font();
  bold.setBold(true);
  // The button is sized for its caption drawn bold, 32 pixels wider than the text.
  const int buttonHeight = QFontMetrics(bold).height() + 9;
  register_->setGeometry(kMargin + kLabelWidth, y + kMargin / 2,
                         QFontMetrics(bold).horizontalAdvance(register_->Caption()) + 32,
                         buttonHeight);
  helpPane_->setGeometry(2 * kMargin + kLabelWidth + kEditWidth, kMargin, kHelpWidth, kHelpHeight);
  // The minimum size reaches the help pane's right edge plus a margin: 3·12 + 90 + 180 + 260 = 566
  // wide, and 160 + 24 = 184 high.
  setMinimumSize(3 * kMargin + kLabelWidth + kEditWidth + kHelpWidth, kHelpHeight + 2 * kMargin);
}

bool AccountFrame::RegisterEnabled() const {
  // The password length is counted without spaces, but the retyped password must match exactly,
  // spaces included.
  const std::string password = StoredText(*passwordEdit_);
  return NormaliseUserName(StoredText(*nameEdit_)).size() >= kMinimumAccountName &&
         WithoutSpaces(password).size() >= kMinimumPassword && password == StoredText(*retypeEdit_);
}

void AccountFrame::UpdateRegister() {
  const bool enabled = RegisterEnabled();
  register_->SetDimmed(!enabled);
}

void AccountFrame::SetEditsWritable(bool writable) {
  for (QLineEdit* edit : {nameEdit_, passwordEdit_, retypeEdit_}) edit->setReadOnly(!writable);
}

void AccountFrame::EnterPressed() {
  // Ignored while a request is pending, when the edits are read-only, and in the signed-in form.
  if (nameEdit_->isReadOnly() || signedIn_) return;
  // Beyond RegisterEnabled, the password trimmed at both ends must also reach kMinimumPassword.
  if (NormaliseUserName(StoredText(*nameEdit_)).size() < kMinimumAccountName ||
      Trim(StoredText(*passwordEdit_)).size() < kMinimumPassword || !RegisterEnabled())
    return;
  RegisterClick();
}

void AccountFrame::RegisterClick() {
  // Stops clicks on a dimmed button, and a second click while a request is in flight.
  if (!RegisterEnabled() || nameEdit_->isReadOnly()) return;
  const std::string name = StoredText(*nameEdit_);
  const std::string password = StoredText(*passwordEdit_);
  // This check runs on the raw text, so a space or non-ASCII character that the length checks
  // skipped still brings the warning, and nothing is sent.
  if (!PlainCharacters(name) || !PlainCharacters(password)) {
    online_.Interface().GetDialogs().Ask(
        MessageKind::kWarning, MessageButtons::kOk,
        online_.Interface().Texts().LookupText(kTextSpecialCharacters));
    return;
  }
  // Once the edits are locked, both RegisterClick and EnterPressed return early until an answer or
  // a failed send unlocks them.
  register_->SetDimmed(true);
  SetEditsWritable(false);
  online_.Popup().ShowPanel(kRegisteringKind);
  // A request that did not leave (the user declined sending credentials unencrypted) leaves
  // nothing to wait for.
  if (!online_.Engine().SendAccountRequest(AwaitedAnswer::kRegistration, name, password)) {
    online_.Popup().hide();
    online_.Popup().DisposePanel();
    SetEditsWritable(true);
    UpdateRegister();
  }
}

void AccountFrame::HandleRegisterAnswer(const std::string& answer) {
  online_.Popup().hide();
  const std::string name = NormaliseUserName(StoredText(*nameEdit_));
  if (!HasSuccessMarker(answer, name)) {
    UpdateRegister();
    const TextTable& texts = online_.Interface().Texts();
    // The bare refusal code means the name is taken, and the too-long answer has its own message.
    // Any other failed answer is reported as a connection problem.
    const bool taken = IsRefusal(answer);
    online_.Interface().GetDialogs().Ask(
        MessageKind::kWarning, MessageButtons::kOk,
        IsNameTooLong(answer)
            ? NameTooLongMessage(texts)
            : texts.LookupText(taken ? kTextTaken : kTextCannotRegister) + kMessageLineBreak +
                  texts.LookupText(taken ? kTextTryAnother : kTextCheckConnection));
    // Unlocks the edits and puts the cursor at the end of the name so it can be changed at once.
    SetEditsWritable(true);
    nameEdit_->setFocus();
    nameEdit_->setCursorPosition(static_cast<int>(nameEdit_->text().size()));
    return;
  }
  AccountSession& session = online_.Session();
  // The session keeps the trimmed edit text, not the normalised name that the marker is checked
  // against.
  session.SetName(std::string(Trim(StoredText(*nameEdit_))));
  session.SetPassword(std::string(Trim(StoredText(*passwordEdit_))));
  // Its result is not checked: it repeats the HasSuccessMarker test that has just passed, then
  // reads the values after the name.
  ReadAccountAnswer(session.Values(), answer, name);
  online_.SetSignedInMenus(true);
  online_.Settings().WriteSignIn(session.Name(), session.Password(), online_.RememberPassword());
  // Rebuilding in the signed-in form hides the password rows and shows the name read-only, before
  // step one is refreshed.
  Initialise(true);
  online_.RefreshStep1();
}

void AccountFrame::ShowTopic(int first, int second) {
  // A topic already on show is not rewritten. A topic is keyed by its first text id alone.
  if (initialising_ || first == shownTopic_) return;
  shownTopic_ = first;
  const TextTable& texts = online_.Interface().Texts();
  helpPane_->setPlainText(ShownText(texts.LookupText(first) + " " + texts.LookupText(second)));
}

bool AccountFrame::eventFilter(QObject* watched, QEvent* event) {
  // Focus entering an edit shows that edit's topic. Hovering the button shows its topic only while
  // Register is enabled.
  if (event->type() == QEvent::FocusIn) {
    if (watched == nameEdit_) ShowTopic(240, 241);
    if (watched == passwordEdit_) ShowTopic(242, 243);
    if (watched == retypeEdit_) ShowTopic(244, 245);
  } else if (event->type() == QEvent::Enter && watched == register_ && !register_->IsDimmed()) {
    ShowTopic(298, 299);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quelda
