// The store itself, on each database: the schema of older servers is migrated, each queued mail
// is handed over once when several connections deliver at once, and sign-in failures counted
// through one connection slow down requests seen through another.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include "server/postgres_cluster.h"
#include "server/server_fixture.h"
#include "server/shared_failure_store.h"
#include "server/sign_in_throttle.h"
#include "server/store_fixture.h"
#include "server/store_schema.h"

namespace quelda::server::testing {
namespace {

// Runs each TEST_P below once per StoreKind, on SQLite and on PostgreSQL, through the
// instantiation at the end of this block; every Open() is a further connection to the same store.
class Stores : public StoreFixture {};

TEST_P(Stores, EachQueuedMailIsHandedOverOnceWhileConnectionsDeliverAtOnce) {
  constexpr int kMails = 60;
  auto writer = Open();
  ASSERT_TRUE(writer);
  for (int i = 0; i < kMails; ++i)
    ASSERT_TRUE(writer->QueueMail("a@example.com", "subject", "mail " + std::to_string(i), 1));
  std::mutex mutex;
  std::multiset<std::string> delivered;
  // Shared by all three threads: fetch_add returns the count before the call, so only the first
  // six refusals (counts 0 to 5) return false, and later mails whose id is divisible by ten are
  // taken.
  std::atomic<int> refused{0};
  std::vector<std::thread> replicas;
  // Three threads, each on its own connection, take batches of seven for 200 rounds; a refused
  // mail stays queued and must come back in a later round.
  for (int r = 0; r < 3; ++r) {
    replicas.emplace_back([&] {
      auto store = Open();
      // A null store, for which Open already failed the test, skips the loop instead of being
      // dereferenced.
      for (int round = 0; round < 200 && store; ++round) {
        // One mail in ten is refused at first (the outbox could not be written): it stays.
        store->DeliverMails(7, [&](const QueuedMail& mail) {
          if (mail.id % 10 == 0 && refused.fetch_add(1) < 6) return false;
          std::lock_guard lock(mutex);
          delivered.insert(mail.body);
          return true;
        });
      }
    });
  }
  for (std::thread& replica : replicas) replica.join();
  // The multiset keeps repeats, so a size of 60 shows nothing was lost, and the set's size of 60
  // then shows no mail was handed over twice.
  EXPECT_EQ(delivered.size(), static_cast<std::size_t>(kMails));
  EXPECT_EQ(std::set<std::string>(delivered.begin(), delivered.end()).size(),
            static_cast<std::size_t>(kMails));
  // Nothing is left queued, so every refused mail was delivered later.
  EXPECT_EQ(writer->DeliverMails(100, [](const QueuedMail&) { return true; }), 0);
}

TEST_P(Stores, FailuresCountedThroughOneConnectionSlowDownAnother) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  SharedFailureStore firstFailures(*first);
  SharedFailureStore secondFailures(*second);
  // Recording and asking go through different connections; only the shared store links them.
  SignInThrottle recording(firstFailures, 2);
  const SignInThrottle asking(secondFailures, 2);
  const auto now = SignInThrottle::Clock::now();
  EXPECT_EQ(asking.DelayFor("127.0.0.9", "ANN", now).count(), 0);
  for (int i = 0; i < 4; ++i) recording.RecordFailure("127.0.0.9", "ANN", now);
  EXPECT_GT(asking.DelayFor("127.0.0.9", "ANN", now).count(), 0);
  // A quiet spell forgets them on every connection.
  EXPECT_EQ(asking.DelayFor("127.0.0.9", "ANN", now + std::chrono::hours(1)).count(), 0);
  // A success clears the failures for that address and name, and the other connection sees it at
  // once.
  recording.RecordSuccess("127.0.0.9", "ANN", now);
  EXPECT_EQ(asking.DelayFor("127.0.0.9", "ANN", now).count(), 0);
}

TEST_P(Stores, AResetTokenIsUsedOnceAndRemovesTheAccountsOtherLinks) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->CreateAccount("ANN", "old-hash", 100));
  ASSERT_TRUE(first->PutResetToken("token-1", "ANN", 1000));
  // PutResetToken gave 1000 as the expiry: using the token at exactly 1000 is already too late,
  // while at 500 it works once and returns the account's name.
  EXPECT_EQ(second->UseResetToken("token-1", 1000, "new-hash"), std::nullopt);  // expired
  EXPECT_EQ(second->UseResetToken("token-1", 500, "new-hash"), "ANN");
  EXPECT_EQ(first->UseResetToken("token-1", 500, "other-hash"), std::nullopt);
  // Only the successful use wrote a hash; the refused third attempt changed nothing.
  EXPECT_EQ(first->FindAccount("ANN")->passwordHash, "new-hash");
}

TEST_P(Stores, UploadsOfOneAccountThroughTwoConnectionsAtOnceKeepTheQuota) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  constexpr int kRounds = 25;
  int bothStored = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "RACE" + std::to_string(round);
    ASSERT_TRUE(first->CreateAccount(name, "hash", 100));
    // Each upload fits the quota alone; the two together do not.
    std::latch start(2);
    // The latch releases both uploads together, one on this thread and one through std::async on
    // the second connection, so they race on the same account.
    auto upload = [&](AccountStore& store, const char* kind) {
      start.arrive_and_wait();
      return store.PutFiles(name, {{kind, std::string(100, 'x')}}, 1, {}, 150);
    };
    auto later = std::async(std::launch::async, upload, std::ref(*second), "banner");
    const AccountStore::PutResult mine = upload(*first, "card");
    const AccountStore::PutResult theirs = later.get();
    if (mine == AccountStore::PutResult::kStored && theirs == AccountStore::PutResult::kStored)
      ++bothStored;
    EXPECT_LE(first->StoredBytes(name), 150);
  }
  // Across all 25 rounds neither connection may see both uploads stored, and the stored bytes
  // stayed at or under 150 in each.
  EXPECT_EQ(bothStored, 0);
}

TEST_P(Stores, OldPasswordMailRequestsArePurgedAndNewOnesKept) {
  auto store = Open();
  ASSERT_TRUE(store);
  // The requests at 100 and 200 are older than the cut-off 5000; the one at 5000 itself and the
  // one at 6000 remain, giving the count of 2.
  for (std::int64_t time : {100, 200, 5000, 6000})
    ASSERT_TRUE(store->RecordResetRequest("ANN", "10.0.0.1", time, false));
  ASSERT_TRUE(store->PurgeResetRequests(5000));
  EXPECT_EQ(store->CountResetRequestsFrom("10.0.0.1", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, Stores,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

// A file of the servers before schema versions: its tables and rows stay, the new tables come.
TEST(SqliteMigration, AnUnversionedFileIsMigratedAndANewerOneRefused) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quelda-migration-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "old.sqlite3";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Only the first migration builds the old file, plus one account row, as a server without schema
  // versions left it.
  const std::string old = std::string(store_schema::kSqliteMigrations[0]) +
                          "INSERT INTO accounts (name, password_hash, created) VALUES "
                          "('ANN', 'h', 5);";
  ASSERT_EQ(sqlite3_exec(db, old.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  std::string error;
  {
    // The store lives in this block so it is closed before sqlite3 opens the file again below.
    auto store = OpenAccountStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->FindAccount("ANN")->created, 5);
    EXPECT_TRUE(store->QueueMail("a@example.com", "s", "b", 1));  // a version 2 table
  }
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A version far above any known one must make the next open fail.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO schema_version VALUES (99)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(OpenAccountStore(file.string(), error));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quelda::server::testing
