// Guessing and flooding through the account requests: the sign-in throttle, the limit of checks
// in flight per address, password mails and their links, and sign-ins that take the same work
// whether or not the name exists.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "server/account_store.h"
#include "server/memory_failure_store.h"
#include "server/pg_connection.h"
#include "server/server_fixture.h"
#include "server/sign_in_throttle.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = SignInThrottle::Clock;

long long DelayMs(const SignInThrottle& throttle, const std::string& address,
                  const std::string& account, Clock::time_point now) {
  return throttle.DelayFor(address, account, now).count();
}

TEST(SignInThrottle, FailuresOfAnAddressAndAccountDoubleTheWait) {
  MemoryFailureStore store(1000);
  SignInThrottle throttle(store, 3);
  const auto start = Clock::now();
  std::vector<long long> delays;
  for (int i = 0; i < 8; ++i) {
    throttle.RecordFailure("10.0.0.1", "ANN", start);
    delays.push_back(DelayMs(throttle, "10.0.0.1", "ANN", start));
  }
  EXPECT_EQ(delays, (std::vector<long long>{0, 0, 0, 250, 500, 1000, 2000, 4000}));
  for (int i = 0; i < 10; ++i) throttle.RecordFailure("10.0.0.1", "ANN", start);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.1", "ANN", start), 8000);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.2", "BOB", start), 0);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.1", "ANN", start + 16min), 0);
}

TEST(SignInThrottle, ASuccessClearsOnlyItsOwnAccount) {
  MemoryFailureStore store(1000);
  SignInThrottle throttle(store, 3);
  const auto now = Clock::now();
  for (int i = 0; i < 6; ++i) throttle.RecordFailure("10.0.0.9", "VICTIM", now);
  const long long before = DelayMs(throttle, "10.0.0.9", "VICTIM", now);
  ASSERT_GT(before, 0);
  // The attacker signs in to their own account from the same address.
  throttle.RecordSuccess("10.0.0.9", "ATTACKER", now);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.9", "VICTIM", now), before);
  // The owner, elsewhere, signs in: the owner is not slowed down, the attacker still is.
  throttle.RecordSuccess("10.0.0.1", "VICTIM", now);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.1", "VICTIM", now), 0);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.9", "VICTIM", now), before);
}

TEST(SignInThrottle, GuessesSpreadOverAddressesOrAccountsAreCounted) {
  MemoryFailureStore store(10000);
  SignInThrottle throttle(store, 3);
  const auto now = Clock::now();
  throttle.RecordSuccess("10.0.0.1", "VICTIM", now);
  // One guess each from many addresses at one account.
  for (int i = 0; i < 40; ++i) throttle.RecordFailure("10.1.0." + std::to_string(i), "VICTIM", now);
  EXPECT_GT(DelayMs(throttle, "10.2.0.1", "VICTIM", now), 0);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.1", "VICTIM", now), 0);  // its owner
  // One guess each at many accounts from one address.
  for (int i = 0; i < 40; ++i) throttle.RecordFailure("10.3.0.1", "USER" + std::to_string(i), now);
  EXPECT_GT(DelayMs(throttle, "10.3.0.1", "SOMEONE", now), 0);
  EXPECT_EQ(DelayMs(throttle, "10.3.0.2", "SOMEONE", now), 0);
}

TEST(SignInThrottle, AFloodOfNewEntriesForgetsTheOldestInsteadOfEverything) {
  MemoryFailureStore store(300);
  SignInThrottle throttle(store, 3);
  const auto now = Clock::now();
  // Ten thousand failures from ten thousand addresses, while one address keeps guessing.
  for (int i = 0; i < 10000; ++i) {
    throttle.RecordFailure("10.9." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                           "USER" + std::to_string(i), now);
    if (i % 20 == 0) throttle.RecordFailure("10.0.0.1", "VICTIM", now);
  }
  EXPECT_LE(store.Size(), 300u);
  EXPECT_EQ(DelayMs(throttle, "10.0.0.1", "VICTIM", now), 8000);
}

class ChecksInFlight : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.freeFailedSignIns = 0;
    config.limits.credentialChecksPerAddress = 2;
  }
};

