// The sign-in panel, the new-account form, Step 1 and the password reminder in the main window,
// on a scripted browser with hand-driven timers, or on the network against the repository's
// service server.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "controllers/panel_kind.h"
#include "editor/page_two.h"
#include "online/account_frame.h"
#include "online/password_reminder_panel.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "online/sign_in_panel.h"
#include "online/sign_in_request.h"
#include "online/step_one_frame.h"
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

// Fixture over the main-window test base. Its scripted browser and manual timer source live as
// members, so each test can answer navigations and move time by hand once the base's browser_ and
// timers_ pointers are set to them.
class SignInPanelsTest : public MainWindowTest {
 protected:
  // Must run before any panel opens. It points the base's browser and timer hooks at the members
  // and only then starts the window, so every later request goes to the scripted browser and waits
  // on the manual clock.
  void StartScripted() {
    browser_ = &scripted_;
    timers_ = &clock_;
    Start();
  }
  // Shows the sign-in panel through the popup and returns the popup's current panel. Calling it
  // again shows the panel afresh, so its fields refill from the settings written just before, as
  // the first test relies on.
  SignInPanel& OpenSignIn() {
    popup_->ShowPanel(PanelKind::kSignIn);
    auto* panel = dynamic_cast<SignInPanel*>(popup_->CurrentPanel());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // Enters page two, switches it to the account step and returns that step's frame, the
  // new-account form.
  AccountFrame& CurrentAccountFrame() {
    form_->EnterPageTwo();
    form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kAccount);
    auto* frame = dynamic_cast<AccountFrame*>(form_->CurrentPageTwo()->StepFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  // Reads one value under the product key in the current-user hive. An empty optional means the
  // value is absent, which differs from a stored empty string, as the reset test checks.
  std::optional<std::string> Stored(const char* name) {
    RegistryKey key = registry_.OpenKey(Hive::kCurrentUser, form_->Settings().ProductKey());
    return key.ReadString(name);
  }
  // Keeps only the text of each message the dialog stub recorded, in order, so tests compare whole
  // lists.
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const MessageRequest& request : dialogs_.messages) shown.push_back(request.text);
    return shown;
  }
  // Expected text of a two-part message: both looked-up texts joined by a newline and a carriage
  // return.
  std::string Joined(int first, int second) const {
    return form_->Texts().LookupText(first) + "\n\r" + form_->Texts().LookupText(second);
  }

  // Navigations made through it get an answer only when a test calls Answer.
  ScriptedWebBrowser scripted_;
  // Its timers fire only on Advance, so delays such as the sign-in delay pass as soon as a test
  // advances past them.
  ManualTimerSource clock_;
};

TEST_F(SignInPanelsTest, SignInPanelFillsFromTheRememberedCredentials) {
  StartScripted();
  form_->Settings().WriteSignIn("jo smith", "secret1", true);
  SignInPanel& remembered = OpenSignIn();
  EXPECT_EQ(remembered.NameEdit().text(), QStringLiteral("jo smith"));
  EXPECT_EQ(remembered.PasswordEdit().text(), QStringLiteral("secret1"));
  EXPECT_TRUE(remembered.RememberBox().isChecked());
  // The cursor stands after the seventh character, the end of the seven-character password.
  EXPECT_EQ(remembered.PasswordEdit().cursorPosition(), 7);

  // Written with remember off, the name stays but the password is not filled and the box is clear.
  form_->Settings().WriteSignIn("jo smith", "secret1", false);
  SignInPanel& forgotten = OpenSignIn();
  EXPECT_EQ(forgotten.NameEdit().text(), QStringLiteral("jo smith"));
  EXPECT_TRUE(forgotten.PasswordEdit().text().isEmpty());
  EXPECT_FALSE(forgotten.RememberBox().isChecked());
}

