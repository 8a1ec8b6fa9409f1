// View counts in the store, on each database: batches of several connections (replicas) add up,
// names without an account leave nothing behind, old days are purged; and a batch the store
// refuses stays in memory for the next write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "server/postgres_cluster.h"
#include "server/server_fixture.h"
#include "server/store_fixture.h"
#include "server/store_schema.h"
#include "server/view_count_writer.h"

namespace quelda::server::testing {
namespace {

class ViewCountStores : public StoreFixture {};

TEST_P(ViewCountStores, BatchesOfSeveralConnectionsAddUpAndOnlyForAccounts) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->CreateAccount("ANN", "hash", 1));
  ASSERT_TRUE(first->CreateAccount("BOB", "hash", 1));
  // Two replicas write at once, many times: every batch must arrive, none may be lost to the
  // other's transaction.
  constexpr int kRounds = 40;
  auto writeBatches = [&](AccountStore& store, std::int64_t clicks) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_TRUE(store.AddViewCounts(
          {{"ANN", 100, {2, 1, clicks}}, {"BOB", 101, {1, 0, 0}}, {"NOBODY", 100, {5, 5, 5}}}));
    }
  };
  std::thread other([&] { writeBatches(*second, 0); });
  writeBatches(*first, 1);
  other.join();

  const std::vector<DayViewCounts> ann = first->GetViewCounts("ANN", 0);
  ASSERT_EQ(ann.size(), 1u);
  EXPECT_EQ(ann[0].day, 100);
  EXPECT_EQ(ann[0].counts, (ViewCounts{4 * kRounds, 2 * kRounds, kRounds}));
  EXPECT_EQ(first->GetViewCounts("BOB", 0).size(), 1u);
  EXPECT_TRUE(first->GetViewCounts("NOBODY", 0).empty());
}

TEST_P(ViewCountStores, CountsAreReadFromADayOnOldestFirstAndOldDaysPurged) {
  auto store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->CreateAccount("ANN", "hash", 1));
  ASSERT_TRUE(store->AddViewCounts({{"ANN", 12, {3, 0, 0}}}));
  ASSERT_TRUE(store->AddViewCounts({{"ANN", 10, {1, 0, 0}}, {"ANN", 11, {2, 0, 0}}}));
  std::vector<DayViewCounts> days = store->GetViewCounts("ANN", 11);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].day, 11);
  EXPECT_EQ(days[1].day, 12);
  ASSERT_TRUE(store->PurgeViewCounts(12));
  days = store->GetViewCounts("ANN", 0);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].counts.cardFetches, 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, ViewCountStores,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

// The table is taken away under the writer (as a database that is away would fail the write):
// the batch goes back to the counter and is written by a later writer.
TEST(ViewCountWriter, ABatchTheStoreRefusesIsKeptForTheNextWrite) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("quelda-view-writer-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string location = (folder / "store.sqlite3").string();
  std::string error;
  auto reader = OpenAccountStore(location, error);
  ASSERT_TRUE(reader) << error;
  ASSERT_TRUE(reader->CreateAccount("ANN", "hash", 1));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(location.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE view_counts", nullptr, nullptr, nullptr), SQLITE_OK);

  ViewCounter counter(100);
  counter.Count("ANN", ViewKind::kCardFetch, 7);
  counter.Count("ANN", ViewKind::kBannerClick, 7);
  ViewCountWriter(counter, OpenAccountStore(location, error)).Finish();

  ASSERT_EQ(sqlite3_exec(db, store_schema::kSqliteMigrations[3], nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  counter.Count("ANN", ViewKind::kCardFetch, 7);
  ViewCountWriter(counter, OpenAccountStore(location, error)).Finish();
  const std::vector<DayViewCounts> days = reader->GetViewCounts("ANN", 0);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].counts, (ViewCounts{2, 0, 1}));
  EXPECT_TRUE(counter.Take().empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quelda::server::testing
