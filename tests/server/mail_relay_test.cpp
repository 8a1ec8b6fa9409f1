/*
 * Tests delivery of outbox mail through MailRelay against FakeSmtpServer, and also covers the
 * server's password-reset mail and its relay options. The Relay fixture sends one mail per test
 * into a temporary folder of its own. It then waits until the ".eml" record is gone from its first
 * path, and the test checks which marked record exists and what the fake relay received.
 * MailingServer runs the whole server against a fake relay that is made before the server, because
 * the server's configuration needs the relay's port. The option tests parse argument lists
 * directly.
 */
#include "server/mail_relay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "fake_smtp_server.h"
#include "server/mail_message.h"
#include "server/outbox.h"
#include "server_fixture.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

// The timeout for each relay step is 20 seconds, far longer than any step takes here. The
// silent-relay test also uses it as a yardstick for how fast stopping must be.
constexpr std::chrono::milliseconds kStep{20000};
// A 1 ms delay between attempts, so the retry tests do not sit waiting.
constexpr std::chrono::milliseconds kQuickRetry{1};

// The error code is ignored, so a folder that does not exist gives an empty list instead of
// throwing.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    files.push_back(entry.path());
  return files;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The file is read in binary so that its CR LF bytes compare unchanged with the relay's raw
  // data.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Relay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel test processes and tests apart. The folder is
    // removed first to drop what an earlier run left.
    folder_ = std::filesystem::temp_directory_path() /
              ("quelda-relay-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Sends one mail through an outbox with a relay on `port`; the path of its record.
  std::filesystem::path SendOne(std::uint16_t port, RelayPolicy policy) {
    Outbox outbox(folder_, "no-reply@cards.test",
                  std::make_unique<MailRelay>(
                      SmtpSettings{"127.0.0.1", port, "cards.test", kStep, {}, {}, {}}, policy));
    EXPECT_TRUE(outbox.Send("erin@example.com", "Your password", "Hello.\r\n"));
    const std::vector<std::filesystem::path> files = FilesIn(folder_);
    EXPECT_EQ(files.size(), 1u);
    // When no file exists, this path to a file that is not there keeps the later checks failing
    // without indexing an empty vector.
    const std::filesystem::path record = files.empty() ? folder_ / "missing.eml" : files[0];
    // Wait for the mark before the relay (and its thread) goes; a full queue marks it at once.
    if (record.extension() == ".eml") WaitUntil([&] { return !std::filesystem::exists(record); });
    return record;
  }

  std::filesystem::path folder_;
};

TEST_F(Relay, MarksASentMailSent) {
  FakeSmtpServer relay;
  // In these tests the policy gives three attempts: GivesUpAfterTheLastAttempt sees exactly three
  // sessions. A last field of 0 marks the mail failed with no connection at all.
  const std::filesystem::path record = SendOne(relay.Port(), {3, kQuickRetry, 10});
  // MarkedRecord gives the path the record takes once marked, here marked sent.
  EXPECT_TRUE(std::filesystem::exists(MarkedRecord(record, true)));
  ASSERT_EQ(relay.RawData().size(), 1u);
  // The record is the very message the relay took.
  EXPECT_EQ(ReadAll(MarkedRecord(record, true)), relay.RawData()[0]);
}

TEST_F(Relay, ARefusedRecipientMarksTheMailFailedWithoutRetrying) {
  FakeSmtpScript script;
  script.replies["RCPT"] = "550 5.1.1 no such user";
  FakeSmtpServer relay(script);
  const std::filesystem::path record = SendOne(relay.Port(), {3, kQuickRetry, 10});
  EXPECT_TRUE(std::filesystem::exists(MarkedRecord(record, false)));
  // The client has its 550 before the relay's session is over, so the count is read only after the
  // wait.
  ASSERT_TRUE(relay.WaitForSessions(1));
  EXPECT_EQ(relay.FinishedSessions(), 1);
  // The recipient was refused, so DATA was never reached and no mail data arrived.
  EXPECT_TRUE(relay.RawData().empty());
}

TEST_F(Relay, RetriesABusyRelayUntilItTakesTheMail) {
  FakeSmtpScript script;
  // The first two connections get 451 at MAIL FROM and the third takes the mail, which fits within
  // three attempts.
  script.busySessions = 2;
  FakeSmtpServer relay(script);
  const std::filesystem::path record = SendOne(relay.Port(), {3, kQuickRetry, 10});
  EXPECT_TRUE(std::filesystem::exists(MarkedRecord(record, true)));
  ASSERT_TRUE(relay.WaitForSessions(3));
  EXPECT_EQ(relay.RawData().size(), 1u);
}

