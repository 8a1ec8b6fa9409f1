/*
 * Exercises SendBySmtp, which sends one envelope through an SMTP relay and reports sent, temporary
 * failure or permanent failure with a detail text. Most tests talk to FakeSmtpServer. Its script
 * can replace the greeting or the reply to any command word, or stay silent, and afterwards the
 * tests read back the commands it recorded and the data it received. The tests check command
 * order, the greeting name, dot-stuffing, how each reply code maps to a status, timeouts,
 * cancelling, refused connections, and rejection of addresses that could smuggle in commands.
 * TlsRelay instead spawns a Python aiosmtpd relay that requires STARTTLS and a login, and checks
 * delivery, a refused login and an untrusted certificate.
 */
#include "server/smtp_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "fake_smtp_server.h"
#include "server/mail_message.h"
#include "server/self_signed_certificate.h"

namespace quelda::server::testing {
namespace {

using Status = SmtpResult::Status;

// A short step lets the timeout and refused-connection tests fail within a fraction of a second.
constexpr std::chrono::milliseconds kShortStep{300};
// The long default step keeps normal dialogues on a slow machine from timing out.
constexpr std::chrono::milliseconds kLongStep{20000};

// Fills host, port, the greeting name "cards.test" and the step, leaving the last three fields
// empty. TlsRelay::Settings later fills them with the user, the password file and the CA file.
SmtpSettings RelayAt(std::uint16_t port, std::chrono::milliseconds step = kLongStep) {
  return {"127.0.0.1", port, "cards.test", step, {}, {}, {}};
}

// The message is composed from fixed header values, including a fixed time of 1700000000. Tests
// compare messages from separate calls, so they expect the same inputs to compose the same text.
MailEnvelope Mail(std::string body = "Hello.\r\n") {
  return {"no-reply@cards.test", "erin@example.com",
          ComposeMail({"no-reply@cards.test", "erin@example.com", "Your password", 1700000000,
                       "id1@cards.test"},
                      body)};
}

// A loopback port where nothing listens (taken from the system, then given back).
std::uint16_t ClosedPort() {
  // Binding with port 0 makes the system pick a free loopback port, and getsockname reads it back.
  // Closing the socket leaves nothing listening there, so a connection is refused unless another
  // process takes the port in between.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

// Checks one plain session against the default fake relay, from greeting to QUIT.
TEST(SmtpClient, SpeaksTheDialogueInOrder) {
  FakeSmtpServer relay;
  const SmtpResult result = SendBySmtp(RelayAt(relay.Port()), Mail());
  EXPECT_TRUE(result) << result.detail;
  ASSERT_TRUE(relay.WaitForSessions(1));
  EXPECT_EQ(relay.Commands(),
            (std::vector<std::string>{
                "EHLO cards.test",
                // The relay announced SIZE.
                "MAIL FROM:<no-reply@cards.test> SIZE=" + std::to_string(Mail().message.size()),
                "RCPT TO:<erin@example.com>", "DATA", "QUIT"}));
  // RawData holds the data as received; "Hello.\r\n" needs no stuffing, so it equals the message
  // exactly.
  ASSERT_EQ(relay.RawData().size(), 1u);
  EXPECT_EQ(relay.RawData()[0], Mail().message);
}

TEST(SmtpClient, GreetsWithAnAddressLiteralWhenTheHostIsAnAddress) {
  FakeSmtpServer relay;
  SmtpSettings settings = RelayAt(relay.Port());
  // A greeting name that is an IP address must be sent as a bracketed address literal.
  settings.helloName = "127.0.0.1";
  EXPECT_TRUE(SendBySmtp(settings, Mail()));
  // A name holding CR LF would inject a command; the client greets as "localhost" instead.
  settings.helloName = "bad name\r\nRSET";
  EXPECT_TRUE(SendBySmtp(settings, Mail()));
  ASSERT_TRUE(relay.WaitForSessions(2));
  const std::vector<std::string> commands = relay.Commands();
  EXPECT_EQ(commands.at(0), "EHLO [127.0.0.1]");
  // The first session sends five commands (EHLO MAIL RCPT DATA QUIT), so index 5 is the second
  // session's EHLO.
  EXPECT_EQ(commands.at(5), "EHLO localhost");
}

TEST(SmtpClient, DotStuffsTheDataSoNoLineEndsItEarly) {
  FakeSmtpServer relay;
  const MailEnvelope mail = Mail(".hidden\r\n..two\r\n.\r\nlast line without an end");
  ASSERT_TRUE(SendBySmtp(RelayAt(relay.Port()), mail));
  ASSERT_TRUE(relay.WaitForSessions(1));
  ASSERT_EQ(relay.RawData().size(), 1u);
  const std::string raw = relay.RawData()[0];
  // Each line starting with a dot gains one more dot, so ".hidden" becomes "..hidden" and the lone
  // "." becomes "..". That keeps the lone dot from ending DATA early. The last line, which has no
  // line end, gets CR LF.
  EXPECT_NE(raw.find("\r\n..hidden\r\n...two\r\n..\r\nlast line without an end\r\n"),
            std::string::npos);
  // What the relay stores after removing the stuffing is the message itself.
  std::string unstuffed;
  // Undoes the stuffing as a receiving relay does: cut at each CR LF and drop one leading dot from
  // any line that has one. This relies on the raw data ending in CR LF, as checked above.
  for (std::size_t start = 0; start < raw.size();) {
    const auto end = raw.find("\r\n", start) + 2;
    const std::string line = raw.substr(start, end - start);
    unstuffed += line.rfind('.', 0) == 0 ? line.substr(1) : line;
    start = end;
  }
  EXPECT_EQ(unstuffed, mail.message);
  // The commands after the data were still understood as commands.
  EXPECT_EQ(relay.Commands().back(), "QUIT");
}

// One scripted relay behaviour with the status it should produce. The name becomes the test's name
// suffix.
struct DialogueCase {
  const char* name;
  FakeSmtpScript script;
  Status status;
  std::vector<std::string> commandWords;  // the first word of each command the relay saw
};

class SmtpReplies : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(SmtpReplies, LeadToTheRightResult) {
  const DialogueCase& c = GetParam();
  FakeSmtpServer relay(c.script);
  const SmtpResult result = SendBySmtp(RelayAt(relay.Port()), Mail());
  EXPECT_EQ(result.status, c.status) << result.detail;
  // Every failure, temporary or permanent, must say why in detail.
  if (c.status != Status::kSent) {
    EXPECT_FALSE(result.detail.empty());
  }
  ASSERT_TRUE(relay.WaitForSessions(1));
  std::vector<std::string> words;
  // Only each command's first word is compared, so "MAIL FROM:<...> SIZE=..." counts as "MAIL".
  for (const std::string& command : relay.Commands())
    words.push_back(command.substr(0, command.find(' ')));
  EXPECT_EQ(words, c.commandWords);
}

FakeSmtpScript Replying(std::map<std::string, std::string> replies,
                        std::string greeting = "220 fake.test ESMTP") {
  FakeSmtpScript script;
  script.replies = std::move(replies);
  script.greeting = std::move(greeting);
  return script;
}

const std::vector<std::string> kFullDialogue = {"EHLO", "MAIL", "RCPT", "DATA", "QUIT"};

// The cases show several rules. A 4xx reply leads to a temporary failure and a 5xx reply to a
// permanent one. A refused EHLO with any code (502, 500, 421) is retried as HELO. After a refused
// MAIL or RCPT the client still sends QUIT. A refused QUIT after the data was accepted still
// counts as sent. A 554 greeting gets no command at all and is permanent. An unreadable greeting
// is temporary. Continuation lines ("220-", "250-") are read through to the last line, and even a
// reply line of 10004 characters is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpReplies,
    ::testing::Values(
        DialogueCase{"MultiLineGreeting",
                     Replying({}, "220-fake.test\r\n220-still greeting\r\n220 ready"),
                     Status::kSent, kFullDialogue},
        DialogueCase{"EhloRefusedFallsBackToHelo",
                     Replying({{"EHLO", "502 5.5.2 what?"}}),
                     Status::kSent,
                     {"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT"}},
        DialogueCase{"HeloRefusedToo",
                     Replying({{"EHLO", "500 no"}, {"HELO", "550 go away"}}),
                     Status::kPermanentFailure,
                     {"EHLO", "HELO"}},
        // A refused EHLO of any kind is tried again as HELO.
        DialogueCase{"EhloBusy",
                     Replying({{"EHLO", "421 4.3.2 shutting down"}}),
                     Status::kSent,
                     {"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT"}},
        DialogueCase{"RecipientRefused",
                     Replying({{"RCPT", "550 5.1.1 no such user"}}),
                     Status::kPermanentFailure,
                     {"EHLO", "MAIL", "RCPT", "QUIT"}},
        DialogueCase{"RecipientMailboxFull",
                     Replying({{"RCPT", "452 4.2.2 mailbox full"}}),
                     Status::kTemporaryFailure,
                     {"EHLO", "MAIL", "RCPT", "QUIT"}},
        DialogueCase{"SenderRefused",
                     Replying({{"MAIL", "553 5.7.1 not allowed"}}),
                     Status::kPermanentFailure,
                     {"EHLO", "MAIL", "QUIT"}},
        DialogueCase{"DataRefused",
                     Replying({{"DATA", "554 5.5.1 no valid recipients"}}),
                     Status::kPermanentFailure,
                     {"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}},
        DialogueCase{"MessageRejectedAfterData", Replying({{".", "552 5.3.4 too big"}}),
                     Status::kPermanentFailure, kFullDialogue},
        DialogueCase{"MessageDeferredAfterData", Replying({{".", "451 4.3.0 try later"}}),
                     Status::kTemporaryFailure, kFullDialogue},
        DialogueCase{"QuitRefusedAfterTheMailWasTaken", Replying({{"QUIT", "500 huh"}}),
                     Status::kSent, kFullDialogue},
        DialogueCase{"ServiceNotAvailable",
                     Replying({}, "554 no service for you"),
                     Status::kPermanentFailure,
                     {}},
        DialogueCase{"GarbageGreeting", Replying({}, "hello there"), Status::kTemporaryFailure, {}},
        // Odd but readable replies do not stop the mail.
        DialogueCase{"MixedCodesInOneReply", Replying({{"EHLO", "250-fake.test\r\n251 odd"}}),
                     Status::kSent, kFullDialogue},
        DialogueCase{"OverlongReplyLine", Replying({{"EHLO", "250 " + std::string(10000, 'x')}}),
                     Status::kSent, kFullDialogue}),
    [](const ::testing::TestParamInfo<DialogueCase>& param) {
      // gtest appends this name to each test's name, so every case name must be unique and made of
      // letters, digits or underscores.
      return std::string(param.param.name);
    });

// The silent relay never even greets, so only the 300 ms step can end the wait.
TEST(SmtpClient, ARelayThatNeverAnswersTimesOut) {
  FakeSmtpScript script;
  script.silent = true;
  FakeSmtpServer relay(script);
  const SmtpResult result = SendBySmtp(RelayAt(relay.Port(), kShortStep), Mail());
  EXPECT_EQ(result.status, Status::kTemporaryFailure);
  EXPECT_NE(result.detail.find("Timeout"), std::string::npos) << result.detail;
  // The client closed the connection when it gave up.
  EXPECT_TRUE(relay.WaitForSessions(1));
}

TEST(SmtpClient, CancellingEndsAWaitingDialogue) {
  FakeSmtpScript script;
  script.silent = true;
  FakeSmtpServer relay(script);
  // The flag is already set before the call, so the dialogue is aborted rather than waiting out
  // the 20-second step.
  const std::atomic<bool> cancelled{true};
  const SmtpResult result = SendBySmtp(RelayAt(relay.Port()), Mail(), &cancelled);
  EXPECT_EQ(result.status, Status::kTemporaryFailure);
  EXPECT_NE(result.detail.find("aborted"), std::string::npos) << result.detail;
}

TEST(SmtpClient, NoRelayListeningIsATemporaryFailure) {
  // Connecting to a port where nothing listens is refused, and that counts as temporary.
  const SmtpResult result = SendBySmtp(RelayAt(ClosedPort(), kShortStep), Mail());
  EXPECT_EQ(result.status, Status::kTemporaryFailure);
  EXPECT_FALSE(result.detail.empty());
}

TEST(SmtpClient, RefusesEnvelopeAddressesThatCouldAddCommands) {
  FakeSmtpServer relay;
  // The three recipients are one with CR LF that would add a second RCPT, one with '>' followed by
  // an extra ESMTP parameter, and an empty one.
  for (const std::string& to : {std::string("erin@example.com>\r\nRCPT TO:<evil@example.com"),
                                std::string("erin@example.com> NOTIFY=NEVER"), std::string("")}) {
    MailEnvelope mail = Mail();
    mail.to = to;
    EXPECT_EQ(SendBySmtp(RelayAt(relay.Port()), mail).status, Status::kPermanentFailure) << to;
  }
  MailEnvelope mail = Mail();
  // A bare LF in the sender is refused as well, not only CR LF.
  mail.from = "a@b.test\nRSET";
  EXPECT_EQ(SendBySmtp(RelayAt(relay.Port()), mail).status, Status::kPermanentFailure);
  // The relay recorded no command from any of the four attempts.
  EXPECT_TRUE(relay.Commands().empty());
}

// A relay like a mail provider's, on loopback: aiosmtpd with STARTTLS on a self-signed certificate,
// required before AUTH and mail, one user with one password. Each mail lands in a file.
constexpr const char* kTlsRelayScript = R"py(
import pathlib, signal, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

certificate, key, user, password, folder = sys.argv[1:6]
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(certificate, key)

class Handler:
    count = 0
    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        pathlib.Path(folder, "mail%d.eml" % Handler.count).write_bytes(envelope.original_content)
        return "250 stored"

def check(server, session, envelope, mechanism, data):
    good = isinstance(data, LoginPassword) and data.login == user.encode() and data.password == password.encode()
    # Not handled: the relay answers a failure with its own 535.
    return AuthResult(success=good, handled=good)

probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
relay = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=context,
                   require_starttls=True, authenticator=check, auth_require_tls=True)
relay.start()
pathlib.Path(folder, "port").write_text(str(port))
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(1)
)py";

// Each test gets a folder named after the process id, holding a certificate, the relay script, a
// password file and a mails folder. The script writes both the port file and the mail files into
// that mails folder.
class TlsRelay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("quelda-tls-relay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "mails");
    ASSERT_TRUE(WriteSelfSignedCertificate(folder_ / "cert.pem", folder_ / "key.pem"));
    std::ofstream(folder_ / "relay.py") << kTlsRelayScript;
    // The file ends in a newline while the relay expects "relay-secret" alone.
    // AGoodLoginOverStartTlsDeliversTheMail expects success, so the client's reading of this file
    // must not keep the newline.
    std::ofstream(folder_ / "password") << "relay-secret\n";
    const std::vector<std::string> args = {"/usr/bin/python3",
                                           (folder_ / "relay.py").string(),
                                           (folder_ / "cert.pem").string(),
                                           (folder_ / "key.pem").string(),
                                           "cards",
                                           "relay-secret",
                                           (folder_ / "mails").string()};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so the interpreter is given by its full path. If spawning
    // fails, relay_ stays 0 and TearDown kills nothing.
    ASSERT_EQ(posix_spawn(&relay_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // Polls for the port file up to 100 times at 100 ms, about ten seconds. port_ stays 0 until
    // the file holds a number.
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream in(folder_ / "mails" / "port");
      in >> port_;
    }
    // GTEST_SKIP skips the test body, but TearDown still runs and stops any relay that was
    // spawned.
    if (port_ == 0) GTEST_SKIP() << "the local relay did not start (python3-aiosmtpd missing?)";
  }
  // The script answers SIGTERM by exiting, and waitpid reaps the child before the folder is
  // removed.
  void TearDown() override {
    if (relay_ > 0) {
      ::kill(relay_, SIGTERM);
      ::waitpid(relay_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }
  // The relay's own certificate is the trusted CA file, so STARTTLS verification can succeed. Five
  // seconds per step leaves room for the Python relay.
  SmtpSettings Settings(const std::string& user) const {
    SmtpSettings settings = RelayAt(port_, std::chrono::milliseconds(5000));
    settings.user = user;
    settings.passwordFile = folder_ / "password";
    settings.caFile = folder_ / "cert.pem";
    return settings;
  }
  std::vector<std::string> Mails() const {
    std::vector<std::string> mails;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "mails")) {
      // The port file shares this folder; only ".eml" files are mails.
      if (entry.path().extension() != ".eml") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return mails;
  }

  std::filesystem::path folder_;
  pid_t relay_ = 0;
  std::uint16_t port_ = 0;
};

// The relay requires STARTTLS before both the login and the mail, so delivery shows that the
// client upgraded, verified the certificate and logged in.
TEST_F(TlsRelay, AGoodLoginOverStartTlsDeliversTheMail) {
  const SmtpResult result = SendBySmtp(Settings("cards"), Mail());
  EXPECT_TRUE(result) << result.detail;
  const std::vector<std::string> mails = Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("Subject: Your password"), std::string::npos);
  EXPECT_NE(mails[0].find("Hello."), std::string::npos);
}

TEST_F(TlsRelay, ARefusedLoginIsAPermanentFailureAndSendsNothing) {
  // An unknown user is answered by the relay's own 535, which must count as permanent.
  const SmtpResult result = SendBySmtp(Settings("intruder"), Mail());
  EXPECT_EQ(result.status, Status::kPermanentFailure) << result.detail;
  EXPECT_TRUE(Mails().empty());
}

TEST_F(TlsRelay, ARelayWhoseCertificateIsNotTrustedGetsNoMail) {
  SmtpSettings settings = Settings("cards");
  settings.caFile.clear();  // the system's certificates know nothing of this one
  const SmtpResult result = SendBySmtp(settings, Mail());
  // Only "not sent" is required here, not a particular failure status.
  EXPECT_FALSE(result);
  EXPECT_TRUE(Mails().empty());
}

}  // namespace
}  // namespace quelda::server::testing