TEST_F(SignInPanelsTest, EnterWithAFiveCharacterPasswordDoesNothing) {
  StartScripted();
  SignInPanel& panel = OpenSignIn();
  panel.NameEdit().setText(QStringLiteral("john"));
  panel.PasswordEdit().setText(QStringLiteral("12345"));
  QTest::keyClick(&panel.PasswordEdit(), Qt::Key_Return);
  // Five seconds of timers pass, far more than any sign-in delay, and still nothing went out, no
  // message came and the panel is still shown.
  clock_.Advance(5000);
  EXPECT_TRUE(scripted_.navigations.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(popup_->CurrentPanel(), &panel);
}

TEST_F(SignInPanelsTest, ResetThenCloseLeavesNoNameAndNoPassword) {
  StartScripted();
  form_->Settings().WriteSignIn("jo smith", "secret1", true);
  SignInPanel& panel = OpenSignIn();
  panel.RememberBox().setChecked(true);
  // Reset and then Close store an empty last user and leave no password value, even with the box
  // ticked.
  panel.ResetClick();
  panel.CloseClick();
  EXPECT_EQ(Stored("LastUser"), std::optional<std::string>(""));
  EXPECT_FALSE(Stored("Password").has_value());
}

TEST_F(SignInPanelsTest, PasswordIsRememberedOnlyAfterTheServerAcceptedIt) {
  StartScripted();
  // The first answer does not lead to a stored password, so the loop reopens the panel and signs
  // in again. Only after the second, accepted answer does the password appear.
  for (const std::string answer : {"1653", "JOHNDOE"}) {
    SignInPanel& panel = OpenSignIn();
    panel.NameEdit().setText(QStringLiteral("john doe"));
    panel.PasswordEdit().setText(QStringLiteral("secret1"));
    panel.RememberBox().setChecked(true);
    panel.SignInClick();
    // The last user is written at the click, before any answer, while the password waits for the
    // server.
    EXPECT_FALSE(Stored("Password").has_value()) << answer;
    EXPECT_EQ(Stored("LastUser"), std::optional<std::string>("john doe"));
    // The request leaves only after the sign-in delay, so the answer can be given only once the
    // clock has moved by it.
    clock_.Advance(RequestEngine::kSignInDelayMs);
    ASSERT_TRUE(scripted_.Answer(answer));
  }
  // The password is stored encoded together with the name as the server returned it, upper case
  // and without blanks.
  EXPECT_EQ(Stored("Password"), EncodeCredential("secret1", "JOHNDOE"));
  EXPECT_TRUE(form_->Menus().signOut->isEnabled());
  EXPECT_FALSE(form_->Menus().signIn->isEnabled());
}

// The name fields take no more than the server does; a longer name that reaches the server
// anyway gets its own answer, which reads as "too long", not as a taken name or a lost connection.
TEST_F(SignInPanelsTest, NamesLongerThanTheServerTakesAreCutAndReportedAsTooLong) {
  StartScripted();
  // Eight characters more than the limit, so there is something to cut.
  const QString typed(static_cast<qsizetype>(kMaximumAccountName) + 8, QLatin1Char('n'));
  const std::vector<std::string> tooLong = {NameTooLongMessage(form_->Texts())};
  // The message states the limit as a number.
  EXPECT_NE(tooLong[0].find(std::to_string(kMaximumAccountName)), std::string::npos);

  SignInPanel& panel = OpenSignIn();
  panel.NameEdit().clear();
  // Typing key by key passes through the field's input limit, which keeps only the first
  // kMaximumAccountName characters.
  QTest::keyClicks(&panel.NameEdit(), typed);
  EXPECT_EQ(panel.NameEdit().text(), typed.left(static_cast<qsizetype>(kMaximumAccountName)));
  panel.PasswordEdit().setText(QStringLiteral("secret1"));
  panel.SignInClick();
  clock_.Advance(RequestEngine::kSignInDelayMs);
  // The too-long answer yields only the too-long message and leaves no one signed in.
  ASSERT_TRUE(scripted_.Answer(std::string(kNameTooLongAnswer)));
  EXPECT_EQ(Messages(), tooLong);
  EXPECT_EQ(form_->Session().Name(), "");
  // Cleared so the registration half compares only its own messages.
  dialogs_.messages.clear();

  AccountFrame& frame = CurrentAccountFrame();
  QTest::keyClicks(&frame.NameEdit(), typed);
  EXPECT_EQ(frame.NameEdit().text().size(), static_cast<qsizetype>(kMaximumAccountName));
  frame.PasswordEdit().setText(QStringLiteral("secret1"));
  frame.RetypeEdit().setText(QStringLiteral("secret1"));
  // Registration has no sign-in delay: the answer is given straight after the click without
  // advancing the clock.
  frame.RegisterClick();
  ASSERT_TRUE(scripted_.Answer(std::string(kNameTooLongAnswer)));
  EXPECT_EQ(Messages(), tooLong);
  // After the refusal the name field is editable again.
  EXPECT_FALSE(frame.NameEdit().isReadOnly());
  EXPECT_EQ(form_->Session().Name(), "");
}

TEST_F(SignInPanelsTest, OpeningAPanelWhileTheSignInRunsIgnoresItsAnswer) {
  StartScripted();
  SignInPanel& panel = OpenSignIn();
  panel.NameEdit().setText(QStringLiteral("john doe"));
  panel.PasswordEdit().setText(QStringLiteral("secret1"));
  panel.SignInClick();
  clock_.Advance(RequestEngine::kSignInDelayMs);
  // The program is waiting for the sign-in answer at the moment another panel opens.
  ASSERT_EQ(popup_->RequestState(), AwaitedAnswer::kSignIn);
  // Showing the reminder panel drops that wait, so the late answer signs no one in and shows no
  // message.
  popup_->ShowPanel(PanelKind::kSendPassword);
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
  // Starting and then firing the action timer by hand sends the image upload at once.
  popup_->StartActionTimer(PanelKind::kUploadCardImage);
  popup_->ActionTimerFired();
  ASSERT_EQ(popup_->RequestState(), AwaitedAnswer::kCardImage);
  // Closing the progress panel does not cancel the request. Its answer still arrives, and one
  // chain step later the second navigation goes out.
  popup_->ClosePanel(false, PanelKind::kDeployProgress);  // Close
  ASSERT_TRUE(scripted_.Answer("JOHNDOE"));
  clock_.Advance(RequestEngine::kChainStepMs);
  ASSERT_EQ(scripted_.navigations.size(), 2u);
  ASSERT_NE(popup_->Progress(), nullptr);
  // Stop marks the running navigation as stopped and leaves the program waiting for nothing.
  popup_->Progress()->StopButton().onClick();  // Stop
  EXPECT_TRUE(scripted_.navigations.back().stopped);
  EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing);
}

