// The request engine against the repository's service server, and against servers that cannot
// be reached, close the connection mid-answer or never answer: over the real network client.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "document/object_ids.h"
#include "platform/qt_web_browser.h"
#include "qt_support/local_service_server.h"
#include "qt_support/request_engine_rig.h"

namespace quelda {
namespace {

// The rig's engine on Qt's network client, with hand-driven chain timers.
struct NetworkRig : EngineRig<QtWebBrowser> {
  explicit NetworkRig(std::string root, int silenceLimitMs = kNavigationTimeoutMs)
      : EngineRig<QtWebBrowser>(std::move(root), silenceLimitMs) {}

  // Waits until the request under way has been answered.
  bool AwaitAnswer() {
    return QTest::qWaitFor([this] { return listener.answered == listener.sent; }, 20000);
  }
  void SignIn(const std::string& name, const std::string& password) {
    engine->BeginSignIn(name, password);
    timers.Advance(RequestEngine::kSignInDelayMs);
    ASSERT_TRUE(AwaitAnswer());
  }
  // Answers come from the network, the next steps from the hand-driven timers.
  void RunChain() {
    for (int guard = 0; guard < 40; ++guard) {
      ASSERT_TRUE(AwaitAnswer());
      if (!timers.FireNext()) return;
    }
    FAIL() << "the chain does not end";
  }
};

std::vector<std::uint8_t> CardGif(ColorRef colour) {
  Bitmap card(336, 192, 0xFFFFFF);
  for (int y = 40; y < 80; ++y)
    for (int x = 30; x < 200; ++x) card.SetPixel(x, y, colour);
  return EncodeGif(card);
}

// The body of a GET, or "" when it fails.
std::string Fetch(const std::string& address) {
  QNetworkAccessManager network;
  QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QString::fromStdString(address))));
  if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000)) return {};
  const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : "";
  reply->deleteLater();
  return body.toStdString();
}

class OnlineServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(server.Error(), ""); }
  LocalServiceServer server;
};

TEST_F(OnlineServerTest, RegisterSignInAndDeployWithTwoHighlights) {
  NetworkRig rig(server.Root());
  ASSERT_TRUE(rig.engine->SendAccountRequest(AwaitedAnswer::kRegistration, "johndoe", "secretx"));
  ASSERT_TRUE(rig.AwaitAnswer());
  ASSERT_EQ(rig.listener.registerAnswers.size(), 1u);
  EXPECT_TRUE(rig.listener.registerAnswers[0].starts_with("JOHNDOE"))
      << rig.listener.registerAnswers[0];

  // The same name again is refused with the refusal code.
  ASSERT_TRUE(rig.engine->SendAccountRequest(AwaitedAnswer::kRegistration, "JohnDoe", "otherpw"));
  ASSERT_TRUE(rig.AwaitAnswer());
  EXPECT_EQ(rig.listener.registerAnswers.back(), "1653");

  rig.SignIn("  john doe ", "secretx");
  EXPECT_EQ(rig.listener.signIns, 1);
  EXPECT_EQ(rig.session.Name(), "john doe");
  EXPECT_FALSE(rig.session.Values().Items().empty());
  EXPECT_TRUE(rig.dialogs.messages.empty());

  rig.deploy.uploadImage = CardGif(0x000000);
  rig.deploy.highlightImages[1] = CardGif(0x0000FF);
  rig.deploy.highlightImages[8] = CardGif(0xFF0000);
  rig.engine->UploadCardImage();
  rig.RunChain();
  EXPECT_EQ(rig.listener.failures, std::vector<int>{});
  EXPECT_EQ(rig.listener.cardsDeployed, 1);
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

// A private template deployed to the server: its page shows the card image and offers the design,
// which comes back with the size mode and without the person's text.
TEST_F(OnlineServerTest, APrivateTemplateIsPublishedWithItsPreviewAndDesign) {
  NetworkRig rig(server.Root());
  ASSERT_TRUE(rig.engine->SendAccountRequest(AwaitedAnswer::kRegistration, "janet", "secretx"));
  ASSERT_TRUE(rig.AwaitAnswer());
  rig.SignedInAs("Janet", "secretx");
  rig.info.SetObject(object_id::kCardGeometry, "12,10,336,192");
  rig.info.SetObject(object_id::kSizeMode, kSizeModeUserUnits);
  rig.info.SetObject(1, "Janet Doe")->left = 30;
  rig.info.SetBackgroundColour(0x336699);
  rig.engine->DeployPrivateTemplate();
  rig.RunChain();
  EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.Messages()[0];
  EXPECT_EQ(rig.engine->Awaited(), AwaitedAnswer::kNothing);

  const std::string page = Fetch(server.Root() + "?templateinfo=janet");
  EXPECT_NE(page.find("<img src=\"?templateimage=JANET\""), std::string::npos) << page;
  EXPECT_NE(page.find("href=\"?templatefile=JANET\""), std::string::npos) << page;
  const std::string preview = Fetch(server.Root() + "?templateimage=JANET");
  EXPECT_EQ(std::vector<std::uint8_t>(preview.begin(), preview.end()), rig.deploy.uploadImage);
  const std::string file = Fetch(server.Root() + "?templatefile=JANET");
  EXPECT_EQ(file.find("Janet Doe"), std::string::npos);
  CardDocument design;
  ASSERT_TRUE(
      design.ReadDocument(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), true));
  EXPECT_EQ(design.FindObject(object_id::kSizeMode)->text, "1602");
  EXPECT_EQ(design.GetBackgroundColour(), 0x336699u);
  EXPECT_EQ(design.FindObject(1)->left, 30);
}

