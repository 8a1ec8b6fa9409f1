// quelda-card deploy against the repository's service server: register, sign in and the whole
// chain without windows, exiting 0 only when every step was confirmed.
#include <gtest/gtest.h>

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "document/card_document.h"
#include "qt_support/local_service_server.h"

namespace quelda {
namespace {

// exitCode is -1 when the tool did not end with a normal exit.
struct ToolRun {
  int exitCode = -1;
  std::string output;
};

// Output and errors are merged, so a test searches both in one string. The tool is given up to 60
// seconds.
ToolRun RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(QStringLiteral(QUELDA_CARD_TOOL), arguments);
  tool.waitForFinished(60000);
  return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
          tool.readAll().toStdString()};
}

// The body of a GET, or "" when it fails.
QByteArray Fetch(const std::string& address) {
  // qWaitFor keeps the event loop running for up to 20 seconds while the reply completes.
  QNetworkAccessManager network;
  QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QString::fromStdString(address))));
  QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000);
  // Any network or HTTP error gives an empty body, so an absent page compares equal to "".
  const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : "";
  reply->deleteLater();
  return body;
}

TEST(CardDeployTool, RegistersAndDeploysTheCardWithItsHighlights) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  // The process id keeps file names apart when several test runs share the temporary directory.
  const std::filesystem::path card = std::filesystem::temp_directory_path() /
                                     ("quelda-deploy-" + std::to_string(::getpid()) + ".ac");
  CardDocument info;
  // Builds the default card and fills three objects, one of them the e-mail address the personal
  // page must later show.
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  info.SetObject(1, "Jo Smith");
  info.SetObject(73, "jo@example.org");
  info.SetObject(76, "www.example.org");
  ASSERT_TRUE(info.SaveDocumentFile(card.string(), false));
  const QString root = QString::fromStdString(server.Root());
  // Before the deploy the server answers with its neutral card and has no personal page.
  const QByteArray neutral = Fetch(server.Root() + "?bizcard=NOBODY");
  ASSERT_FALSE(neutral.isEmpty());
  // Before the deploy, the account's card is the neutral one and its info page is empty.
  ASSERT_EQ(Fetch(server.Root() + "?bizcard=JOSMITH"), neutral);
  ASSERT_EQ(Fetch(server.Root() + "?info=JOSMITH"), "");
  const QString path = QString::fromStdString(card.string());

  // The first run registers the account and uses the name in lower case.
  const ToolRun first =
      RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
               QStringLiteral("--name"), QStringLiteral("josmith"), QStringLiteral("--password"),
               QStringLiteral("secret1"), QStringLiteral("--register")});
  EXPECT_EQ(first.exitCode, 0) << first.output;
  // The output must name the highlight request and must contain no "NOT confirmed" for any step.
  EXPECT_NE(first.output.find("?hlight"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("NOT confirmed"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("card deployed"), std::string::npos);
  // The server has the card, rather than the tool only saying so: inside the frame and the code
  // rows of the upload stamp, the picture the tool renders of it; and the personal page with the
  // e-mail address.
  const QByteArray served = Fetch(server.Root() + "?bizcard=JOSMITH");
  EXPECT_NE(served, neutral);
  const QString rendered = path + QStringLiteral(".gif");
  ASSERT_EQ(RunTool({QStringLiteral("render"), path, rendered}).exitCode, 0);
  // Both pictures are converted to RGB32, so the comparison looks at pixels rather than at GIF
  // palettes.
  const QImage servedCard = QImage::fromData(served, "GIF").convertToFormat(QImage::Format_RGB32);
  const QImage renderedCard = QImage(rendered).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(servedCard.size(), renderedCard.size());
  // The outer one-pixel frame is left out of the comparison.
  const QRect inside = servedCard.rect().adjusted(1, 1, -1, -1);
  EXPECT_EQ(servedCard.copy(inside), renderedCard.copy(inside));
  EXPECT_TRUE(Fetch(server.Root() + "?info=JOSMITH").contains("jo@example.org"));

  // A second deploy without registering and with the name differently cased must still succeed.
  const ToolRun again = RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
                                 QStringLiteral("--name"), QStringLiteral("JoSmith"),
                                 QStringLiteral("--password"), QStringLiteral("secret1")});
  EXPECT_EQ(again.exitCode, 0) << again.output;

  // A wrong password must end with exit code 1 and without the success message.
  const ToolRun wrong = RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
                                 QStringLiteral("--name"), QStringLiteral("josmith"),
                                 QStringLiteral("--password"), QStringLiteral("wrongpw")});
  EXPECT_EQ(wrong.exitCode, 1) << wrong.output;
  EXPECT_EQ(wrong.output.find("card deployed"), std::string::npos);
  std::filesystem::remove(card);
  std::filesystem::remove(card.string() + ".gif");
}

// A banner file goes to the account's banner, not its card: the server serves the rendered
// banner without its outer pixel, and the card stays the neutral one.
TEST(CardDeployTool, DeploysABannerFileAsTheAccountsBanner) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  // The banner uses its own file name, so it does not clash with the card test.
  const std::filesystem::path banner = std::filesystem::temp_directory_path() /
                                       ("quelda-banner-" + std::to_string(::getpid()) + ".ad");
  CardDocument info;
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  info.SetObject(1, "Spring sale");
  // Info 907 carries the banner's link.
  info.SetInfo(907, "www.example.org/sale");
  ASSERT_TRUE(info.SaveDocumentFile(banner.string(), false));
  const QString path = QString::fromStdString(banner.string());
  const QByteArray neutral = Fetch(server.Root() + "?bizcard=NOBODY");

  const ToolRun run = RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"),
                               QString::fromStdString(server.Root()), QStringLiteral("--name"),
                               QStringLiteral("adrunner"), QStringLiteral("--password"),
                               QStringLiteral("secret1"), QStringLiteral("--register")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The run must use both banner requests and must not send the card image request.
  EXPECT_NE(run.output.find("?bannerimage"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("?bannerinfo"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("?gifimage"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("banner deployed"), std::string::npos) << run.output;

  const QByteArray served = Fetch(server.Root() + "?banner=ADRUNNER");
  ASSERT_FALSE(served.isEmpty());
  const QString rendered = path + QStringLiteral(".gif");
  ASSERT_EQ(RunTool({QStringLiteral("render"), path, rendered}).exitCode, 0);
  const QImage servedBanner = QImage::fromData(served, "GIF").convertToFormat(QImage::Format_RGB32);
  const QImage renderedBanner = QImage(rendered).convertToFormat(QImage::Format_RGB32);
  // The served banner is two pixels smaller each way, which is the rendered banner without its
  // one-pixel border.
  ASSERT_EQ(servedBanner.size(), renderedBanner.size() - QSize(2, 2));
  EXPECT_EQ(servedBanner, renderedBanner.copy(renderedBanner.rect().adjusted(1, 1, -1, -1)));
  // Deploying a banner leaves the account's card neutral.
  EXPECT_EQ(Fetch(server.Root() + "?bizcard=ADRUNNER"), neutral);
  std::filesystem::remove(banner);
  std::filesystem::remove(banner.string() + ".gif");
}

}  // namespace
}  // namespace quelda