TEST_F(SignInPanelsTest, RegisterIsEnabledByNameLengthPasswordWithoutBlanksAndEqualRetype) {
  StartScripted();
  AccountFrame& frame = CurrentAccountFrame();
  struct Case {
    const char* name;
    const char* password;
    const char* retype;
    bool enabled;
  };
  // A three-letter name passes and a two-letter one fails. The retype must match in case too. A
  // blank in the password disables Register, a blank in the name does not, and a five-character
  // password fails.
  const Case cases[] = {
      {"joe", "abcdef", "abcdef", true},      {"jo", "abcdef", "abcdef", false},
      {"joe", "abcdef", "ABCDEF", false},     {"joe", "abc ef", "abc ef", false},
      {"john doe", "abcdef", "abcdef", true}, {"joe", "abcde", "abcde", false},
  };
  for (const Case& c : cases) {
    frame.NameEdit().setText(QString::fromLatin1(c.name));
    frame.PasswordEdit().setText(QString::fromLatin1(c.password));
    frame.RetypeEdit().setText(QString::fromLatin1(c.retype));
    EXPECT_EQ(frame.RegisterEnabled(), c.enabled) << c.name << "/" << c.password << "/" << c.retype;
    // The dimmed look of the button follows the same rule as the enabled state.
    EXPECT_EQ(frame.RegisterButton().IsDimmed(), !c.enabled);
  }
}

