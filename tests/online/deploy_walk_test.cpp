// A person's whole deploy walk in the main window, over the network: the navigation's Deploy,
// a new account, Next to the deploy page and on into the deploy options window, its Deploy, the
// card deploy chain and the deployed-card page; against the repository's service server and
// against servers that cannot be reached, close the connection mid-answer or never answer.
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "controllers/document_kind.h"
#include "controllers/panel_kind.h"
#include "document/object_ids.h"
#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "online/account_frame.h"
#include "online/deploy_banner_panel.h"
#include "online/deploy_options_panel.h"
#include "online/deploy_step_frame.h"
#include "online/deployed_card_page.h"
#include "online/mail_services.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "online/step_one_frame.h"
#include "online/view_chart_widget.h"
#include "panels/colour_strip.h"
#include "platform/qt_web_browser.h"
#include "qt_support/local_service_server.h"
#include "qt_support/main_window_fixture.h"
#include "shell/mail_wiring.h"
#include "shell/main_menu_bar.h"
#include "shell/online_wiring.h"
#include "text/lang.h"

namespace quelda {
namespace {

constexpr int kWaitMs = 20000;

// The body of a GET, or "" when it fails.
QByteArray Fetch(const std::string& address) {
  QNetworkAccessManager network;
  QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QString::fromStdString(address))));
  QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs);
  const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : "";
  reply->deleteLater();
  return body;
}

// Where a GET is sent on to, without following it: the status and the Location header.
std::pair<int, std::string> RedirectOf(const std::string& address) {
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = network.get(request);
  QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs);
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const std::string location = reply->rawHeader("Location").toStdString();
  reply->deleteLater();
  return {status, location};
}

// The address of the first attribute `name`="..." whose value holds `request`, as a mail reader
// reads it from the signature page (with "&amp;" meaning "&").
std::string AttributeHolding(const std::string& page, const std::string& name,
                             const std::string& request) {
  const std::string opening = name + "=\"";
  for (std::size_t at = page.find(opening); at != std::string::npos;
       at = page.find(opening, at + 1)) {
    const std::size_t start = at + opening.size();
    const std::size_t end = page.find('"', start);
    if (end == std::string::npos) break;
    std::string value = page.substr(start, end - start);
    if (value.find(request) == std::string::npos) continue;
    for (std::size_t amp = value.find("&amp;"); amp != std::string::npos;
         amp = value.find("&amp;", amp + 1))
      value.replace(amp, 5, "&");
    return value;
  }
  return {};
}

class DeployWalkOnline : public MainWindowTest {
 protected:
  // The program with its real browser and timers, speaking to `root` for the service server and
  // the product web site.
  void StartAgainst(const std::string& root) {
    ::setenv("QUELDA_SERVER_ROOT", root.c_str(), 1);
    ::setenv("QUELDA_WEBSITE_ROOT", root.c_str(), 1);
    Start();
    ::unsetenv("QUELDA_SERVER_ROOT");
    ::unsetenv("QUELDA_WEBSITE_ROOT");
    // A card with a name, an e-mail address and a web address.
    CardDocument& info = form_->Info();
    info.ClearObjects();
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    Line(1, "Jo Walker", 10, 10);
    Line(73, "jo@example.com", 10, 60);
    Line(76, "www.example.com", 10, 100);
  }
  void Line(std::int32_t id, const char* text, int left, int top) {
    CardObject* line = form_->Info().SetObject(id, text);
    line->left = left;
    line->top = top;
  }
  StepOneFrame& StepOne() {
    auto* step = dynamic_cast<StepOneFrame*>(form_->CurrentPageTwo()->StepsFrame());
    EXPECT_NE(step, nullptr);
    return *step;
  }
  DeployStepFrame* StepTwo() { return dynamic_cast<DeployStepFrame*>(StepOne().Step2()); }
  // The deploy options window that the pop-up host shows.
  DeployOptionsPanel* OptionsWindow() {
    return dynamic_cast<DeployOptionsPanel*>(popup_->CurrentPanel());
  }
  bool AwaitIdle() {
    return QTest::qWaitFor([this] { return popup_->RequestState() == AwaitedAnswer::kNothing; },
                           kWaitMs);
  }
  // The options window's Deploy, and the chain until its end.
  void DeployFromOptions() {
    DeployOptionsPanel* window = OptionsWindow();
    ASSERT_NE(window, nullptr);
    window->DeployClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return popup_->RequestState() == AwaitedAnswer::kCardImage; }, kWaitMs));
    // The chain's steps follow one another through timers; it has ended when nothing is awaited
    // for longer than one step.
    for (;;) {
      ASSERT_TRUE(AwaitIdle());
      QTest::qWait(RequestEngine::kChainStepMs * 2);
      if (popup_->RequestState() == AwaitedAnswer::kNothing) return;
    }
  }
  // Deploy on the navigation panel, then a new account from Step 1.
  void RegisterThroughTheWalk(const char* name) {
    form_->Navigation()->DeployClick();
    ASSERT_EQ(form_->PageLevel(), 2);
    StepOne().CreateAccountClick();
    auto* frame = dynamic_cast<AccountFrame*>(form_->CurrentPageTwo()->StepFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->SignedInForm());
    frame->NameEdit().setText(QString::fromLatin1(name));
    frame->PasswordEdit().setText(QStringLiteral("secret1"));
    frame->RetypeEdit().setText(QStringLiteral("secret1"));
    frame->RegisterClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !form_->Session().Name().empty() || !dialogs_.messages.empty(); },
        kWaitMs));
    ASSERT_TRUE(AwaitIdle());
  }
  // The browsers of the program runs of one test, each with its own silence limit.
  std::vector<std::unique_ptr<QtWebBrowser>> browsers_;
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const MessageRequest& request : dialogs_.messages) shown.push_back(request.text);
    return shown;
  }
};

