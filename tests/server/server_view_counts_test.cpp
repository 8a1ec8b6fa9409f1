// How often a card is seen: card fetches, personal page visits and banner clicks counted per
// account and day, read back by the account's owner through a credentialed request; written on
// an orderly stop, not counted when switched off, added up across replicas.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <thread>

#include "server/server_fixture.h"
#include "server/server_limits.h"
#include "server/view_counter.h"

namespace quelda::server::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string Today() { return DayDate(UtcDay(std::time(nullptr))); }

// ANN with a card deployed.
class ViewCountFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
    ASSERT_EQ(Upload("gifimage", "ann", "secret7", StampedCard("ann")).ProgramText(), "ANN");
  }
  void ConfigureServer(ServerConfig& config) override {
    config.countViews = countViews_;
    if (slowWrites_) config.limits.viewFlushInterval = std::chrono::hours(1);
  }
  std::string StatsText(std::uint16_t port = 0) {
    const std::string target = AccountTarget("stats", "ann", "secret7");
    return (port ? GetAt(port, target) : Get(target)).ProgramText();
  }
  // Today's line of the owner's answer once it reads `expected`, or the last one read, waiting
  // at most the ten seconds within which counts must show.
  std::string TodayOnceItReads(const std::string& expected, std::uint16_t port = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string today;
    do {
      const std::vector<std::string> lines = Lines(StatsText(port));
      today = lines.empty() ? "" : lines.back();
      if (today == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return today;
  }

  bool countViews_ = true;
  bool slowWrites_ = false;
};

class ViewCounts : public OnEachStore<ViewCountFixture> {};

TEST_P(ViewCounts, FetchesVisitsAndClicksAreReadBackForTodayWithinTenSeconds) {
  constexpr int kFetches = 7, kVisits = 4, kClicks = 3;
  for (int i = 0; i < kFetches - 2; ++i) ASSERT_EQ(Get("/?bizcard=ANN").status, 200);
  ASSERT_EQ(Get("/?bizcard=ann").status, 200);  // the name as a signature may spell it
  ASSERT_EQ(Get("/?icon=ANN").status, 200);     // the small picture a signature may show instead
  for (int i = 0; i < kVisits; ++i) ASSERT_EQ(Get("/?info=ANN").status, 200);
  for (int i = 0; i < kClicks; ++i) ASSERT_EQ(Get("/?click=ANN").status, 302);
  // Not views: the owner's test page, a link checker's HEAD, a revalidation of nothing, other
  // names, the personal page of a name without a card.
  ASSERT_EQ(Get("/?bizcard=ANN&refresh=123").status, 200);
  ASSERT_EQ(SendRaw("HEAD /?bizcard=ANN HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", false)
                .substr(0, 12),
            "HTTP/1.1 200");
  ASSERT_EQ(Get("/?bizcard=NOBODY").status, 200);
  ASSERT_EQ(Get("/?info=NOBODY").status, 404);
  ASSERT_EQ(Get("/?banner=ANN").status, 200);

  EXPECT_EQ(TodayOnceItReads(Today() + "\t7\t4\t3"), Today() + "\t7\t4\t3");
  const std::vector<std::string> lines = Lines(StatsText());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kViewCountDays));
  const std::int64_t today = UtcDay(std::time(nullptr));
  EXPECT_EQ(lines.front(), DayDate(today - (kViewCountDays - 1)) + "\t0\t0\t0");
  EXPECT_EQ(lines[kViewCountDays - 2], DayDate(today - 1) + "\t0\t0\t0");
}

TEST_P(ViewCounts, OnlyTheOwnerReadsTheCounts) {
  for (const std::string& target :
       {AccountTarget("stats", "ann", "wrong77"), AccountTarget("stats", "nobody", "secret7"),
        std::string("/?stats=ANN")}) {
    EXPECT_EQ(Get(target).ProgramText(), "1653") << target;
  }
}

// Writes an hour apart: only the stop writes.
class ViewCountsOnStop : public ViewCounts {
 protected:
  void SetUp() override {
    slowWrites_ = true;
    ViewCounts::SetUp();
  }
};

// Counts not yet written are written when the server stops in order.
TEST_P(ViewCountsOnStop, CountsNotYetWrittenAreWrittenOnAnOrderlyStop) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Get("/?bizcard=ANN").status, 200);
  ASSERT_EQ(Get("/?info=ANN").status, 200);
  EXPECT_EQ(Lines(StatsText()).back(), Today() + "\t0\t0\t0");  // not written yet
  StopServer();
  StartServer();
  EXPECT_EQ(Lines(StatsText()).back(), Today() + "\t3\t1\t0");
}

TEST_P(ViewCountsOnStop, ASwitchedOffServerCountsNothing) {
  StopServer();
  countViews_ = false;
  StartServer();
  ASSERT_EQ(Get("/?bizcard=ANN").status, 200);
  ASSERT_EQ(Get("/?info=ANN").status, 200);
  ASSERT_EQ(Get("/?click=ANN").status, 302);
  StopServer();
  StartServer();
  EXPECT_EQ(Lines(StatsText()).back(), Today() + "\t0\t0\t0");
}

QUELDA_ON_EACH_STORE(ViewCounts);
QUELDA_ON_EACH_STORE(ViewCountsOnStop);

// Replicas on one database each count what they answer; the owner reads the sum from any of them.
class PostgresViewCounts : public ViewCountFixture {
 protected:
  StoreKind Store() const override { return StoreKind::kPostgres; }
};

TEST_F(PostgresViewCounts, TheCountsOfReplicasAddUp) {
  std::thread runner;
  std::unique_ptr<HttpServer> other = StartReplica(runner);
  ASSERT_TRUE(other);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Get("/?bizcard=ANN").status, 200);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(GetAt(other->Port(), "/?bizcard=ANN").status, 200);
  ASSERT_EQ(GetAt(other->Port(), "/?click=ANN").status, 302);
  EXPECT_EQ(TodayOnceItReads(Today() + "\t11\t0\t1", other->Port()), Today() + "\t11\t0\t1");
  other->Stop();
  runner.join();
}

}  // namespace
}  // namespace quelda::server::testing