TEST_F(SignInPanelsTest, SpecialCharactersAreRefusedBeforeAnyRequest) {
  StartScripted();
  AccountFrame& frame = CurrentAccountFrame();
  // A blank, a dot and non-ASCII bytes each pass the enabling rule, yet the click refuses them
  // with the same message before any request.
  for (const char* name : {"john doe", "jo.doe", "j\xC3\xB6rg"}) {
    dialogs_.messages.clear();
    frame.NameEdit().setText(QString::fromUtf8(name));
    frame.PasswordEdit().setText(QStringLiteral("secret1"));
    frame.RetypeEdit().setText(QStringLiteral("secret1"));
    frame.RegisterClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{form_->Texts().LookupText(993)}) << name;
    EXPECT_FALSE(frame.NameEdit().isReadOnly());
  }
  // None of the three names produced a navigation.
  EXPECT_TRUE(scripted_.navigations.empty());
}

TEST_F(SignInPanelsTest, RegistrationAgainstTheServer) {
  // Starts the repository's service server; an empty error means it is running.
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  ::setenv("QUELDA_SERVER_ROOT", server.Root().c_str(), 1);
  timers_ = &clock_;
  // Only the timers are replaced here. The server root is set in the environment just around Start
  // and removed right after.
  Start();
  ::unsetenv("QUELDA_SERVER_ROOT");
  AccountFrame& frame = CurrentAccountFrame();
  const auto registerAs = [&](const char* name) {
    frame.NameEdit().setText(QString::fromLatin1(name));
    frame.PasswordEdit().setText(QStringLiteral("secret1"));
    frame.RetypeEdit().setText(QStringLiteral("secret1"));
    frame.RegisterClick();
    // While the request runs, the name field is read-only.
    EXPECT_TRUE(frame.NameEdit().isReadOnly());
    // Waits up to twenty seconds of real time, because this answer comes over the network rather
    // than from Answer.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  };
  registerAs("takenname");
  EXPECT_EQ(form_->Session().Name(), "takenname");
  EXPECT_TRUE(dialogs_.messages.empty());
  // Registering also signs in and stores the name as last user.
  EXPECT_EQ(Stored("LastUser"), std::optional<std::string>("takenname"));

  // Signed out, the same name is taken.
  form_->Commands().SignOut();
  AccountFrame& again = CurrentAccountFrame();
  // A name that differs only in letter case is refused as taken, and the form becomes editable
  // again.
  again.NameEdit().setText(QStringLiteral("TakenName"));
  again.PasswordEdit().setText(QStringLiteral("secret1"));
  again.RetypeEdit().setText(QStringLiteral("secret1"));
  again.RegisterClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(253, 254)});
  EXPECT_FALSE(again.NameEdit().isReadOnly());
  EXPECT_EQ(form_->Session().Name(), "");
}

TEST_F(SignInPanelsTest, RegistrationWithTheServerUnreachable) {
  ::setenv("QUELDA_SERVER_ROOT", UnreachableRoot().c_str(), 1);
  timers_ = &clock_;
  Start();
  ::unsetenv("QUELDA_SERVER_ROOT");
  AccountFrame& frame = CurrentAccountFrame();
  frame.NameEdit().setText(QStringLiteral("nobody"));
  frame.PasswordEdit().setText(QStringLiteral("secret1"));
  frame.RetypeEdit().setText(QStringLiteral("secret1"));
  frame.RegisterClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return popup_->RequestState() == AwaitedAnswer::kNothing; }, 20000));
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(992, 991)});
  EXPECT_FALSE(frame.NameEdit().isReadOnly());
  EXPECT_FALSE(frame.RegisterButton().IsDimmed());
}