TEST_F(Relay, GivesUpAfterTheLastAttempt) {
  FakeSmtpScript script;
  // Far more busy sessions than attempts, so every attempt fails. Exactly three finished sessions
  // show the relay stopped after its last one.
  script.busySessions = 1000;
  FakeSmtpServer relay(script);
  const std::filesystem::path record = SendOne(relay.Port(), {3, kQuickRetry, 10});
  EXPECT_TRUE(std::filesystem::exists(MarkedRecord(record, false)));
  ASSERT_TRUE(relay.WaitForSessions(3));
  EXPECT_EQ(relay.FinishedSessions(), 3);
}

TEST_F(Relay, AFullQueueMarksTheMailFailedAtOnce) {
  FakeSmtpServer relay;
  const std::filesystem::path record = SendOne(relay.Port(), {3, kQuickRetry, 0});
  EXPECT_TRUE(std::filesystem::exists(MarkedRecord(record, false)));
  EXPECT_EQ(relay.FinishedSessions(), 0);
}

// A server whose password mails go through a fake relay.
class MailingServer : public OnEachStore<ServerFixture> {
 protected:
  void SetUp() override {
    // The relay must exist before ServerFixture::SetUp, because that set-up calls ConfigureServer,
    // which reads relay_->Port().
    relay_ = std::make_unique<FakeSmtpServer>(Script());
    ServerFixture::SetUp();
    if (IsSkipped()) return;
  }
  void ConfigureServer(ServerConfig& config) override {
    config.smtp = SmtpSettings{"127.0.0.1", relay_->Port(), "localhost", kStep, {}, {}, {}};
    config.relayPolicy = {3, kQuickRetry, 10};
  }
  virtual FakeSmtpScript Script() { return {}; }

  void AddAccountWithAddress(const std::string& name, const std::string& address) {
    // The account gets the password "secret7" and a "passhelp" credential holding the address. The
    // upload answers with the normalised name as program text.
    ASSERT_EQ(Register(name, "secret7").status, 200);
    const std::string normalised = NormaliseUserName(name);
    ASSERT_EQ(
        Upload("passhelp", name, "secret7", EncodeCredential(address, "secret7")).ProgramText(),
        normalised);
  }
  std::vector<std::filesystem::path> Records() { return FilesIn(dataFolder_ / "outbox"); }

  std::unique_ptr<FakeSmtpServer> relay_;
};

TEST_P(MailingServer, SendsTheResetLinkAndAnswersAsForAnUnknownName) {
  AddAccountWithAddress("erin", "erin@example.com");
  const HttpAnswer known = Post("/?passsend=erin&id=4711", "2384597");
  const HttpAnswer unknown = Post("/?passsend=nobody&id=4711", "2384597");
  // Status, content type and body must match once the upper-case names are replaced, so the answer
  // does not show whether the name has an account.
  EXPECT_EQ(known.status, unknown.status);
  EXPECT_EQ(known.Header("content-type"), unknown.Header("content-type"));
  EXPECT_EQ(std::regex_replace(known.body, std::regex("ERIN"), "NAME"),
            std::regex_replace(unknown.body, std::regex("NOBODY"), "NAME"));

  ASSERT_TRUE(relay_->WaitForSessions(1));
  const std::vector<std::string> commands = relay_->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "RCPT TO:<erin@example.com>"),
            commands.end());
  // "MAIL FROM:<...>", with the size when the relay announces SIZE.
  EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
    return command.rfind("MAIL FROM:<no-reply@127.0.0.1>", 0) == 0;
  }));
  ASSERT_EQ(relay_->RawData().size(), 1u);
  const std::string mail = relay_->RawData()[0];
  EXPECT_NE(mail.find("To: erin@example.com\r\n"), std::string::npos);
  // The mail carries a reset link with a hexadecimal token.
  EXPECT_TRUE(std::regex_search(mail, std::regex("\\?reset=[0-9a-f]+")));

  // One record for the one mail, marked sent.
  ASSERT_TRUE(
      WaitUntil([&] { return Records().size() == 1 && Records()[0].extension() == ".sent"; }));
}

class SilentRelayServer : public MailingServer {
 protected:
  FakeSmtpScript Script() override {
    FakeSmtpScript script;
    // The relay accepts the connection and never replies, not even with a greeting, so the
    // client's dialogue hangs.
    script.silent = true;
    return script;
  }
};

