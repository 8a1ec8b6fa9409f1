// The request engine on a scripted browser and hand-driven timers: what each request sends, how
// answers are read, and how the chains go on, stop and end.
#include <gtest/gtest.h>

#include "online/account_answer.h"
#include "online/request_url.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/request_engine_rig.h"
#include "text/credential.h"

namespace quelda {
namespace {

// The expected addresses in these tests start with this root, so it stands for the root of an
// EngineRig built without one.
constexpr const char* kRoot = "http://127.0.0.1:8617/";

// Each test gets its own rig. browser and engine are references into it, and they are declared
// after rig because members are initialised in declaration order.
class RequestEngineTest : public ::testing::Test {
 protected:
  EngineRig<ScriptedWebBrowser> rig;
  ScriptedWebBrowser& browser = rig.browser;
  RequestEngine& engine = *rig.engine;

  // The query value of `key` in the last navigation's address.
  std::string LastUrl() const { return browser.navigations.back().url; }
  // Counts every navigation the scripted browser has recorded, including any whose answer the
  // engine later ignores. A count that does not grow shows that no request went out.
  std::size_t Sent() const { return browser.navigations.size(); }

  // Begins a sign-in, advances the whole sign-in delay so the request is sent, then answers it. A
  // failed ASSERT here ends only this helper, not the calling test.
  void SignInAndAnswer(const std::string& name, const std::string& password,
                       const std::string& answer) {
    engine.BeginSignIn(name, password);
    rig.timers.Advance(RequestEngine::kSignInDelayMs);
    ASSERT_TRUE(browser.Answer(answer));
  }
};

// Account data as the server writes it: count, then (id, length, bytes) records.
std::vector<std::uint8_t> AccountData(
    const std::vector<std::pair<std::int32_t, std::string>>& values) {
  // Each integer is written as four bytes, low byte first. For example, 1750 (0x06D6) becomes D6
  // 06 00 00. The value is cast to unsigned first so that the right shifts never carry a sign.
  std::vector<std::uint8_t> data;
  const auto put = [&data](std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
  };
  // The count covers every record passed in, including a 1488 record with an empty value. It is
  // written like any other record, and the reader is the one that treats it as the end.
  put(static_cast<std::int32_t>(values.size()));
  for (const auto& [id, text] : values) {
    // A record is its id, its length and its raw bytes, with no terminator. A one-byte value such
    // as "a" therefore takes 4 + 4 + 1 = 9 bytes.
    put(id);
    put(static_cast<std::int32_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
  }
  return data;
}

// Writes two lowercase digits per byte, high half first, so 0xD6 becomes "d6". Sign-in answers
// carry account data in this form right after the name.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

// Advancing one millisecond less than the delay sends nothing, and the last millisecond sends the
// request. This shows the delay is exactly kSignInDelayMs.
TEST_F(RequestEngineTest, SignInWaitsOneSecondThenSendsTheNormalisedNameWithoutBody) {
  engine.BeginSignIn("  john doe ", "Secretx");
  rig.timers.Advance(RequestEngine::kSignInDelayMs - 1);
  EXPECT_EQ(Sent(), 0u);
  rig.timers.Advance(1);
  ASSERT_EQ(Sent(), 1u);
  const ScriptedWebBrowser::Navigation& sent = browser.navigations[0];
  // The name is upper-cased with its spaces removed, so "  john doe " becomes "JOHNDOE". The
  // credential is the password encoded with that normalised name. The fc value follows last.
  const std::string prefix = std::string(kRoot) +
                             "?opaccnow=JOHNDOE&id=" + EncodeCredential("Secretx", "JOHNDOE") +
                             "&fc=";
  ASSERT_TRUE(sent.url.starts_with(prefix)) << sent.url;
  // Whatever follows fc= must be a non-empty run of digits whose value is below 99999.
  const std::string random = sent.url.substr(prefix.size());
  ASSERT_FALSE(random.empty());
  EXPECT_EQ(random.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_LT(std::stoi(random), 99999);
  // A sign-in is a plain GET with no body.
  EXPECT_FALSE(sent.postData.has_value());
  EXPECT_EQ(sent.flags, 14);
  EXPECT_EQ(engine.Awaited(), AwaitedAnswer::kSignIn);
  EXPECT_EQ(rig.window.log, (std::vector<std::string>{"dispose", "show 7"}));
}

TEST_F(RequestEngineTest, SignInAnswerStartingWithTheNameInAnyCaseSucceeds) {
  // The name check ignores case: each spelling is taken as the name. The session and the sign-in
  // count are reset each round so that every spelling is judged on its own.
  for (const std::string prefix : {"JOHNDOE", "johndoe", "JohnDoe", "jOhNdOe"}) {
    rig.session.Reset();
    rig.listener.signIns = 0;
    const std::string data = Hex(AccountData({{1750, "jo@example.org"}, {1488, ""}}));
    // The password is trimmed to "Secretx". The name keeps its inner space and its case and loses
    // only the outer spaces.
    SignInAndAnswer("  john doe ", " Secretx ", prefix + data);
    EXPECT_EQ(rig.listener.signIns, 1) << prefix;
    EXPECT_EQ(rig.session.Name(), "john doe");
    EXPECT_EQ(rig.session.Password(), "Secretx");
    EXPECT_EQ(rig.session.AccountValue(1750), "jo@example.org");
    EXPECT_EQ(engine.Awaited(), AwaitedAnswer::kNothing);
  }
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

// After trimming, the password is five characters long. It is turned down locally, after the same
// one-second delay, without any request.
TEST_F(RequestEngineTest, ShortPasswordShowsIncorrectCombinationAfterOneSecondWithoutRequest) {
  rig.SignedInAs("earlier", "password1");
  engine.BeginSignIn("john", " 12345 ");
  rig.timers.Advance(RequestEngine::kSignInDelayMs - 1);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  rig.timers.Advance(1);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{rig.Joined(300, 301)});
  EXPECT_EQ(rig.dialogs.messages[0].kind, MessageKind::kWarning);
  // The account signed in before is signed out.
  EXPECT_EQ(rig.session.Name(), "");
  // The earlier account is signed out as a side effect: the menus are updated once, to the
  // signed-out state, and one sign-out is reported.
  EXPECT_EQ(rig.listener.menus, std::vector<bool>{false});
  EXPECT_EQ(rig.listener.signOuts, 1);
}

TEST_F(RequestEngineTest, FailedSignInAnswersGiveTheirMessages) {
  struct Case {
    std::string answer;
    bool networkFailure;
    int first, second;
  };
  // The refusal code, with or without surrounding whitespace, gives one message pair. An empty
  // answer, an HTML page, "JOHN" (only the start of JOHNDOE) and a network failure all give the
  // other pair.
  const Case cases[] = {
      {"1653", false, 300, 301}, {" 1653\r\n", false, 300, 301},
      {"", false, 990, 991},     {"<h1>500 Internal Server Error</h1>", false, 990, 991},
      {"JOHN", false, 990, 991}, {"", true, 990, 991},
  };
  for (const Case& c : cases) {
    // Messages are cleared each round, so each case is checked for its single message. The session
    // is never signed in between rounds.
    rig.dialogs.messages.clear();
    engine.BeginSignIn("john doe", "secretx");
    rig.timers.Advance(RequestEngine::kSignInDelayMs);
    if (c.networkFailure)
      ASSERT_TRUE(browser.Fail("Connection refused"));
    else
      ASSERT_TRUE(browser.Answer(c.answer));
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{rig.Joined(c.first, c.second)})
        << "answer: " << c.answer;
    EXPECT_EQ(rig.session.Name(), "");
    EXPECT_EQ(rig.listener.signIns, 0);
  }
}

TEST_F(RequestEngineTest, AnswerOfAnAbandonedRequestIsIgnored) {
  engine.BeginSignIn("john doe", "secretx");
  rig.timers.Advance(RequestEngine::kSignInDelayMs);
  // After this the browser's navigation still runs to its end. The engine alone decides to drop
  // its answer.
  engine.AbandonRequest();  // another panel was shown
  // The navigation runs on and its answer arrives: the engine is the one that ignores it.
  ASSERT_TRUE(browser.Answer("JOHNDOE"));
  EXPECT_EQ(rig.listener.signIns, 0);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_EQ(rig.session.Name(), "");
}

TEST_F(RequestEngineTest, RegistrationSendsItsKeyAndHandsTheAnswerOver) {
  // "jo" is refused before anything is sent, and the call returns false.
  EXPECT_FALSE(engine.SendAccountRequest(AwaitedAnswer::kRegistration, "jo", "secretx"));
  EXPECT_EQ(Sent(), 0u);
  ASSERT_TRUE(engine.SendAccountRequest(AwaitedAnswer::kRegistration, "newuser", "secretx"));
  EXPECT_TRUE(LastUrl().starts_with(std::string(kRoot) + "?register=NEWUSER&id=" +
                                    EncodeCredential("secretx", "NEWUSER") + "&fc="));
  // Only one request at a time.
  EXPECT_FALSE(engine.SendAccountRequest(AwaitedAnswer::kRegistration, "other", "secretx"));
  // The registration answer goes to the listener as it is, without being read. The engine returns
  // to kNothing, so a new request may go out.
  browser.Answer("1653");
  EXPECT_EQ(rig.listener.registerAnswers, std::vector<std::string>{"1653"});
  EXPECT_EQ(engine.Awaited(), AwaitedAnswer::kNothing);
}

// A separate rig on a remote plain-http root. Its first credential request asks for consent, and
// the answer is queued before the call.
TEST_F(RequestEngineTest, CredentialsForAPlainHttpRemoteServerNeedConsent) {
  EngineRig<ScriptedWebBrowser> remote("http://cards.example.org/");
  remote.dialogs.QueueMessageAnswer(DialogAnswer::kNo);
  EXPECT_FALSE(remote.engine->SendAccountRequest(AwaitedAnswer::kSignIn, "john", "secretx"));
  EXPECT_TRUE(remote.browser.navigations.empty());
  ASSERT_EQ(remote.dialogs.messages.size(), 1u);
  // Answering No makes the call return false and sends nothing. The question shown is text 3260.
  EXPECT_EQ(remote.dialogs.messages[0].text, remote.texts.LookupText(3260));

  remote.dialogs.QueueMessageAnswer(DialogAnswer::kYes);
  // Answering Yes sends the request. The consent is then kept for this engine, so the following
  // request asks nothing.
  EXPECT_TRUE(remote.engine->SendAccountRequest(AwaitedAnswer::kSignIn, "john", "secretx"));
  remote.browser.Answer("1653");
  remote.dialogs.messages.clear();
  // Asked once: the next request goes without a question.
  EXPECT_TRUE(remote.engine->SendAccountRequest(AwaitedAnswer::kSignIn, "john", "secretx"));
  EXPECT_TRUE(remote.dialogs.messages.empty());

  // These roots count as keeping credentials private: https, localhost, any 127.x address and the
  // IPv6 loopback.
  for (const std::string root : {"https://cards.example.org/", "http://localhost:9/",
                                 "http://127.0.0.2:80/", "http://[::1]:8617/"})
    EXPECT_TRUE(RootKeepsCredentialsPrivate(root)) << root;
  // A host name that only begins with "127." is not a loopback address.
  EXPECT_FALSE(RootKeepsCredentialsPrivate("http://127.example.org/"));
}

class CardChainTest : public RequestEngineTest {
 protected:
  // Every chain test starts signed in with an upload image, so a sender refuses only when a test
  // takes one of these away.
  void SetUp() override {
    rig.SignedInAs("John Doe", "secretx");
    rig.deploy.uploadImage = SmallGif();
  }
  // Image and description confirmed; the chain is then on its highlight images.
  void ThroughDescription() {
    // The image answer does not send the description. The next step waits for kChainStepMs, so the
    // timer has to be advanced between the two answers.
    engine.UploadCardImage();
    ASSERT_TRUE(browser.Answer("JOHNDOE"));
    rig.timers.Advance(RequestEngine::kChainStepMs);
    ASSERT_TRUE(browser.Answer("JOHNDOE"));
  }
  // Answers every request with the marker until the chain stops sending.
  void AnswerAll() {
    // Each turn either answers the pending request or fires the next timer, and the loop returns
    // once neither is left. The guard turns a chain that never ends into a failure instead of a
    // hang.
    for (int guard = 0; guard < 40; ++guard) {
      if (browser.Busy())
        browser.Answer("JOHNDOE");
      else if (!rig.timers.FireNext())
        return;
    }
    FAIL() << "the chain does not end";
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& sent : browser.navigations) {
      const std::size_t query = sent.url.find('?');
      keys.push_back(sent.url.substr(query + 1, sent.url.find('=') - query - 1));
    }
    return keys;
  }
};

TEST_F(CardChainTest, ImageAndDescriptionArePostsWithTheHeaderString) {
  const std::vector<std::uint8_t> unstamped = rig.deploy.uploadImage;
  engine.UploadCardImage();
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(LastUrl(),
            std::string(kRoot) + "?gifimage=JOHNDOE&id=" + EncodeCredential("secretx", "JOHNDOE"));
  // The header string has to match exactly as written, including its "\n\r" ending.
  EXPECT_EQ(browser.navigations[0].headers, "Content-Type: application/x-www-form-urlencoded\n\r");
  ASSERT_TRUE(browser.navigations[0].postData.has_value());
  // The stamped image replaces the upload image and is what goes up.
  EXPECT_NE(rig.deploy.uploadImage, unstamped);
  EXPECT_EQ(*browser.navigations[0].postData, rig.deploy.uploadImage);
  EXPECT_EQ(rig.window.sendGauge, 100);

  browser.Answer("JOHNDOE");
  // Answering does not send the next step. It is the step timer that does.
  EXPECT_EQ(Sent(), 1u);  // never from inside the browser's event
  rig.timers.Advance(RequestEngine::kChainStepMs);
  ASSERT_EQ(Sent(), 2u);
  EXPECT_TRUE(LastUrl().starts_with(std::string(kRoot) + "?gifinfo=JOHNDOE&id="));
  EXPECT_EQ(*browser.navigations[1].postData, rig.info.WriteUpload());
  EXPECT_EQ(rig.window.log.back(), "show 9");
}

// The highlight array counts from zero, so index 1 is slot two and index 8 is slot nine. Only
// filled slots are sent, in order, and the card is reported as deployed once, after the last
// answer.
TEST_F(CardChainTest, HighlightSlotsTwoAndNineGiveExactlyTwoMoreRequests) {
  rig.deploy.highlightImages[1] = SmallGif(0x0000FF);
  rig.deploy.highlightImages[8] = SmallGif(0xFF0000);
  ThroughDescription();
  AnswerAll();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"gifimage", "gifinfo", "hlight76", "hlight153"}));
  EXPECT_EQ(*browser.navigations[2].postData, rig.deploy.highlightImages[1]);
  EXPECT_EQ(*browser.navigations[3].postData, rig.deploy.highlightImages[8]);
  EXPECT_EQ(rig.listener.cardsDeployed, 1);
  EXPECT_EQ(engine.Awaited(), AwaitedAnswer::kNothing);
}