// How many of the guesses were checked (answered with the refusal) and how many turned away busy.
std::pair<int, int> CheckedAndBusy(std::vector<std::unique_ptr<RawConnection>>& guesses) {
  int checked = 0, busy = 0;
  for (auto& guess : guesses) {
    const std::string answer = guess->ReadAnswer(15);
    if (answer.find("<body>1653</body>") != std::string::npos) ++checked;
    if (StatusOf(answer) == 503) ++busy;
  }
  return {checked, busy};
}

TEST_P(ChecksInFlight, ParallelGuessesFromOneAddressAreTurnedAway) {
  ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  // Two failures: every further guess waits half a second before it is looked at.
  ASSERT_EQ(Get(AccountTarget("opaccnow", "ann", "guess01")).ProgramText(), "1653");
  ASSERT_EQ(Get(AccountTarget("opaccnow", "ann", "guess02")).ProgramText(), "1653");
  // Each at another name, so that only the limit per address applies (a slowed account has one
  // check in flight at most, see SlowedAccount).
  std::vector<std::unique_ptr<RawConnection>> guesses;
  for (int i = 0; i < 8; ++i) {
    guesses.push_back(std::make_unique<RawConnection>(port_));
    guesses.back()->Send(
        "GET " +
        AccountTarget("opaccnow", "ann" + std::to_string(i), "guess1" + std::to_string(i)) +
        " HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  const auto [checked, busy] = CheckedAndBusy(guesses);
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(busy, 6);
}

class SlowedAccount : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.freeFailedSignIns = 3;
    config.limits.credentialChecksPerAddress = 16;
  }
};

TEST_F(SlowedAccount, ParallelGuessesAtASlowedAccountAreTurnedAwayBeforeHashing) {
  ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(Get(AccountTarget("opaccnow", "ann", "guess0" + std::to_string(i))).ProgramText(),
              "1653");
  const std::uint64_t hashesBefore = Stats().slowHashes;
  std::vector<std::unique_ptr<RawConnection>> guesses;
  for (int i = 0; i < 6; ++i) {
    guesses.push_back(std::make_unique<RawConnection>(port_));
    guesses.back()->Send("GET " + AccountTarget("opaccnow", "ann", "guess1" + std::to_string(i)) +
                         " HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  const auto [checked, busy] = CheckedAndBusy(guesses);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(busy, 5);
  EXPECT_EQ(Stats().slowHashes - hashesBefore, 1u);
  // Once the check in flight is answered, the next one is looked at again.
  EXPECT_EQ(Get(AccountTarget("opaccnow", "ann", "guess20")).ProgramText(), "1653");
}

class PasswordMail : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.resetMailsPerAccount = 2;
    config.limits.resetRequestsPerAddress = 8;
  }
  void SetUp() override {
    ServerFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Register("erin", "secret7").ProgramText().substr(0, 4), "ERIN");
    ASSERT_EQ(Upload("passhelp", "erin", "secret7", EncodeCredential("erin@example.com", "secret7"))
                  .ProgramText(),
              "ERIN");
  }
  // Mails are made on the mail thread after the answer: waited for.
  std::vector<std::string> Links() {
    EXPECT_TRUE(Eventually([&] { return Stats().mailJobs == 0; }));
    std::vector<std::string> links;
    if (!std::filesystem::exists(dataFolder_ / "outbox")) return links;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_ / "outbox"))
      files.push_back(entry.path());
    // Oldest first (names start with the second they were written in, then a random part).
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
      return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    for (const auto& file : files) {
      std::ifstream in(file);
      const std::string mail((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      std::smatch link;
      if (std::regex_search(mail, link, std::regex("\\?reset=([0-9a-f]+)")))
        links.push_back("/" + link.str(0));
    }
    return links;
  }
};

TEST_P(PasswordMail, MailsPerAccountAreLimitedAndANewLinkReplacesTheOld) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Post("/?passsend=erin", "").ProgramText(), "ERIN");
  const std::vector<std::string> links = Links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(Get(links[0]).status, 404);
  EXPECT_EQ(Get(links[1]).status, 200);
}

