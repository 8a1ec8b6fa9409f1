// The sign-in panel, the new-account form, Step 1 and the password reminder in the main window,
// on a scripted browser with hand-driven timers, or on the network against the repository's
// service server.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "editor/page_two.h"
#include "online/account_frame.h"
#include "online/password_reminder_panel.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "online/sign_in_panel.h"
#include "online/step_one_frame.h"
#include "panels/panel_kind_ids.h"
#include "platform/manual_timers.h"
#include "platform/qt_web_browser.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/local_service_server.h"
#include "qt_support/main_window_fixture.h"
#include "qt_support/request_engine_rig.h"
#include "text/credential.h"
#include "text/settings_store.h"

namespace quelda {
namespace {

class SignInPanelsTest : public MainWindowTest {
 protected:
  void StartScripted() {
    browser_ = &scripted_;
    timers_ = &clock_;
    Start();
  }
  TDownload1& OpenSignIn() {
    popup_->ShowPanel(2);
    auto* panel = dynamic_cast<TDownload1*>(popup_->CurrentPanel());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  TFrame22& AccountFrame() {
    form_->EnterPageTwo();
    form_->PageTwo()->ShowStepPage(TPage2::Step::kAccount);
    auto* frame = dynamic_cast<TFrame22*>(form_->PageTwo()->StepFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  std::optional<std::string> Stored(const char* name) {
    RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, form_->Settings().ProductKey());
    return key.ReadString(name);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const MessageRequest& request : dialogs_.messages) shown.push_back(request.text);
    return shown;
  }
  std::string Joined(int first, int second) const {
    return form_->Texts().LookupText(first) + "\n\r" + form_->Texts().LookupText(second);
  }

  ScriptedWebBrowser scripted_;
  ManualTimerSource clock_;
};

TEST_F(SignInPanelsTest, SignInPanelFillsFromTheRememberedCredentials) {
  StartScripted();
  form_->Settings().WriteSignIn("jo smith", "secret1", true);
  TDownload1& remembered = OpenSignIn();
  EXPECT_EQ(remembered.Edit1().text(), QStringLiteral("jo smith"));
  EXPECT_EQ(remembered.Edit2().text(), QStringLiteral("secret1"));
  EXPECT_TRUE(remembered.CheckBox1().isChecked());
  EXPECT_EQ(remembered.Edit2().cursorPosition(), 7);

  form_->Settings().WriteSignIn("jo smith", "secret1", false);
  TDownload1& forgotten = OpenSignIn();
  EXPECT_EQ(forgotten.Edit1().text(), QStringLiteral("jo smith"));
  EXPECT_TRUE(forgotten.Edit2().text().isEmpty());
  EXPECT_FALSE(forgotten.CheckBox1().isChecked());
}

TEST_F(SignInPanelsTest, EnterWithAFiveCharacterPasswordDoesNothing) {
  StartScripted();
  TDownload1& panel = OpenSignIn();
  panel.Edit1().setText(QStringLiteral("john"));
  panel.Edit2().setText(QStringLiteral("12345"));
  QTest::keyClick(&panel.Edit2(), Qt::Key_Return);
  clock_.Advance(5000);
  EXPECT_TRUE(scripted_.navigations.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(popup_->CurrentPanel(), &panel);
}

TEST_F(SignInPanelsTest, ResetThenCloseLeavesNoNameAndNoPassword) {
  StartScripted();
  form_->Settings().WriteSignIn("jo smith", "secret1", true);
  TDownload1& panel = OpenSignIn();
  panel.CheckBox1().setChecked(true);
  panel.ResetClick();
  panel.CloseClick();
  EXPECT_EQ(Stored("LastUser"), std::optional<std::string>(""));
  EXPECT_FALSE(Stored("Password").has_value());
}

TEST_F(SignInPanelsTest, PasswordIsRememberedOnlyAfterTheServerAcceptedIt) {
  StartScripted();
  for (const std::string answer : {"1653", "JOHNDOE"}) {
    TDownload1& panel = OpenSignIn();
    panel.Edit1().setText(QStringLiteral("john doe"));
    panel.Edit2().setText(QStringLiteral("secret1"));
    panel.CheckBox1().setChecked(true);
    panel.SignInClick();
    EXPECT_FALSE(Stored("Password").has_value()) << answer;
    EXPECT_EQ(Stored("LastUser"), std::optional<std::string>("john doe"));
    clock_.Advance(RequestEngine::kSignInDelayMs);
    ASSERT_TRUE(scripted_.Answer(answer));
  }
  EXPECT_EQ(Stored("Password"), EncodeCredential("secret1", "JOHNDOE"));
  EXPECT_TRUE(form_->Menus().signOut->isEnabled());
  EXPECT_FALSE(form_->Menus().signIn->isEnabled());
}

TEST_F(SignInPanelsTest, OpeningAPanelWhileTheSignInRunsIgnoresItsAnswer) {
  StartScripted();
  TDownload1& panel = OpenSignIn();
  panel.Edit1().setText(QStringLiteral("john doe"));
  panel.Edit2().setText(QStringLiteral("secret1"));
  panel.SignInClick();
  clock_.Advance(RequestEngine::kSignInDelayMs);
  ASSERT_EQ(popup_->RequestState(), AwaitedAnswer::kSignIn);
  popup_->ShowPanel(42);
  // The navigation runs on and its answer arrives: the program is the one that ignores it.
  ASSERT_TRUE(scripted_.Answer("JOHNDOE"));
  EXPECT_EQ(form_->Session().Name(), "");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(SignInPanelsTest, ProgressStopStopsTheRequestAndCloseLetsItsAnswerIn) {
  StartScripted();
  form_->Session().SetName("john doe");
  form_->Session().SetPassword("secret1");
  form_->Deploy().uploadImage = SmallGif();
  popup_->StartActionTimer(panel_kind::kUploadCardImage);
  popup_->ActionTimerFired();
  ASSERT_EQ(popup_->RequestState(), AwaitedAnswer::kCardImage);
  popup_->ClosePanel(false, 8);  // Close
  ASSERT_TRUE(scripted_.Answer("JOHNDOE"));
  clock_.Advance(RequestEngine::kChainStepMs);
  ASSERT_EQ(scripted_.navigations.size(), 2u);
  ASSERT_NE(popup_->Progress(), nullptr);
  popup_->Progress()->Panel4().onClick();  // Stop
  EXPECT_TRUE(scripted_.navigations.back().stopped);
  EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing);
}

TEST_F(SignInPanelsTest, RegisterIsEnabledByNameLengthPasswordWithoutBlanksAndEqualRetype) {
  StartScripted();
  TFrame22& frame = AccountFrame();
  struct Case {
    const char* name;
    const char* password;
    const char* retype;
    bool enabled;
  };
  const Case cases[] = {
      {"joe", "abcdef", "abcdef", true},      {"jo", "abcdef", "abcdef", false},
      {"joe", "abcdef", "ABCDEF", false},     {"joe", "abc ef", "abc ef", false},
      {"john doe", "abcdef", "abcdef", true}, {"joe", "abcde", "abcde", false},
  };
  for (const Case& c : cases) {
    frame.Edit1().setText(QString::fromLatin1(c.name));
    frame.Edit2().setText(QString::fromLatin1(c.password));
    frame.Edit3().setText(QString::fromLatin1(c.retype));
    EXPECT_EQ(frame.RegisterEnabled(), c.enabled) << c.name << "/" << c.password << "/" << c.retype;
    EXPECT_EQ(frame.Panel7().IsDimmed(), !c.enabled);
  }
}

TEST_F(SignInPanelsTest, SpecialCharactersAreRefusedBeforeAnyRequest) {
  StartScripted();
  TFrame22& frame = AccountFrame();
  for (const char* name : {"john doe", "jo.doe", "j\xC3\xB6rg"}) {
    dialogs_.messages.clear();
    frame.Edit1().setText(QString::fromUtf8(name));
    frame.Edit2().setText(QStringLiteral("secret1"));
    frame.Edit3().setText(QStringLiteral("secret1"));
    frame.RegisterClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{form_->Texts().LookupText(993)}) << name;
    EXPECT_FALSE(frame.Edit1().isReadOnly());
  }
  EXPECT_TRUE(scripted_.navigations.empty());
}

TEST_F(SignInPanelsTest, RegistrationAgainstTheServer) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  ::setenv("QUELDA_SERVER_ROOT", server.Root().c_str(), 1);
  timers_ = &clock_;
  Start();
  ::unsetenv("QUELDA_SERVER_ROOT");
  TFrame22& frame = AccountFrame();
  const auto registerAs = [&](const char* name) {
    frame.Edit1().setText(QString::fromLatin1(name));
    frame.Edit2().setText(QStringLiteral("secret1"));
    frame.Edit3().setText(QStringLiteral("secret1"));
    frame.RegisterClick();
    EXPECT_TRUE(frame.Edit1().isReadOnly());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  };
  registerAs("takenname");
  EXPECT_EQ(form_->Session().Name(), "takenname");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(Stored("LastUser"), std::optional<std::string>("takenname"));

