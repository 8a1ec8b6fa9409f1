// quelda-card deploy against the repository's service server: register, sign in and the whole
// chain without windows, exiting 0 only when every step was confirmed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "document/card_document.h"
#include "local_service_server.h"

namespace quelda {
namespace {

// The result of one tool run: exitCode stays -1 unless the tool ended normally, and output holds
// stdout and stderr merged.
struct ToolRun {
  int exitCode = -1;
  std::string output;
};

// Starts the tool at the path QUELDA_CARD_TOOL and waits up to 60 seconds. The exit code is
// returned only after a normal exit, so a crash reads as -1 rather than as a code that could pass
// for success.
ToolRun RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(QStringLiteral(QUELDA_CARD_TOOL), arguments);
  tool.waitForFinished(60000);
  return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
          tool.readAll().toStdString()};
}

TEST(CardDeployTool, RegistersAndDeploysTheCardWithItsHighlights) {
  LocalServiceServer server;
  ASSERT_EQ(server.Error(), "");
  // The process id in the file name keeps test processes running at the same time from writing the
  // same card file.
  const std::filesystem::path card = std::filesystem::temp_directory_path() /
                                     ("quelda-deploy-" + std::to_string(::getpid()) + ".ac");
  CardDocument info;
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  info.SetObject(1, "Jo Smith");
  info.SetObject(73, "jo@example.org");
  info.SetObject(76, "www.example.org");
  ASSERT_TRUE(info.SaveDocumentFile(card.string(), false));
  const QString root = QString::fromStdString(server.Root());
  const QString path = QString::fromStdString(card.string());

  // The first run registers "josmith" and deploys the card. Its output must contain the text
  // "?hlight" and "card deployed", and must not contain "NOT confirmed".
  const ToolRun first =
      RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
               QStringLiteral("--name"), QStringLiteral("josmith"), QStringLiteral("--password"),
               QStringLiteral("secret1"), QStringLiteral("--register")});
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("?hlight"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("NOT confirmed"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("card deployed"), std::string::npos);

  // Signing in again without --register uses different capitals in the name, and the test still
  // expects exit code 0.
  const ToolRun again = RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
                                 QStringLiteral("--name"), QStringLiteral("JoSmith"),
                                 QStringLiteral("--password"), QStringLiteral("secret1")});
  EXPECT_EQ(again.exitCode, 0) << again.output;

  // A wrong password must give exit code 1, and the output must not claim the card was deployed.
  const ToolRun wrong = RunTool({QStringLiteral("deploy"), path, QStringLiteral("--server"), root,
                                 QStringLiteral("--name"), QStringLiteral("josmith"),
                                 QStringLiteral("--password"), QStringLiteral("wrongpw")});
  EXPECT_EQ(wrong.exitCode, 1) << wrong.output;
  EXPECT_EQ(wrong.output.find("card deployed"), std::string::npos);
  std::filesystem::remove(card);
}

}  // namespace
}  // namespace quelda
