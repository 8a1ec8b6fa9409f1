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
#include "online/stored_text.h"
#include "panels/main_window_services.h"
#include "panels/message_texts.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "text/credential.h"
#include "text/lang.h"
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
constexpr int kRegisteringKind = 5;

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

std::string WithoutSpaces(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ') kept += c;
  return kept;
}

}  // namespace

TFrame22::TFrame22(OnlineServices& online, QWidget* parent)
    : QWidget(parent),
      online_(online),
      label1_(new QLabel(this)),
      label2_(new QLabel(this)),
      label3_(new QLabel(this)),
      edit1_(new QLineEdit(this)),
      edit2_(new QLineEdit(this)),
      edit3_(new QLineEdit(this)),
      register_(new PanelButton(0, this)),
      memo1_(new QPlainTextEdit(this)) {
  edit2_->setEchoMode(QLineEdit::Password);
  edit3_->setEchoMode(QLineEdit::Password);
  memo1_->setReadOnly(true);
  register_->SetBold(true);
  looks_.Add(*register_);
  register_->onClick = [this] { RegisterClick(); };
  for (QLineEdit* edit : {edit1_, edit2_, edit3_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateRegister(); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });
    edit->installEventFilter(this);
  }
  register_->installEventFilter(this);
}

void TFrame22::Initialise(bool signedIn) {
  initialising_ = true;
  signedIn_ = signedIn;
  MainWindowServices& main = online_.Main();
  const TLang& texts = main.Texts();
  const WindowColours& colours = main.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  register_->SetFace(colours.Get(colour_slot::kToolButton));
  label1_->setText(TextOf(texts, kTextUserName));
  label2_->setText(TextOf(texts, kTextPassword));
  label3_->setText(TextOf(texts, kTextRetype));
  register_->SetCaption(TextOf(texts, kTextRegister));
  memo1_->setFont(main.MainWidget()->font());
  memo1_->clear();
  for (QLineEdit* edit : {edit1_, edit2_, edit3_}) edit->clear();
  for (QWidget* widget :
       std::initializer_list<QWidget*>{label2_, label3_, edit2_, edit3_, register_})
    widget->setVisible(!signedIn);
  if (signedIn) {
    edit1_->setText(ShownText(online_.Session().Name()));
    edit1_->setReadOnly(true);
    PaintBackground(*edit1_, colours.Get(colour_slot::kActiveTool));
  } else {
    SetEditsWritable(true);
    edit1_->setFocus();
  }
  UpdateRegister();
  LayoutWidgets();
  initialising_ = false;
  // The name's topic counts as shown, so entering the name edit does not rewrite the help.
  shownTopic_ = 240;
  if (!signedIn) main.RefreshNavigation();
}

void TFrame22::LayoutWidgets() {
  const int editHeight = edit1_->sizeHint().height();
  int y = kMargin;
  for (auto [label, edit] : {std::pair{label1_, edit1_}, {label2_, edit2_}, {label3_, edit3_}}) {
    label->setGeometry(kMargin, y, kLabelWidth, editHeight);
    edit->setGeometry(kMargin + kLabelWidth, y, kEditWidth, editHeight);
    y += editHeight + kMargin / 2;
  }
  QFont bold = font();
  bold.setBold(true);
  const int buttonHeight = QFontMetrics(bold).height() + 9;
  register_->setGeometry(kMargin + kLabelWidth, y + kMargin / 2,
                         QFontMetrics(bold).horizontalAdvance(register_->Caption()) + 32,
                         buttonHeight);
  memo1_->setGeometry(2 * kMargin + kLabelWidth + kEditWidth, kMargin, kHelpWidth, kHelpHeight);
  setMinimumSize(3 * kMargin + kLabelWidth + kEditWidth + kHelpWidth, kHelpHeight + 2 * kMargin);
}

bool TFrame22::RegisterEnabled() const {
  const std::string password = StoredText(*edit2_);
  return NormaliseUserName(StoredText(*edit1_)).size() >= kMinimumAccountName &&
         WithoutSpaces(password).size() >= kMinimumPassword && password == StoredText(*edit3_);
}

void TFrame22::UpdateRegister() {
  const bool enabled = RegisterEnabled();
  register_->SetDimmed(!enabled);
}

void TFrame22::SetEditsWritable(bool writable) {
  for (QLineEdit* edit : {edit1_, edit2_, edit3_}) edit->setReadOnly(!writable);
}

void TFrame22::EnterPressed() {
  if (edit1_->isReadOnly() || signedIn_) return;
  if (NormaliseUserName(StoredText(*edit1_)).size() < kMinimumAccountName ||
      Trim(StoredText(*edit2_)).size() < kMinimumPassword || !RegisterEnabled())
    return;
  RegisterClick();
}

void TFrame22::RegisterClick() {
  if (!RegisterEnabled() || edit1_->isReadOnly()) return;
  const std::string name = StoredText(*edit1_);
  const std::string password = StoredText(*edit2_);
  MainWindowServices& main = online_.Main();
  if (!PlainCharacters(name) || !PlainCharacters(password)) {
    main.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kOk,
                          main.Texts().LookupText(kTextSpecialCharacters));
    return;
  }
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

void TFrame22::HandleRegisterAnswer(const std::string& answer) {
  online_.Popup().hide();
  MainWindowServices& main = online_.Main();
  const std::string name = NormaliseUserName(StoredText(*edit1_));
  if (!HasSuccessMarker(answer, name)) {
    UpdateRegister();
    const TLang& texts = main.Texts();
    const bool taken = IsRefusal(answer);
    main.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kOk,
                          texts.LookupText(taken ? kTextTaken : kTextCannotRegister) +
                              kMessageLineBreak +
                              texts.LookupText(taken ? kTextTryAnother : kTextCheckConnection));
    SetEditsWritable(true);
    edit1_->setFocus();
    edit1_->setCursorPosition(static_cast<int>(edit1_->text().size()));
    return;
  }
  AccountSession& session = online_.Session();
  session.SetName(std::string(Trim(StoredText(*edit1_))));
  session.SetPassword(std::string(Trim(StoredText(*edit2_))));
  ReadAccountAnswer(session.Values(), answer, name);
  online_.SetSignedInMenus(true);
  online_.Settings().WriteSignIn(session.Name(), session.Password(), online_.RememberPassword());
  Initialise(true);
  online_.RefreshStep1();
}

void TFrame22::ShowTopic(int first, int second) {
  if (initialising_ || first == shownTopic_) return;
  shownTopic_ = first;
  const TLang& texts = online_.Main().Texts();
  memo1_->setPlainText(ShownText(texts.LookupText(first) + " " + texts.LookupText(second)));
}

bool TFrame22::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == edit1_) ShowTopic(240, 241);
    if (watched == edit2_) ShowTopic(242, 243);
    if (watched == edit3_) ShowTopic(244, 245);
  } else if (event->type() == QEvent::Enter && watched == register_ && !register_->IsDimmed()) {
    ShowTopic(298, 299);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quelda
