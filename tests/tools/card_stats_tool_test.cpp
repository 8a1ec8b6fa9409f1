// quelda-card stats against the repository's service server: the counts of a deployed card, day
// by day, oldest first; a refused password and a plain-http server elsewhere end without counts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <thread>

#include "document/card_document.h"
#include "qt_support/local_service_server.h"

namespace quelda {
namespace {

// Counts go to output and messages to errors, and the tests check the two apart.
struct ToolRun {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;
};

// Unlike a merged run, standard output and standard error are read separately here.
ToolRun RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral(QUELDA_CARD_TOOL), arguments);
  tool.waitForFinished(60000);
  return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
          tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}

// The status of a GET, redirects not followed.
int StatusOfGet(const std::string& address) {
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  // Redirects are not followed, so the click's own 302 status is seen.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = network.get(request);
  QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000);
  // Without an HTTP answer the attribute is invalid and toInt gives 0.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  reply->deleteLater();
  return status;
}

// Splits on '\n'. A final newline adds no empty last line because the loop stops at the end:
// "a\nb\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Dates are in UTC to match the tool's day lines.
std::string UtcDate(int daysBack) {
  return QDateTime::currentDateTimeUtc().addDays(-daysBack).toString("yyyy-MM-dd").toStdString();
}

class CardStatsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Error(), "");
    // The process id keeps card files apart between concurrent test runs.
    card_ = std::filesystem::temp_directory_path() /
            ("quelda-stats-" + std::to_string(::getpid()) + ".ac");
    CardDocument info;
    info.ApplyDefaultLabels();
    info.BuildDefaultLayout();
    info.SetObject(1, "Jo Smith");
    ASSERT_TRUE(info.SaveDocumentFile(card_.string(), false));
    // Registers the account with a lower-case name containing a blank; Stats later signs in with
    // different casing.
    const ToolRun deploy = RunTool(
        {QStringLiteral("deploy"), QString::fromStdString(card_.string()),
         QStringLiteral("--server"), Root(), QStringLiteral("--name"), QStringLiteral("jo smith"),
         QStringLiteral("--password"), QStringLiteral("secret1"), QStringLiteral("--register")});
    ASSERT_EQ(deploy.exitCode, 0) << deploy.output << deploy.errors;
  }
  // Removes the card file once each test ends.
  void TearDown() override { std::filesystem::remove(card_); }
  QString Root() const { return QString::fromStdString(server_.Root()); }
  ToolRun Stats(const QString& password, const QString& root) {
    return RunTool({QStringLiteral("stats"), QStringLiteral("--server"), root,
                    QStringLiteral("--name"), QStringLiteral("Jo Smith"),
                    QStringLiteral("--password"), password});
  }

  LocalServiceServer server_;
  std::filesystem::path card_;
};

TEST_F(CardStatsTool, PrintsTodaysFetchesVisitsAndClicksAfterEveryEarlierDay) {
  // Four card fetches, two info page visits and one click, which answers with a redirect.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(StatusOfGet(server_.Root() + "?bizcard=JOSMITH"), 200);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(StatusOfGet(server_.Root() + "?info=JOSMITH"), 200);
  ASSERT_EQ(StatusOfGet(server_.Root() + "?click=JOSMITH"), 302);

  // Counts show within ten seconds.
  const std::string expected = UtcDate(0) + "\t4\t2\t1";
  // Polls the tool until its last line shows today's counts or ten seconds pass; every try must
  // still exit 0.
  ToolRun run;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    run = Stats(QStringLiteral("secret1"), Root());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    if (Lines(run.output).back() == expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  } while (std::chrono::steady_clock::now() < end);
  const std::vector<std::string> lines = Lines(run.output);
  // One line per day for 90 days, oldest first, ending with today, and every earlier day is zero.
  ASSERT_EQ(lines.size(), 90u);
  EXPECT_EQ(lines.back(), expected);
  EXPECT_EQ(lines.front(), UtcDate(89) + "\t0\t0\t0");
  EXPECT_EQ(lines[88], UtcDate(1) + "\t0\t0\t0");
}

TEST_F(CardStatsTool, ARefusedPasswordOrAPlainHttpServerElsewhereGivesNoCounts) {
  // A refused password gives exit code 1, nothing on standard output and "refused" among the
  // errors.
  const ToolRun wrong = Stats(QStringLiteral("wrong99"), Root());
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.output, "");
  EXPECT_NE(wrong.errors.find("refused"), std::string::npos) << wrong.errors;

  // Refused before anything is sent: the address does not even resolve.
  const ToolRun elsewhere =
      Stats(QStringLiteral("secret1"), QStringLiteral("http://cards.invalid/"));
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_NE(elsewhere.errors.find("--allow-http"), std::string::npos) << elsewhere.errors;

  // An address with no server behind it must end with exit code 1 and report "no answer".
  const ToolRun unreachable =
      RunTool({QStringLiteral("stats"), QStringLiteral("--server"),
               QString::fromStdString(UnreachableRoot()), QStringLiteral("--name"),
               QStringLiteral("josmith"), QStringLiteral("--password"), QStringLiteral("secret1")});
  EXPECT_EQ(unreachable.exitCode, 1);
  EXPECT_NE(unreachable.errors.find("no answer"), std::string::npos) << unreachable.errors;

  // Without name and password the tool ends with 2, apart from the 1 the failures above give.
  EXPECT_EQ(RunTool({QStringLiteral("stats"), QStringLiteral("--server"), Root()}).exitCode, 2);
}

}  // namespace
}  // namespace quelda