  // Signed out, the same name is taken.
  form_->Commands().SignOut();
  TFrame22& again = AccountFrame();
  again.Edit1().setText(QStringLiteral("TakenName"));
  again.Edit2().setText(QStringLiteral("secret1"));
  again.Edit3().setText(QStringLiteral("secret1"));
  again.RegisterClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(253, 254)});
  EXPECT_FALSE(again.Edit1().isReadOnly());
  EXPECT_EQ(form_->Session().Name(), "");
}

TEST_F(SignInPanelsTest, RegistrationWithTheServerUnreachable) {
  ::setenv("QUELDA_SERVER_ROOT", UnreachableRoot().c_str(), 1);
  timers_ = &clock_;
  Start();
  ::unsetenv("QUELDA_SERVER_ROOT");
  TFrame22& frame = AccountFrame();
  frame.Edit1().setText(QStringLiteral("nobody"));
  frame.Edit2().setText(QStringLiteral("secret1"));
  frame.Edit3().setText(QStringLiteral("secret1"));
  frame.RegisterClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(992, 991)});
  EXPECT_FALSE(frame.Edit1().isReadOnly());
  EXPECT_FALSE(frame.Panel7().IsDimmed());
}

TEST_F(SignInPanelsTest, SendMyPasswordNormalisesTheNameAndSendsNothingForTwoLetters) {
  StartScripted();
  popup_->ShowPanel(42);
  auto* reminder = dynamic_cast<TPassHelp1*>(popup_->CurrentPanel());
  ASSERT_NE(reminder, nullptr);
  EXPECT_TRUE(reminder->Edit1().text().isEmpty());
  reminder->Edit1().setText(QStringLiteral("  j  o "));
  reminder->MainButtonClick();
  EXPECT_FALSE(popup_->ActionTimerRunning());
  EXPECT_EQ(form_->Session().PasswordReminder(), "");
  EXPECT_TRUE(scripted_.navigations.empty());

  form_->Session().SetName("John Doe");
  popup_->ShowPanel(42);
  reminder = dynamic_cast<TPassHelp1*>(popup_->CurrentPanel());
  EXPECT_EQ(reminder->Edit1().text(), QStringLiteral("John Doe"));
  reminder->MainButtonClick();
  popup_->ActionTimerFired();
  ASSERT_EQ(scripted_.navigations.size(), 1u);
  EXPECT_TRUE(scripted_.navigations[0].url.find("?passsend=JOHNDOE&id=") != std::string::npos);
  scripted_.Answer("");
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(1050, 1299)});
}