TEST_P(SilentRelayServer, AnswersWhileTheRelayHangsAndStopsCleanly) {
  AddAccountWithAddress("gina", "gina@example.com");
  const HttpAnswer answer = Post("/?passsend=gina&id=1", "2384597");
  EXPECT_EQ(answer.ProgramText(), "GINA");
  // The answer came while the mail was still waiting for a relay that takes far longer than
  // this whole test to time out (the record is written just after the answer).
  ASSERT_TRUE(WaitUntil([&] { return Records().size() == 1; }));
  EXPECT_EQ(Records()[0].extension(), ".eml");
  // The relay holds the dialogue open: no session of it has ended yet.
  EXPECT_EQ(relay_->FinishedSessions(), 0);
  // Stopping the server cuts the hanging dialogue short (well within the relay step timeout
  // it would otherwise wait out), closes the relay's connection and leaves the mail waiting.
  const auto stopStarted = std::chrono::steady_clock::now();
  StopServer();
  // Less than half of kStep, which is 10 seconds, shows that stopping did not wait for the step
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - stopStarted, kStep / 2);
  // The relay's session ends once the server closes its side of the connection.
  EXPECT_TRUE(relay_->WaitForSessions(1, std::chrono::seconds(5)));
  EXPECT_EQ(Records().at(0).extension(), ".eml");
}

TEST(ServerOptions, ReadTheRelaySettings) {
  const ParsedOptions parsed =
      ParseServerOptions({"--smtp", "127.0.0.1:2525", "--smtp-from", "cards@example.com",
                          "--smtp-timeout", "7", "--data", "/tmp/x"});
  ASSERT_TRUE(parsed.config) << parsed.error;
  ASSERT_TRUE(parsed.config->smtp);
  // Host and port are split at the colon. The timeout is read in seconds, and --smtp-from sets the
  // sender address.
  EXPECT_EQ(parsed.config->smtp->host, "127.0.0.1");
  EXPECT_EQ(parsed.config->smtp->port, 2525);
  EXPECT_EQ(parsed.config->smtp->stepTimeout, std::chrono::seconds(7));
  EXPECT_EQ(parsed.config->mailFrom, "cards@example.com");

  const ParsedOptions plain = ParseServerOptions({"--smtp", "localhost"});
  ASSERT_TRUE(plain.config) << plain.error;
  // A host with no port gets port 25. A bracketed IPv6 host loses its brackets, and with no
  // options there are no relay settings.
  EXPECT_EQ(plain.config->smtp->port, 25);
  const ParsedOptions v6 = ParseServerOptions({"--smtp", "[::1]:26"});
  ASSERT_TRUE(v6.config) << v6.error;
  EXPECT_EQ(v6.config->smtp->host, "::1");
  EXPECT_EQ(v6.config->smtp->port, 26);
  EXPECT_FALSE(ParseServerOptions({}).config->smtp);
}

class BadRelayOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadRelayOptions, AreRefusedWithAReason) {
  const ParsedOptions parsed = ParseServerOptions(GetParam());
  EXPECT_FALSE(parsed.config);
  EXPECT_FALSE(parsed.error.empty());
}

// The refused cases are: an empty host, port 0, a port above 65535, a port that is not a number,
// an empty value, a sender that is not an address, and a sender with a CR LF. A zero timeout is
// also refused, as are --smtp-from and --smtp-timeout given without --smtp.
INSTANTIATE_TEST_SUITE_P(
    Values, BadRelayOptions,
    ::testing::Values(
        std::vector<std::string>{"--smtp", ":25"}, std::vector<std::string>{"--smtp", "host:0"},
        std::vector<std::string>{"--smtp", "host:99999"},
        std::vector<std::string>{"--smtp", "host:x"}, std::vector<std::string>{"--smtp", ""},
        std::vector<std::string>{"--smtp", "h", "--smtp-from", "not an address"},
        std::vector<std::string>{"--smtp", "h", "--smtp-from", "a@b.test\r\nBcc: x@y.test"},
        std::vector<std::string>{"--smtp", "h", "--smtp-timeout", "0"},
        std::vector<std::string>{"--smtp-from", "a@b.test"},
        std::vector<std::string>{"--smtp-timeout", "5"}));

QUELDA_ON_EACH_STORE(MailingServer);
QUELDA_ON_EACH_STORE(SilentRelayServer);

}  // namespace
}  // namespace quelda::server::testing