TEST_F(DeployWalkOnline, NewAccountDeployThroughNextAndRedeployFromTheDeployedPage) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  StartAgainst(server.Root());
  RegisterThroughTheWalk("jowalker");
  ASSERT_EQ(form_->Session().Name(), "jowalker") << testing::PrintToString(Messages());
  EXPECT_TRUE(dialogs_.messages.empty());

  // Signed in, Step 1 holds Step 2 with its deploy button, and Step 2 takes room to be seen.
  DeployStepFrame* step = StepTwo();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Button().Caption().toStdString(), form_->Texts().LookupText(304));
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  EXPECT_GT(step->height(), step->Header().height());
  EXPECT_TRUE(step->isVisible());

  // Step 2 is there already, so Next opens the deploy options window.
  form_->Navigation()->NextClick();
  ASSERT_NE(OptionsWindow(), nullptr);
  EXPECT_TRUE(form_->Deploy().continueToStepThree);
  EXPECT_FALSE(form_->Deploy().highlightImages[0].empty());  // the e-mail address
  EXPECT_FALSE(form_->Deploy().highlightImages[1].empty());  // the web address

  DeployFromOptions();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_TRUE(form_->Deploy().cardDeployed);
  EXPECT_FALSE(form_->Deploy().continueToStepThree);
  ASSERT_EQ(StepTwo(), step);
  EXPECT_EQ(step->Button().Caption().toStdString(), form_->Texts().LookupText(319));
  EXPECT_EQ(form_->EditorSettings().navigation.page, kEmailProgramPage);
  EXPECT_FALSE(popup_->isVisible());

  // The first deploy leads on to Step 3 and the e-mail program page.
  EXPECT_NE(FindStepThree(form_->Services()), nullptr);
  EXPECT_NE(FindEmailProgramPage(form_->Services()), nullptr);

  // The deployed card is live: the test button's page shows it, the personal page its e-mail.
  step->HeaderClick();
  DeployedCardPage* page = FindDeployedCardPage(form_->Services());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->CardPicture().isNull());
  page->TestClick();
  page->ShowPersonalPageClick();
  ASSERT_EQ(shell_.requests.size(), 2u);
  EXPECT_EQ(shell_.requests[0], "open " + server.Root() + "?dispcard=JOWALKER");
  EXPECT_TRUE(Fetch(server.Root() + "?dispcard=JOWALKER").contains("?bizcard=JOWALKER"));
  EXPECT_TRUE(Fetch(server.Root() + "?bizcard=JOWALKER").startsWith("GIF8"));
  EXPECT_TRUE(Fetch(server.Root() + "?info=JOWALKER").contains("jo@example.com"));

  // Re-deploy from the deployed-card page: the person stays there.
  page->RedeployClick();
  EXPECT_TRUE(form_->Deploy().returnToDeployedPage);
  DeployFromOptions();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_FALSE(form_->Deploy().returnToDeployedPage);
  EXPECT_EQ(FindDeployedCardPage(form_->Services()), page);
  EXPECT_EQ(page->RedeployButton().CurrentLook(), PanelButton::Look::kNormal);
  EXPECT_EQ(step->Header().Colour(), form_->EditorSettings().windowColours.Get(117));
}