TEST_F(SignInPanelsTest, SendMyPasswordNormalisesTheNameAndSendsNothingForTwoLetters) {
  StartScripted();
  popup_->ShowPanel(PanelKind::kSendPassword);
  auto* reminder = dynamic_cast<PasswordReminderPanel*>(popup_->CurrentPanel());
  ASSERT_NE(reminder, nullptr);
  EXPECT_TRUE(reminder->EntryEdit().text().isEmpty());
  // Removing the blanks inside and around the entry leaves two letters, too few to start the
  // action timer, set a reminder or send anything.
  reminder->EntryEdit().setText(QStringLiteral("  j  o "));
  reminder->MainButtonClick();
  EXPECT_FALSE(popup_->ActionTimerRunning());
  EXPECT_EQ(form_->Session().PasswordReminder(), "");
  EXPECT_TRUE(scripted_.navigations.empty());

  // The signed-in name fills the entry. The request carries it upper case with the blank removed.
  form_->Session().SetName("John Doe");
  popup_->ShowPanel(PanelKind::kSendPassword);
  reminder = dynamic_cast<PasswordReminderPanel*>(popup_->CurrentPanel());
  EXPECT_EQ(reminder->EntryEdit().text(), QStringLiteral("John Doe"));
  reminder->MainButtonClick();
  popup_->ActionTimerFired();
  ASSERT_EQ(scripted_.navigations.size(), 1u);
  EXPECT_TRUE(scripted_.navigations[0].url.find("?passsend=JOHNDOE&id=") != std::string::npos);
  // An empty answer gives the two-text message.
  scripted_.Answer("");
  EXPECT_EQ(Messages(), std::vector<std::string>{Joined(1050, 1299)});
}

TEST_F(SignInPanelsTest, SetTheEmailAddressStoresAndSendsItTrimmed) {
  StartScripted();
  form_->Session().SetName("John Doe");
  form_->Session().SetPassword("secret1");
  popup_->ShowPanel(PanelKind::kSetReminderAddress);
  auto* reminder = dynamic_cast<PasswordReminderPanel*>(popup_->CurrentPanel());
  ASSERT_NE(reminder, nullptr);
  // The blanks around the address are trimmed before it is stored in the session.
  reminder->EntryEdit().setText(QStringLiteral("  jo@example.org  "));
  reminder->MainButtonClick();
  EXPECT_EQ(form_->Session().AccountValue(1750), "jo@example.org");
  popup_->ActionTimerFired();
  ASSERT_EQ(scripted_.navigations.size(), 1u);
  // The post body is the encoded address and password, byte for byte.
  const std::string body = EncodeCredential("jo@example.org", "secret1");
  EXPECT_EQ(*scripted_.navigations[0].postData,
            std::vector<std::uint8_t>(body.begin(), body.end()));
}

TEST_F(SignInPanelsTest, SignInFromStepOneShowsTheAccountSignedInWithoutRebuildingStepOne) {
  StartScripted();
  form_->EnterPageTwo();
  auto* step1 = dynamic_cast<StepOneFrame*>(form_->CurrentPageTwo()->StepsFrame());
  ASSERT_NE(step1, nullptr);
  // Before signing in, the create-account button shows no picture.
  EXPECT_TRUE(step1->CreateAccountButton().Picture().isNull());
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kAccount);
  step1->SignInClick();
  // After the click in Step 1, the right side stays empty until the sign-in answers.
  EXPECT_EQ(form_->CurrentPageTwo()->StepFrame(), nullptr)
      << "the right side waits for the sign-in";
  auto* panel = dynamic_cast<SignInPanel*>(popup_->CurrentPanel());
  ASSERT_NE(panel, nullptr);
  panel->NameEdit().setText(QStringLiteral("john doe"));
  panel->PasswordEdit().setText(QStringLiteral("secret1"));
  panel->SignInClick();
  clock_.Advance(RequestEngine::kSignInDelayMs);
  scripted_.Answer("JOHNDOE");
  // The caption uses the name as typed, not the upper-case form the server answered.
  EXPECT_EQ(step1->CreateAccountButton().Caption(), QStringLiteral("Signed in as john doe"));
  EXPECT_FALSE(step1->CreateAccountButton().Picture().isNull()) << "the check mark beside the name";
  EXPECT_FALSE(step1->SignInButton().isVisible());
  // The same Step 1 frame was updated in place, and the right side now holds the account frame in
  // its signed-in form.
  auto* account = dynamic_cast<AccountFrame*>(form_->CurrentPageTwo()->StepFrame());
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->SignedInForm());
  EXPECT_EQ(account->NameEdit().text(), QStringLiteral("john doe"));
}

}  // namespace
}  // namespace quelda
