// PostgresReplicas on one PostgreSQL database: an upload through one is served by the other at once
// with the same validators, a reset link works once whichever replica is asked, and a replica that
// loses the database keeps serving the images it holds, answers database work with "unavailable"
// and comes back by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/postgres_cluster.h"
#include "server/server_fixture.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

class PostgresReplicas : public ServerFixture {
 protected:
  StoreKind Store() const override { return StoreKind::kPostgres; }
  void SetUp() override {
    ServerFixture::SetUp();
    if (IsSkipped()) return;
    other_ = StartReplica(otherThread_);
    ASSERT_TRUE(other_);
    otherPort_ = other_->Port();
    ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  }
  void TearDown() override {
    if (other_) {
      other_->Stop();
      otherThread_.join();
      other_.reset();
    }
    ServerFixture::TearDown();
  }

  std::unique_ptr<HttpServer> other_;
  std::thread otherThread_;
  std::uint16_t otherPort_ = 0;
};

TEST_F(PostgresReplicas, AnUploadThroughOneIsServedByTheOtherWithTheSameValidators) {
  const std::string first = StampedCard("ann");
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", first).ProgramText(), "ANN");
  // The other replica loads the card and keeps it in memory.
  ASSERT_EQ(GetAt(otherPort_, "/?bizcard=ANN").body, first);
  const std::string second = StampedCard("ann", kTestHost, 300, 160);
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", second).ProgramText(), "ANN");
  EXPECT_TRUE(Eventually([&] { return GetAt(otherPort_, "/?bizcard=ANN").body == second; }));

  const HttpAnswer here = Get("/?bizcard=ANN");
  const HttpAnswer there = GetAt(otherPort_, "/?bizcard=ANN");
  EXPECT_EQ(here.Header("etag"), there.Header("etag"));
  EXPECT_EQ(here.Header("last-modified"), there.Header("last-modified"));
  EXPECT_EQ(GetAt(otherPort_, "/?bizcard=ANN", {{"If-None-Match", here.Header("etag")}}).status,
            304);
  // Rendered pages follow as well: the icon is the one made for the new card.
  EXPECT_EQ(GetAt(otherPort_, "/?icon=ANN").body, Get("/?icon=ANN").body);
  EXPECT_EQ(Stats().imageLoads, 0u);

  // The uploading replica keeps the images it made: the news of its own upload does not send it
  // back to the database. Its own news is known to have arrived once a later news from the other
  // replica has (PostgreSQL delivers them in the order they were committed), and that one shows:
  // the replica drops the card it holds of bob and serves the other replica's.
  ASSERT_EQ(Register("bob", "secret8").ProgramText().substr(0, 3), "BOB");
  ASSERT_EQ(Upload("gifimage", "bob", "secret8", StampedCard("bob")).ProgramText(), "BOB");
  const std::string bobsOther = StampedCard("bob", kTestHost, 300, 160);
  ASSERT_EQ(
      PostAt(otherPort_, AccountTarget("gifimage", "bob", "secret8"), bobsOther).ProgramText(),
      "BOB");
  ASSERT_TRUE(Eventually([&] { return Get("/?bizcard=BOB").body == bobsOther; }));
  const std::size_t loads = Stats().imageLoads;
  EXPECT_EQ(Get("/?bizcard=ANN").body, second);
  EXPECT_EQ(Stats().imageLoads, loads);
}

TEST_F(PostgresReplicas, AResetLinkWorksOnceWhicheverReplicaIsAsked) {
  ASSERT_EQ(Upload("passhelp", "ann", "secret7", EncodeCredential("ann@example.com", "secret7"))
                .ProgramText(),
            "ANN");
  ASSERT_EQ(Get("/?passsend=ANN").status, 200);
  std::string link;
  ASSERT_TRUE(Eventually([&] {
    if (!std::filesystem::exists(dataFolder_ / "outbox")) return false;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_ / "outbox")) {
      std::ifstream in(entry.path());
      const std::string mail((std::istreambuf_iterator<char>(in)), {});
      if (const auto at = mail.find("?reset="); at != std::string::npos)
        link = mail.substr(at, mail.find_first_of("\r\n", at) - at);
    }
    return !link.empty();
  }));
  const std::string form = "password=newpass1&confirm=newpass1";
  EXPECT_EQ(PostAt(otherPort_, "/" + link, form).status, 200);
  EXPECT_EQ(Post("/" + link, form).status, 404);
  EXPECT_EQ(PostAt(otherPort_, "/" + link, form).status, 404);
  EXPECT_EQ(Get(AccountTarget("opaccnow", "ann", "newpass1")).ProgramText().substr(0, 3), "ANN");
}

TEST_F(PostgresReplicas, WithoutTheDatabaseHeldImagesAreServedAndDatabaseWorkIsUnavailable) {
  const std::string card = StampedCard("ann");
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", card).ProgramText(), "ANN");
  ASSERT_EQ(Get("/?bizcard=ANN").body, card);
  ASSERT_EQ(Get("/healthz").status, 200);

  PostgresCluster& cluster = PostgresCluster::Instance();
  ASSERT_TRUE(cluster.Stop());
  EXPECT_EQ(Get("/?bizcard=ANN").body, card);
  // Never a success and never the refusal code, which the program would take for a wrong
  // password.
  const struct {
    const char* what;
    HttpAnswer answer;
  } cases[] = {
      {"health", Get("/healthz")},
      {"sign-in", Get(AccountTarget("opaccnow", "ann", "secret7"))},
      {"upload", Upload("gifimage", "ann", "secret7", StampedCard("ann", kTestHost, 300, 160))},
      {"page", Get("/?vcard=ANN")},
      {"image not held", Get("/?bizcard=BOB")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer.status, 503) << c.what;
    EXPECT_FALSE(c.answer.Header("retry-after").empty()) << c.what;
  }

  ASSERT_TRUE(cluster.Start());
  EXPECT_TRUE(Eventually([&] { return Get("/healthz").status == 200; }));
  const std::string wider = StampedCard("ann", kTestHost, 400, 192);
  EXPECT_TRUE(Eventually(
      [&] { return Upload("gifimage", "ann", "secret7", wider).ProgramText() == "ANN"; }));
  EXPECT_TRUE(Eventually([&] { return GetAt(otherPort_, "/?bizcard=ANN").body == wider; }));
}

}  // namespace
}  // namespace quelda::server::testing
