// View counts in memory: what a batch holds, the limit on accounts and days held, counts given
// back after a failed write, counting from several threads at once, and the owner's answer.
#include "server/view_counter.h"

#include <gtest/gtest.h>

#include <thread>

namespace quelda::server::testing {
namespace {

// Builds ViewCounts in field order: card fetches, page visits, banner clicks.
ViewCounts Counts(std::int64_t card, std::int64_t page, std::int64_t clicks) {
  return {card, page, clicks};
}

TEST(ViewCounter, ABatchHoldsEachAccountAndDayOnceInOrderAndIsThenForgotten) {
  ViewCounter counter(100);
  counter.Count("BOB", ViewKind::kCardFetch, 20001);
  counter.Count("ANN", ViewKind::kCardFetch, 20001);
  counter.Count("ANN", ViewKind::kPageVisit, 20001);
  counter.Count("ANN", ViewKind::kCardFetch, 20001);
  counter.Count("ANN", ViewKind::kBannerClick, 20000);
  // Take returns one row per name and day, sorted by name and then day, so ANN's day 20000 comes
  // before its day 20001 and BOB comes last; ANN's two card fetches on 20001 merge into one row.
  const std::vector<DayViewCounts> batch = counter.Take();
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].name, "ANN");
  EXPECT_EQ(batch[0].day, 20000);
  EXPECT_EQ(batch[0].counts, Counts(0, 0, 1));
  EXPECT_EQ(batch[1].name, "ANN");
  EXPECT_EQ(batch[1].day, 20001);
  EXPECT_EQ(batch[1].counts, Counts(2, 1, 0));
  EXPECT_EQ(batch[2].name, "BOB");
  EXPECT_EQ(batch[2].counts, Counts(1, 0, 0));
  EXPECT_TRUE(counter.Take().empty());
}

TEST(ViewCounter, BeyondItsLimitNewAccountsGoUncountedUntilTheNextTake) {
  // The limit counts name-and-day keys: three fit, so DDD and AAA's day 2 are each dropped, while
  // AAA's day 1 adds to its held row and reaches two card fetches.
  ViewCounter counter(3);
  for (const char* name : {"AAA", "BBB", "CCC"}) counter.Count(name, ViewKind::kCardFetch, 1);
  counter.Count("DDD", ViewKind::kCardFetch, 1);
  counter.Count("AAA", ViewKind::kCardFetch, 2);  // a new day is a new key too
  counter.Count("AAA", ViewKind::kCardFetch, 1);  // a held key still counts
  EXPECT_EQ(counter.Dropped(), 2u);
  const std::vector<DayViewCounts> batch = counter.Take();
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].counts.cardFetches, 2);
  // The take made room again.
  counter.Count("DDD", ViewKind::kCardFetch, 1);
  ASSERT_EQ(counter.Take().size(), 1u);
}

TEST(ViewCounter, ARestoredBatchAddsToWhatWasCountedMeanwhile) {
  // With a limit of two, ANN and CAT fill both keys after the take; Restore adds the failed ANN
  // fetch to ANN's row (1 + 1 = 2), but BOB would need a third key.
  ViewCounter counter(2);
  counter.Count("ANN", ViewKind::kCardFetch, 5);
  counter.Count("BOB", ViewKind::kPageVisit, 5);
  const std::vector<DayViewCounts> failed = counter.Take();
  counter.Count("ANN", ViewKind::kCardFetch, 5);
  counter.Count("CAT", ViewKind::kCardFetch, 5);
  counter.Restore(failed);
  const std::vector<DayViewCounts> batch = counter.Take();
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0].name, "ANN");
  EXPECT_EQ(batch[0].counts, Counts(2, 0, 0));
  EXPECT_EQ(batch[1].name, "CAT");
  // BOB's visit found no room: dropped, and counted as such.
  EXPECT_EQ(counter.Dropped(), 1u);
}

TEST(ViewCounter, CountsFromSeveralThreadsAllArrive) {
  constexpr int kThreads = 4;
  constexpr int kEach = 20000;
  ViewCounter counter(1000);
  std::vector<DayViewCounts> taken;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Thread 3 counts card fetches again (3 % 3 == 0); all threads share seven names on day 9, far
    // under the limit of 1000, so nothing is dropped.
    threads.emplace_back([&counter, t] {
      for (int i = 0; i < kEach; ++i)
        counter.Count("ACCOUNT" + std::to_string(i % 7), static_cast<ViewKind>(t % 3), 9);
    });
  }
  // Takes while the threads count: nothing may be lost between two batches.
  for (int round = 0; round < 50; ++round) {
    for (DayViewCounts& row : counter.Take()) taken.push_back(std::move(row));
  }
  for (std::thread& thread : threads) thread.join();
  for (DayViewCounts& row : counter.Take()) taken.push_back(std::move(row));
  std::int64_t total = 0;
  for (const DayViewCounts& row : taken)
    total += row.counts.cardFetches + row.counts.pageVisits + row.counts.bannerClicks;
  // 4 × 20000 = 80000 counts, whichever batch each one landed in.
  EXPECT_EQ(total, std::int64_t{kThreads} * kEach);
  EXPECT_EQ(counter.Dropped(), 0u);
}

TEST(ViewCountDays, DaysAreWholeUtcDays) {
  // -1 gives 1969-12-31, so a second before the epoch falls on the day before instead of rounding
  // toward zero.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "1970-01-01"},          {86399, "1970-01-01"}, {86400, "1970-01-02"},
      {1704067200, "2024-01-01"}, {-1, "1969-12-31"},    {951782400, "2000-02-29"},
  };
  for (const auto& [seconds, date] : cases) EXPECT_EQ(DayDate(UtcDay(seconds)), date) << seconds;
}

TEST(ViewCountDays, TheAnswerHasEveryDayOldestFirstWithZerosWhereNothingWasCounted) {
  const std::int64_t first = UtcDay(1704067200);  // 2024-01-01
  const std::vector<DayViewCounts> stored = {
      {"ANN", first - 1, Counts(9, 9, 9)},  // before the first day asked for
      {"ANN", first, Counts(1, 2, 3)},
      {"ANN", first + 2, Counts(40, 0, 7)},
  };
  // Both day bounds are inclusive: first to first + 3 gives four lines, tab-separated in card,
  // page, click order; the row for first - 1 is left out, and first + 1 and first + 3 read as
  // zeros.
  EXPECT_EQ(ViewCountLines(stored, first, first + 3),
            "2024-01-01\t1\t2\t3\n"
            "2024-01-02\t0\t0\t0\n"
            "2024-01-03\t40\t0\t7\n"
            "2024-01-04\t0\t0\t0\n");
}

}  // namespace
}  // namespace quelda::server::testing