TEST_F(SignInPanelsTest, SetTheEmailAddressStoresAndSendsItTrimmed) {
  StartScripted();
  form_->Session().SetName("John Doe");
  form_->Session().SetPassword("secret1");
  popup_->ShowPanel(41);
  auto* reminder = dynamic_cast<TPassHelp1*>(popup_->CurrentPanel());
  ASSERT_NE(reminder, nullptr);
  reminder->Edit1().setText(QStringLiteral("  jo@example.org  "));
  reminder->MainButtonClick();
  EXPECT_EQ(form_->Session().AccountValue(1750), "jo@example.org");
  popup_->ActionTimerFired();
  ASSERT_EQ(scripted_.navigations.size(), 1u);
  const std::string body = EncodeCredential("jo@example.org", "secret1");
  EXPECT_EQ(*scripted_.navigations[0].postData,
            std::vector<std::uint8_t>(body.begin(), body.end()));
}

TEST_F(SignInPanelsTest, SignInFromStepOneShowsTheAccountSignedInWithoutRebuildingStepOne) {
  StartScripted();
  form_->EnterPageTwo();
  auto* step1 = dynamic_cast<TFrame21*>(form_->PageTwo()->StepsFrame());
  ASSERT_NE(step1, nullptr);
  EXPECT_TRUE(step1->Panel3().Picture().isNull());
  form_->PageTwo()->ShowStepPage(TPage2::Step::kAccount);
  step1->Panel4Click();
  EXPECT_EQ(form_->PageTwo()->StepFrame(), nullptr) << "the right side waits for the sign-in";
  auto* panel = dynamic_cast<TDownload1*>(popup_->CurrentPanel());
  ASSERT_NE(panel, nullptr);
  panel->Edit1().setText(QStringLiteral("john doe"));
  panel->Edit2().setText(QStringLiteral("secret1"));
  panel->SignInClick();
  clock_.Advance(RequestEngine::kSignInDelayMs);
  scripted_.Answer("JOHNDOE");
  EXPECT_EQ(step1->Panel3().Caption(), QStringLiteral("Signed in as john doe"));
  EXPECT_FALSE(step1->Panel3().Picture().isNull()) << "the check mark beside the name";
  EXPECT_FALSE(step1->Panel4().isVisible());
  auto* account = dynamic_cast<TFrame22*>(form_->PageTwo()->StepFrame());
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->SignedInForm());
  EXPECT_EQ(account->Edit1().text(), QStringLiteral("john doe"));
}

}  // namespace
}  // namespace quelda