TEST_F(DeployWalkOnline, NewAccountMenuShowsTheNewAccountForm) {
  StartAgainst(UnreachableRoot());
  form_->Menus().newAccount->trigger();
  ASSERT_EQ(form_->PageLevel(), 2);
  EXPECT_EQ(form_->EditorSettings().navigation.page, kAccountPage);
  auto* frame = dynamic_cast<AccountFrame*>(form_->CurrentPageTwo()->StepFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->SignedInForm());
  EXPECT_TRUE(
      StepOne().CreateAccountButton().font().bold());  // Step 1's create button is the chosen one
}

// A deploy that the server does not confirm leaves the card undeployed and Step 2 as it was; a
// slow server is waited for; Stop on the progress panel ends a wait that would not end, with no
// message.
TEST_F(DeployWalkOnline, FailingAndSlowServers) {
  MisbehavingServer closing(MisbehavingServer::Mode::kCloseMidAnswer);
  MisbehavingServer silent(MisbehavingServer::Mode::kSilent);
  MisbehavingServer slow(MisbehavingServer::Mode::kSlow);
  MisbehavingServer silentAfterImage(MisbehavingServer::Mode::kSilentAfterFirst);
  enum class Outcome { kError, kStopped, kDeployed };
  struct Case {
    const char* name;
    std::string root;
    Outcome outcome;
    int silenceLimitMs;
  };
  const Case cases[] = {
      {"unreachable", UnreachableRoot(), Outcome::kError, kNavigationTimeoutMs},
      {"closes mid-answer", closing.Root(), Outcome::kError, kNavigationTimeoutMs},
      // A short silence limit stands in for the minute a person would wait.
      {"never answers", silent.Root(), Outcome::kError, 300},
      {"answers slowly", slow.Root(), Outcome::kDeployed, kNavigationTimeoutMs},
      // Short, so that a request Stop left running would end within the test.
      {"silent after the image, stopped", silentAfterImage.Root(), Outcome::kStopped, 1000},
  };
  for (const Case& c : cases) {
    browser_ = browsers_.emplace_back(std::make_unique<QtWebBrowser>(c.silenceLimitMs)).get();
    StartAgainst(c.root);
    dialogs_.messages.clear();
    form_->Navigation()->DeployClick();
    form_->Session().SetName("john doe");
    form_->Session().SetPassword("secret1");
    form_->Commands().SetSignedIn(true);
    StepOne().RefreshStep1();
    DeployStepFrame* step = StepTwo();
    ASSERT_NE(step, nullptr) << c.name;
    step->DeployButtonClick();
    DeployOptionsPanel* window = OptionsWindow();
    ASSERT_NE(window, nullptr) << c.name;
    window->DeployClick();
    if (c.outcome == Outcome::kStopped) {
      // The description step waits on the progress panel.
      ASSERT_TRUE(QTest::qWaitFor(
          [this] { return popup_->RequestState() == AwaitedAnswer::kUpload; }, kWaitMs))
          << c.name;
      ASSERT_NE(popup_->Progress(), nullptr) << c.name;
      ASSERT_TRUE(QTest::qWaitFor([&] { return silentAfterImage.RequestsRead() == 2; }, kWaitMs))
          << c.name;
      ASSERT_TRUE(QTest::qWaitFor([&] { return silentAfterImage.OpenConnections() == 1; }, kWaitMs))
          << c.name;
      popup_->Progress()->StopButton().onClick();  // Stop
      EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing) << c.name;
      // The engine drops late answers, so the browser itself is watched: it closes the
      // connection at once, and completes nothing, not even when the silence limit has passed.
      int completions = 0;
      browser_->SetEvents({[&](const BrowserAnswer&) { ++completions; }, {}});
      EXPECT_TRUE(QTest::qWaitFor([&] { return silentAfterImage.OpenConnections() == 0; },
                                  c.silenceLimitMs / 2))
          << c.name << ": the connection is still open after Stop";
      QTest::qWait(c.silenceLimitMs + 200);
      EXPECT_EQ(completions, 0) << c.name;
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return form_->Deploy().cardDeployed || !dialogs_.messages.empty() ||
                 (c.outcome == Outcome::kStopped &&
                  popup_->RequestState() == AwaitedAnswer::kNothing);
        },
        kWaitMs))
        << c.name;
    QTest::qWait(RequestEngine::kChainStepMs * 2);
    EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing) << c.name;
    const bool deployed = c.outcome == Outcome::kDeployed;
    if (c.outcome == Outcome::kError) {
      ASSERT_EQ(Messages().size(), 1u) << c.name;
      EXPECT_TRUE(Messages()[0].starts_with(form_->Texts().LookupText(307) + "\n\r" +
                                            form_->Texts().LookupText(3270)))
          << c.name << ": " << Messages()[0];
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{}) << c.name;
    }
    EXPECT_EQ(form_->Deploy().cardDeployed, deployed) << c.name;
    EXPECT_EQ(step->Button().Caption().toStdString(),
              form_->Texts().LookupText(deployed ? 319 : 304))
        << c.name;
  }
}

