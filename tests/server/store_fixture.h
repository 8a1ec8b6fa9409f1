#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/account_store.h"
#include "server/postgres_cluster.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {

// An account store without a server in front, once on SQLite in a folder of the test's own and
// once on a fresh PostgreSQL database (skipped, or failed on CI, without a cluster). Open() may
// be called several times: each call is another connection to the same store.
class StoreFixture : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    const std::string suite =
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    folder_ = std::filesystem::temp_directory_path() /
              ("quelda-store-test-" + std::to_string(::getpid()) + "-" +
               suite.substr(suite.rfind('/') + 1));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    location_ = (folder_ / "store.sqlite3").string();
    if (GetParam() == StoreKind::kPostgres) {
      PostgresCluster& cluster = PostgresCluster::Instance();
      if (!cluster.Running()) return cluster.SkipOrFailWithoutCluster();
      location_ = cluster.NewDatabase();
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::unique_ptr<AccountStore> Open() {
    std::string error;
    auto store = OpenAccountStore(location_, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  std::filesystem::path folder_;
  std::string location_;
};

}  // namespace quelda::server::testing
