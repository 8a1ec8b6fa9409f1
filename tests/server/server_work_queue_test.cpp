// Credential work waits in a bounded queue with a clear "busy" answer when it is full, pages are
// read beside it, and rendered personal pages are kept until their account changes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "server/card_description.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

class WorkQueues : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.credentialJobs = 2;
    config.limits.credentialChecksPerAddress = 10;
  }
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
    ASSERT_EQ(Upload("gifimage", "ann", "secret7", StampedCard("ann")).ProgramText(), "ANN");
    ASSERT_EQ(Upload("gifinfo", "ann", "secret7", CardDescription()).ProgramText(), "ANN");
  }
};

// Holds the database's write lock, as another writer would: credential work that writes waits
// for it, reads go on.
class WriteLock {
 public:
  explicit WriteLock(const std::filesystem::path& database) {
    sqlite3_open(database.c_str(), &db_);
    locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() {
    Release();
    sqlite3_close(db_);
  }
  bool Locked() const { return locked_; }
  void Release() {
    if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    locked_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

TEST_F(WorkQueues, AFullCredentialQueueAnswersBusyWhilePagesGoOn) {
  // The set-up's last upload may still be finishing after its answer.
  ASSERT_TRUE(Eventually([&] { return Stats().credentialJobs == 0; }));
  WriteLock lock(dataFolder_ / "quelda-server.sqlite3");
  ASSERT_TRUE(lock.Locked());
  std::vector<std::unique_ptr<RawConnection>> registrations;
  for (const std::string name : {"bob", "carol", "dave"}) {
    registrations.push_back(std::make_unique<RawConnection>(port_));
    registrations.back()->Send("GET " + AccountTarget("register", name, "secret7") +
                               " HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  // One registration waits for the lock, one waits behind it, the third finds the queue full.
  // Pages and images do not wait for credential work.
  EXPECT_EQ(Get("/?info=ANN").status, 200);
  EXPECT_EQ(Get("/?page=1409").status, 200);
  EXPECT_EQ(Get("/?bizcard=ANN").status, 200);
  lock.Release();
  int busy = 0, stored = 0;
  for (auto& registration : registrations) {
    const std::string answer = registration->ReadAnswer(10);
    if (StatusOf(answer) == 503 && answer.find("\r\nRetry-After: ") != std::string::npos) ++busy;
    if (StatusOf(answer) == 200 && answer.find("- refused") == std::string::npos) ++stored;
  }
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(stored, 2);
}

TEST_F(WorkQueues, PersonalPagesAreRenderedOnceUntilTheAccountChanges) {
  const std::uint64_t before = Stats().infoPagesRendered;
  const HttpAnswer first = Get("/?info=ANN");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(Get("/?info=ANN").body, first.body);
  EXPECT_EQ(Get("/?info=ann").body, first.body);
  EXPECT_EQ(Stats().infoPagesRendered, before + 1);

  const std::string changed = CardDescription([](CardDocument& document) {
    document.SetInfo(76, "www.changed.example");
    PlaceLine(document, 76, "www.changed.example", 200, 156, 2);
  });
  ASSERT_EQ(Upload("gifinfo", "ann", "secret7", changed).ProgramText(), "ANN");
  const HttpAnswer after = Get("/?info=ANN");
  EXPECT_NE(after.body.find("changed.example"), std::string::npos);
  EXPECT_EQ(Stats().infoPagesRendered, before + 2);
}

}  // namespace
}  // namespace quelda::server::testing