// A banner designed and deployed from its window reaches the server as drawn (without the
// preview's frame), a click on it leads to the typed destination, and the signature page of the
// mail set-up points at both.
TEST_F(DeployWalkOnline, BannerDeployedFromItsWindowIsServedAndLinkedFromTheSignature) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  StartAgainst(server.Root());
  RegisterThroughTheWalk("adwalker");
  ASSERT_EQ(form_->Session().Name(), "adwalker") << testing::PrintToString(Messages());
  const QByteArray noBanner = Fetch(server.Root() + "?banner=ADWALKER");

  form_->Documents().NewDocument(kBannerDocument);
  ASSERT_EQ(form_->Services().DocumentKind(), kBannerDocument);
  CardDocument& banner = form_->Info();
  banner.SetObject(object_id::kCardGeometry, "12,10,160,48");
  Line(1, "Spring sale", 8, 8);
  form_->MenuBar().Items().bannerDeploy->trigger();
  auto* window = dynamic_cast<DeployBannerPanel*>(popup_->CurrentPanel());
  ASSERT_NE(window, nullptr);
  window->AddressEdit()->setFocus();
  QTest::keyClicks(window->AddressEdit(), QStringLiteral("shop.example.org/spring?from=mail"));
  window->ProtocolChosen(1);
  ASSERT_EQ(banner.GetInfo(907), "shop.example.org/spring?from=mail");
  const QImage preview = window->PreviewImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(preview.size(), QSize(160, 48));

  window->DeployClick();
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return popup_->RequestState() == AwaitedAnswer::kBannerImage; }, kWaitMs));
  for (;;) {
    ASSERT_TRUE(AwaitIdle());
    QTest::qWait(RequestEngine::kChainStepMs * 2);
    if (popup_->RequestState() == AwaitedAnswer::kNothing) break;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // What the mail set-up writes into the signature: the banner's picture and its link.
  const std::string signature = RenderCurrentSignature(*form_->Mail());
  const std::string picture = AttributeHolding(signature, "SRC", "?banner=");
  const std::string link = AttributeHolding(signature, "HREF", "?click=");
  EXPECT_EQ(picture, server.Root() + "?banner=ADWALKER");
  EXPECT_EQ(link, server.Root() + "?click=ADWALKER");

  const QByteArray served = Fetch(picture);
  ASSERT_FALSE(served.isEmpty());
  EXPECT_NE(served, noBanner);
  const QImage servedBanner = QImage::fromData(served, "GIF").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(servedBanner.size(), preview.size() - QSize(2, 2));
  EXPECT_EQ(servedBanner, preview.copy(preview.rect().adjusted(1, 1, -1, -1)));

  const auto [status, location] = RedirectOf(link);
  EXPECT_TRUE(status == 302 || status == 303 || status == 307) << status;
  EXPECT_EQ(location, "https://shop.example.org/spring?from=mail");

  // The click was counted (this account has no card, so nothing else is): the count reaches
  // the chart on the deployed-card page within the server's few seconds.
  if (form_->PageLevel() != 2) form_->Services().EnterPageTwo();
  ASSERT_NE(form_->CurrentPageTwo(), nullptr);
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  DeployedCardPage* page = FindDeployedCardPage(form_->Services());
  ASSERT_NE(page, nullptr);
  const auto today = [page] {
    const std::vector<DayViews>& days = page->Chart().Days();
    return page->ViewChartShown() && !days.empty() ? days.back() : DayViews{};
  };
  constexpr int kCountsVisibleMs = 10000;
  QTest::qWaitFor(
      [&] {
        if (today().bannerClicks == 1) return true;
        QTest::qWait(500);
        form_->Online()->FetchViewCounts(*page);
        return false;
      },
      kCountsVisibleMs);
  EXPECT_EQ(page->Chart().Days().size(), 90u);
  EXPECT_EQ(today(), (DayViews{today().date, 0, 0, 1}));
  EXPECT_FALSE(today().date.empty());
}

}  // namespace
}  // namespace quelda