TEST_F(CardChainTest, StreetSlotsFollowTheItemSlotsWithTheirOwnNumbers) {
  rig.deploy.highlightImages[13] = SmallGif();  // slot 14, key 187
  rig.deploy.highlightImages[14] = SmallGif();  // slot 15, street 1
  rig.deploy.highlightImages[17] = SmallGif();  // slot 18, street 4
  ThroughDescription();
  AnswerAll();
  EXPECT_EQ(Keys(),
            (std::vector<std::string>{"gifimage", "gifinfo", "hlight187", "hlight1", "hlight4"}));
  EXPECT_EQ(rig.listener.cardsDeployed, 1);
}

// With no highlights, the description answer ends the chain at once: the card is counted and the
// window is hidden. One more step disposes of the window and leaves no timer running.
TEST_F(CardChainTest, WithoutHighlightsTheChainEndsAfterTheDescription) {
  ThroughDescription();
  EXPECT_EQ(rig.listener.cardsDeployed, 1);
  EXPECT_EQ(rig.window.log.back(), "hide");
  rig.timers.Advance(RequestEngine::kChainStepMs);
  EXPECT_EQ(rig.window.log.back(), "dispose");
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(rig.timers.RunningCount(), 0);
}

// The error names the cause: the refusal, a server that could not be reached (with the browser's
// reason), or an answer that did not confirm the upload; and it asks whether to try again.
TEST_F(CardChainTest, EveryRefusedOrLostAnswerEndsTheChainWithTheErrorAndMarksNothing) {
  // The step whose answer fails: 0 image, 1 description, 2 first highlight.
  const std::string causes[] = {
      rig.texts.LookupText(3271),
      rig.texts.LookupText(3270) + " " + kRoot + " (The remote host closed the connection)",
      rig.texts.LookupText(3272)};
  // Each failing step runs in a fresh rig, so no state from an earlier round can carry over.
  for (int failing = 0; failing < 3; ++failing) {
    EngineRig<ScriptedWebBrowser> fresh;
    fresh.SignedInAs("John Doe", "secretx");
    fresh.deploy.uploadImage = SmallGif();
    fresh.deploy.highlightImages[1] = SmallGif();
    fresh.deploy.highlightImages[2] = SmallGif();
    fresh.engine->UploadCardImage();
    for (int step = 0; step < failing; ++step) {
      ASSERT_TRUE(fresh.browser.Answer("JOHNDOE"));
      fresh.timers.Advance(RequestEngine::kChainStepMs);
    }
    // Step 0 is refused with the refusal code. Step 1 loses its connection. Step 2 gets an answer
    // that does not begin with the name.
    if (failing == 1)
      ASSERT_TRUE(fresh.browser.Fail("The remote host closed the connection"));
    else
      ASSERT_TRUE(fresh.browser.Answer(failing == 0 ? "1653" : "- refused: too large"));
    // Advancing well past the step delay shows that no later request goes out: exactly failing + 1
    // requests are sent.
    fresh.timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_EQ(fresh.browser.navigations.size(), static_cast<std::size_t>(failing + 1));
    EXPECT_EQ(fresh.listener.cardsDeployed, 0) << "failing step " << failing;
    EXPECT_EQ(fresh.listener.failures, std::vector<int>{307});
    ASSERT_EQ(fresh.dialogs.messages.size(), 1u);
    // The message is the fixed heading, the cause and text 3273, joined by "\n\r".
    EXPECT_EQ(fresh.dialogs.messages[0].text, "Error deploying the card.\n\r" + causes[failing] +
                                                  "\n\r" + fresh.texts.LookupText(3273));
    EXPECT_EQ(fresh.dialogs.messages[0].kind, MessageKind::kError);
    EXPECT_EQ(fresh.dialogs.messages[0].buttons, MessageButtons::kYesNo);
    EXPECT_EQ(fresh.window.log.back(), "dispose");
    // The server may now hold parts of two cards.
    EXPECT_TRUE(fresh.deploy.lastDeployBroken);
  }
}