TEST_F(OnlineServerTest, WrongPasswordIsIncorrectAndUploadsOfAStrangerAreRefused) {
  NetworkRig rig(server.Root());
  ASSERT_TRUE(rig.engine->SendAccountRequest(AwaitedAnswer::kRegistration, "janedoe", "secretx"));
  ASSERT_TRUE(rig.AwaitAnswer());
  rig.SignIn("janedoe", "wrongpw");
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{rig.Joined(300, 301)});

  rig.SignedInAs("janedoe", "wrongpw");
  rig.deploy.uploadImage = CardGif(0);
  rig.engine->UploadCardImage();
  rig.RunChain();
  EXPECT_EQ(rig.listener.cardsDeployed, 0);
  EXPECT_EQ(rig.listener.failures, std::vector<int>{307});
}

TEST(OnlineFailures, UnreachableClosingAndSilentServersGiveClearMessagesAndMarkNothing) {
  MisbehavingServer closing(MisbehavingServer::Mode::kCloseMidAnswer);
  MisbehavingServer silent(MisbehavingServer::Mode::kSilent);
  struct Case {
    const char* name;
    std::string root;
  };
  const Case cases[] = {{"unreachable", UnreachableRoot()},
                        {"closes mid-answer", closing.Root()},
                        {"never answers", silent.Root()}};
  for (const Case& c : cases) {
    // A short silence limit stands in for the minute a person would wait.
    NetworkRig rig(c.root, 300);
    rig.SignIn("john doe", "secretx");
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{rig.Joined(990, 991)}) << c.name;
    EXPECT_EQ(rig.session.Name(), "") << c.name;

    rig.dialogs.messages.clear();
    rig.SignedInAs("john doe", "secretx");
    rig.deploy.uploadImage = CardGif(0);
    rig.engine->UploadCardImage();
    rig.RunChain();
    EXPECT_EQ(rig.listener.cardsDeployed, 0) << c.name;
    // The message says which server could not be reached, and why.
    ASSERT_EQ(rig.Messages().size(), 1u) << c.name;
    EXPECT_TRUE(rig.Messages()[0].starts_with(rig.Joined(307, 3270) + " " + c.root + " ("))
        << c.name << ": " << rig.Messages()[0];
  }
}

TEST(OnlineFailures, StopEndsAWaitForAServerThatNeverAnswers) {
  // The silence limit is short, so that a request Stop left running would end within the test.
  constexpr int kSilenceLimitMs = 1000;
  MisbehavingServer silent(MisbehavingServer::Mode::kSilent);
  NetworkRig rig(silent.Root(), kSilenceLimitMs);
  rig.engine->BeginSignIn("john doe", "secretx");
  rig.timers.Advance(RequestEngine::kSignInDelayMs);
  EXPECT_EQ(rig.engine->Awaited(), AwaitedAnswer::kSignIn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return silent.RequestsRead() == 1; }, 5000));
  ASSERT_EQ(silent.OpenConnections(), 1);

  rig.engine->StopRequest();
  EXPECT_EQ(rig.engine->Awaited(), AwaitedAnswer::kNothing);
  // The engine drops late answers, so the browser itself is watched: it closes the connection at
  // once, and completes nothing, not even when the silence limit has passed.
  int completions = 0;
  rig.browser.SetEvents({[&](const BrowserAnswer&) { ++completions; }, {}});
  EXPECT_TRUE(QTest::qWaitFor([&] { return silent.OpenConnections() == 0; }, kSilenceLimitMs / 2))
      << "the connection is still open after Stop";
  QTest::qWait(kSilenceLimitMs + 200);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_EQ(rig.listener.signIns, 0);
}

}  // namespace
}  // namespace quelda