TEST_P(PasswordMail, RequestsPerAddressAreLimitedWhateverTheNames) {
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Post("/?passsend=nobody" + std::to_string(i), "").status, 200);
  EXPECT_EQ(Post("/?passsend=erin", "").ProgramText(), "ERIN");  // same answer, no mail
  EXPECT_TRUE(Links().empty());
}

TEST_P(PasswordMail, RequestsBeyondTheAddressesShareLeaveNoRecord) {
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(Post("/?passsend=nobody" + std::to_string(i), "").status, 200);
  Links();  // after the requests' work
  std::string error;
  const auto store = OpenAccountStore(DatabaseLocation(BaseConfig(dataFolder_)), error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->CountResetRequestsFrom("127.0.0.1", 0), 8);
}

TEST_P(PasswordMail, APasswordMailStuckInTheDatabaseHoldsUpNoOtherAnswer) {
  if (Store() != StoreKind::kPostgres) GTEST_SKIP() << "needs a lock on one table";
  // The records of password mails cannot be written for now: the mail for an existing name waits.
  std::string error;
  const auto blocker = PgConnection::Open(database_, error);
  ASSERT_TRUE(blocker) << error;
  ASSERT_TRUE(blocker->Execute("BEGIN"));
  ASSERT_TRUE(blocker->Execute("LOCK TABLE reset_requests IN EXCLUSIVE MODE"));
  EXPECT_EQ(Post("/?passsend=erin", "").ProgramText(), "ERIN");
  // Other requests of the credential thread are answered meanwhile.
  RawConnection signIn(port_);
  signIn.Send("GET " + AccountTarget("opaccnow", "erin", "secret7") +
              " HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusOf(signIn.ReadAnswer(2)), 200);
  ASSERT_TRUE(blocker->Execute("COMMIT"));
  EXPECT_EQ(Links().size(), 1u);
}

TEST_P(PasswordMail, TheAnswerEscapesTheNameAndPagesSendFormsNowhere) {
  const HttpAnswer answer =
      Get("/?passsend=%3Cmeta%20http-equiv=refresh%20content=%220;url=//example.org%22%3E");
  EXPECT_EQ(answer.body.find("<META"), std::string::npos);
  EXPECT_NE(answer.ProgramText().find("&lt;META"), std::string::npos);
  for (const std::string page :
       {"/?page=1409", "/?info=ERIN", "/?templateinfo=ERIN", "/?reset=00"}) {
    EXPECT_NE(Get(page).Header("content-security-policy").find("form-action 'none'"),
              std::string::npos)
        << page;
  }
  // The reset form posts back to its own page.
  ASSERT_EQ(Post("/?passsend=erin", "").status, 200);
  const std::vector<std::string> links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_NE(Get(links[0]).Header("content-security-policy").find("form-action 'self'"),
            std::string::npos);
}

TEST_P(PasswordMail, TheResetFormIsNeverStoredByACache) {
  ASSERT_EQ(Post("/?passsend=erin", "").status, 200);
  const std::vector<std::string> links = Links();
  ASSERT_EQ(links.size(), 1u);
  const HttpAnswer form = Get(links[0]);
  ASSERT_EQ(form.status, 200);
  EXPECT_EQ(form.Header("cache-control"), "no-store");
}

TEST_P(PasswordMail, AFailedSignInCostsOneSlowHashWhetherOrNotTheNameExists) {
  const std::uint64_t start = Stats().slowHashes;
  EXPECT_EQ(Get(AccountTarget("opaccnow", "erin", "wrong77")).ProgramText(), "1653");
  const std::uint64_t known = Stats().slowHashes - start;
  EXPECT_EQ(Get(AccountTarget("opaccnow", "nobody", "wrong77")).ProgramText(), "1653");
  const std::uint64_t unknown = Stats().slowHashes - start - known;
  EXPECT_EQ(known, 1u);
  EXPECT_EQ(unknown, 1u);
}

QUELDA_ON_EACH_STORE(ChecksInFlight);
QUELDA_ON_EACH_STORE(PasswordMail);

}  // namespace
}  // namespace quelda::server::testing