// Yes to "Try again?" opens the chain's own window again, where the person deploys anew; the
// window is not disposed of behind them.
TEST(DeployChains, TryingAgainOpensTheDeployWindowOfTheChain) {
  struct Case {
    bool banner;
    const char* shown;
  };
  for (const Case c : {Case{false, "show 67"}, Case{true, "show 85"}}) {
    EngineRig<ScriptedWebBrowser> rig;
    rig.SignedInAs("John Doe", "secretx");
    rig.deploy.uploadImage = SmallGif();
    // Yes is queued before the refusal, so the question is answered as soon as it is shown.
    rig.dialogs.QueueMessageAnswer(DialogAnswer::kYes);
    if (c.banner)
      rig.engine->UploadBannerImage();
    else
      rig.engine->UploadCardImage();
    ASSERT_TRUE(rig.browser.Answer("1653"));
    rig.timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_EQ(rig.window.log.back(), c.shown);
    EXPECT_EQ(rig.dialogs.messages.size(), 1u);
  }
}

// Stop ends a card deploy part way: the program hears it, and the card is not taken as deployed.
TEST_F(CardChainTest, StopMarksTheServersCardAsAMix) {
  rig.deploy.highlightImages[1] = SmallGif();
  ThroughDescription();
  engine.StopRequest();
  EXPECT_TRUE(rig.deploy.lastDeployBroken);
  // A stop is reported as failure 0, and it shows no message.
  EXPECT_EQ(rig.listener.failures, std::vector<int>{0});
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST_F(CardChainTest, StopOrAnotherPanelBetweenStepsLeavesTheOlderTimersIdle) {
  rig.deploy.highlightImages[1] = SmallGif();
  ThroughDescription();
  // The highlight upload is waiting for its step timer.
  ASSERT_EQ(rig.timers.RunningCount(), 1);
  engine.StopRequest();
  rig.timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(rig.listener.cardsDeployed, 0);

  EngineRig<ScriptedWebBrowser> other;
  other.SignedInAs("John Doe", "secretx");
  other.deploy.uploadImage = SmallGif();
  other.engine->UploadCardImage();
  other.browser.Answer("JOHNDOE");
  // Abandoning between the image and the description also leaves the pending step timer with
  // nothing to send.
  other.engine->AbandonRequest();  // a panel shown before the description step
  other.timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(other.browser.navigations.size(), 1u);
}

TEST_F(CardChainTest, SendersRefuseWithoutNameImageOrIdleState) {
  // Three refusals: an empty image, a name too short to use, and an engine already awaiting
  // another answer.
  rig.deploy.uploadImage.clear();
  engine.UploadCardImage();
  EXPECT_EQ(Sent(), 0u);
  rig.deploy.uploadImage = SmallGif();
  rig.session.SetName("jo");
  engine.UploadCardImage();
  EXPECT_EQ(Sent(), 0u);
  rig.session.SetName("john");
  engine.SetAwaited(AwaitedAnswer::kSignIn);
  engine.UploadCardImage();
  // UploadCardInfo refuses in the same way while an answer is awaited.
  engine.UploadCardInfo();
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(CardChainTest, GaugesFollowTheDownload) {
  engine.UploadCardImage();
  // Progress sets both the receive gauge and its maximum. The final answer fills the gauge to the
  // maximum, here 200.
  browser.ReportProgress(30, 200);
  EXPECT_EQ(rig.window.receiveGauge, 30);
  EXPECT_EQ(rig.window.receiveMaximum, 200);
  browser.Answer("JOHNDOE");
  EXPECT_EQ(rig.window.receiveGauge, 200);
}

TEST_F(RequestEngineTest, BannerDescriptionAnswerEndsTheBannerChain) {
  rig.SignedInAs("John Doe", "secretx");
  // The banner chain ignores this highlight. It sends only the image and bannerinfo, then ends.
  rig.deploy.highlightImages[1] = SmallGif();  // a card's highlights are not the banner's
  rig.deploy.uploadImage = SmallGif();
  engine.UploadBannerImage();
  browser.Answer("JOHNDOE");
  rig.timers.Advance(RequestEngine::kChainStepMs);
  ASSERT_TRUE(LastUrl().starts_with(std::string(kRoot) + "?bannerinfo=JOHNDOE&id="));
  browser.Answer("JOHNDOE");
  rig.timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(rig.listener.bannersDeployed, 1);
  EXPECT_EQ(rig.listener.cardsDeployed, 0);

  engine.UploadBannerImage();
  // A refused banner image reports failure 3007, where a refused card reports 307.
  browser.Answer("1653");
  EXPECT_EQ(rig.listener.failures, std::vector<int>{3007});
}

// Banner Ad > Deploy sets the deployed-page flag for its own chain: however that chain ends, the
// flag is used up, so the next card deploy is not taken for a deploy from the menu.
TEST(BannerChain, EveryEndUsesUpTheDeployedPageFlag) {
  enum class End { kDeployed, kImageRefused, kDescriptionLost, kStoppedBetweenSteps, kStopped };
  for (const End end : {End::kDeployed, End::kImageRefused, End::kDescriptionLost,
                        End::kStoppedBetweenSteps, End::kStopped}) {
    EngineRig<ScriptedWebBrowser> rig;
    rig.SignedInAs("John Doe", "secretx");
    rig.deploy.uploadImage = SmallGif();
    // Each chain starts as a redeploy, so that the test can check that the flag is false however
    // the chain ends.
    rig.deploy.PrepareRedeploy();
    RequestEngine& engine = *rig.engine;
    engine.UploadBannerImage();
    if (end == End::kStopped) {
      engine.StopRequest();
    } else if (end == End::kImageRefused) {
      rig.browser.Answer("1653");
    } else {
      rig.browser.Answer("JOHNDOE");
      // The stop comes after the image answer but before the step timer sends the description.
      if (end == End::kStoppedBetweenSteps) engine.StopRequest();
      rig.timers.Advance(RequestEngine::kChainStepMs);
      if (end == End::kDescriptionLost) rig.browser.Fail("The remote host closed the connection");
      if (end == End::kDeployed) rig.browser.Answer("JOHNDOE");
    }
    // Fires any timers that are left, so that every kind of end has finished before the flag is
    // checked.
    rig.timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_FALSE(rig.deploy.returnToDeployedPage) << static_cast<int>(end);
    EXPECT_EQ(rig.listener.bannersDeployed, end == End::kDeployed ? 1 : 0);
    EXPECT_EQ(engine.Awaited(), AwaitedAnswer::kNothing);
  }
}

TEST_F(RequestEngineTest, ReminderAddressGoesAsCredentialOfTheAddressKeyedByThePassword) {
  rig.SignedInAs("John Doe", "secretx");
  // The address is read from account value 1750.
  rig.session.Values().Set(1750, "jo@example.org");
  engine.SendReminderRequest(PanelKind::kReminderAddressProgress);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(LastUrl(),
            std::string(kRoot) + "?passhelp=JOHNDOE&id=" + EncodeCredential("secretx", "JOHNDOE"));
  // The URL's credential is the password keyed by the name, while the body is the address keyed by
  // the password.
  const std::string body = EncodeCredential("jo@example.org", "secretx");
  EXPECT_EQ(*browser.navigations[0].postData, std::vector<std::uint8_t>(body.begin(), body.end()));
  browser.Answer("anything");
  EXPECT_EQ(rig.window.log.back(), "hide");
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST_F(RequestEngineTest, SendPasswordAlwaysReportsTheRequestSubmitted) {
  // A reminder name of two letters sends nothing.
  rig.session.SetPasswordReminder("JO");
  engine.SendReminderRequest(PanelKind::kSendPasswordProgress);
  EXPECT_EQ(Sent(), 0u);
  rig.session.SetPasswordReminder("JOHNDOE");
  for (const std::string answer : {"JOHNDOE", "1653", ""}) {
    engine.SendReminderRequest(PanelKind::kSendPasswordProgress);
    const std::string prefix = std::string(kRoot) + "?passsend=JOHNDOE&id=";
    ASSERT_TRUE(LastUrl().starts_with(prefix));
    EXPECT_EQ(LastUrl().substr(prefix.size()).find_first_not_of("0123456789"), std::string::npos);
    // The body is the same fixed seven digits in every round. The message is the same pair
    // whatever the answer, even an empty one.
    EXPECT_EQ(*browser.navigations.back().postData,
              (std::vector<std::uint8_t>{'2', '3', '8', '4', '5', '9', '7'}));
    rig.dialogs.messages.clear();
    browser.Answer(answer);
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{rig.Joined(1050, 1299)});
  }
}

TEST(AccountData, ReadsRecordsUntilTheEndRecordOrTheDataEnds) {
  const std::vector<std::uint8_t> full = AccountData({{1750, "jo@example.org"},
                                                      {1752, "2024-05-01"},
                                                      {1753, "third value"},
                                                      {1488, ""},
                                                      {1760, "after the end"}});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    std::vector<std::int32_t> ids;
  };
  // 35 = 21 (the 1760 record) + 8 (the 1488 record) + 6, so only 5 of the 11 bytes of "third
  // value" remain. That record is dropped, and 1750 and 1752 are kept.
  std::vector<std::uint8_t> midThird(full.begin(), full.end() - 35);
  std::vector<std::uint8_t> badLength = AccountData({{1750, "a"}, {1751, "b"}});
  badLength[4 + 9 + 4] = 0xFF;  // the second record's length becomes huge
  const Case cases[] = {
      {"whole", full, {1750, 1752, 1753, 1488}},
      {"ends inside the third value", midThird, {1750, 1752}},
      {"shorter than 8 bytes", {1, 0, 0, 0, 0xEE, 6}, {}},
      {"length outside 0..4096", badLength, {1750}},
  };
  for (const Case& c : cases) {
    AccountValues values;
    // No case expects id 99, so a read replaces whatever the values held before, even when it
    // reads nothing.
    values.Set(99, "stale");
    ReadAccountValues(values, c.data);
    std::vector<std::int32_t> ids;
    for (const auto& item : values.Items()) ids.push_back(item.id);
    EXPECT_EQ(ids, c.ids) << c.name;
  }
}

TEST(AccountData, HexTextInEitherCaseWithAnOddDigitIgnored) {
  bool valid = false;
  // "0aFf7" gives two bytes, with the digits read in either case. The last, unpaired digit is
  // ignored, and the text still counts as valid.
  EXPECT_EQ(DecodeHexText("0aFf7", &valid), (std::vector<std::uint8_t>{0x0A, 0xFF}));
  EXPECT_TRUE(valid);
  // A trailing line end is ignored as well, leaving one byte.
  EXPECT_TRUE(DecodeHexText("0a\r\n").size() == 1);
  // A digit that is not hexadecimal makes the whole result empty and sets valid to false.
  EXPECT_TRUE(DecodeHexText("0g12", &valid).empty());
  EXPECT_FALSE(valid);
  // Not hexadecimal after the name: still signed in, with no values.
  AccountValues values;
  // An answer that begins with the name but has no hex after it still signs in, with no values.
  EXPECT_TRUE(ReadAccountAnswer(values, "JOHNDOE<p>welcome</p>", "JOHNDOE"));
  EXPECT_TRUE(values.Items().empty());
  // An answer shorter than the name never confirms it, and an empty name never matches anything.
  EXPECT_FALSE(ReadAccountAnswer(values, "JOHNDO", "JOHNDOE"));
  EXPECT_FALSE(HasSuccessMarker("anything", ""));
}

TEST(AccountData, TheRefusalConfirmsNoNameThatBeginsIt) {
  // Each name here is a prefix of the refusal "1653", yet the refusal confirms none of them,
  // whether or not it has surrounding whitespace.
  for (const char* name : {"1", "16", "165", "1653"}) {
    for (const char* refusal : {"1653", " 1653\r\n"}) {
      EXPECT_FALSE(HasSuccessMarker(refusal, name)) << name << " / " << refusal;
      AccountValues values;
      EXPECT_FALSE(ReadAccountAnswer(values, refusal, name)) << name << " / " << refusal;
    }
  }
  // Such names are still confirmed by a real success answer.
  AccountValues values;
  EXPECT_TRUE(ReadAccountAnswer(values, "165", "165"));
  // "16530A00" starts with "165" and goes on past the refusal, so it does confirm that name.
  EXPECT_TRUE(HasSuccessMarker("16530A00", "165"));
}

TEST(CardChain, AnUploadUnderANameThatBeginsTheRefusalIsNotDeployedWhenRefused) {
  for (const char* name : {"165", "1653"}) {
    EngineRig<ScriptedWebBrowser> rig;
    // The refusal in answer to the first upload step ends the chain. No second request is sent.
    rig.SignedInAs(name, "secretx");
    rig.deploy.uploadImage = SmallGif();
    rig.engine->UploadCardImage();
    ASSERT_TRUE(rig.browser.Answer("1653"));
    rig.timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_EQ(rig.browser.navigations.size(), 1u) << name;
    EXPECT_EQ(rig.listener.cardsDeployed, 0) << name;
    EXPECT_EQ(rig.listener.failures, std::vector<int>{307}) << name;
  }
}

TEST(RequestUrl, EscapesEveryByteOutsideTheUnreservedSet) {
  // A space becomes '+', and every other byte outside letters, digits and -._~ becomes %XX with
  // uppercase hex. For example, '&' becomes %26 and '%' becomes %25.
  EXPECT_EQ(EscapeQueryValue("A&B+C 5%"), "A%26B%2BC+5%25");
  EXPECT_EQ(EscapeQueryValue("az-._~09"), "az-._~09");
  EXPECT_EQ(EscapeQueryValue("\xE9?=#"), "%E9%3F%3D%23");
  // The name value is escaped, and the id value "0A" is placed as it is.
  EXPECT_EQ(RequestUrl("http://h/", "gifinfo", "JO&X", "0A"), "http://h/?gifinfo=JO%26X&id=0A");
  // The host is what is left after the scheme, the user part, the port and the path are taken off.
  // An IPv6 host loses its brackets, and text with no scheme gives an empty host.
  EXPECT_EQ(HostOfRoot("http://user@cards.example.org:8617/x?y"), "cards.example.org");
  EXPECT_EQ(HostOfRoot("http://[::1]:80/"), "::1");
  EXPECT_EQ(HostOfRoot("no scheme"), "");
}

}  // namespace
}  // namespace quelda
