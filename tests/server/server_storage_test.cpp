// What a free account can make the server keep: a storage quota per account, a daily number of
// new accounts per address, and card images in a byte-capped cache filled on demand.
#include <gtest/gtest.h>

#include "server/card_description.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

constexpr std::size_t kKiB = 1024;

// A valid card description of roughly `bytes` bytes: the card's texts padded with long notes.
std::string DescriptionOfAbout(std::size_t bytes) {
  return CardDescription([&](CardDocument& document) {
    const std::string note(1000, 'n');
    for (int i = 0; i * note.size() < bytes; ++i) document.SetInfo(2000 + i, note);
  });
}

class Quota : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override { config.limits.accountQuota = 300 * kKiB; }
};

TEST_P(Quota, AnAccountsFilesTogetherStayWithinItsQuota) {
  ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  const std::string large = DescriptionOfAbout(200 * kKiB);
  ASSERT_GT(large.size(), 190 * kKiB);
  EXPECT_EQ(Upload("gifinfo", "ann", "secret7", large).ProgramText(), "ANN");
  // A second large file would pass the quota: refused, and the first stays as it was.
  const std::string refused = Upload("bannerinfo", "ann", "secret7", large).ProgramText();
  EXPECT_EQ(refused.rfind("- refused", 0), 0u) << refused;
  EXPECT_NE(refused.find("storage"), std::string::npos);
  EXPECT_EQ(Get("/?vcard=ANN").status, 200);
  // Replacing a file counts it once.
  EXPECT_EQ(Upload("gifinfo", "ann", "secret7", DescriptionOfAbout(210 * kKiB)).ProgramText(),
            "ANN");
  EXPECT_EQ(Upload("bannerinfo", "ann", "secret7", CardDescription()).ProgramText(), "ANN");
  // Another account has a quota of its own.
  ASSERT_EQ(Register("bob", "secret7").ProgramText().substr(0, 3), "BOB");
  EXPECT_EQ(Upload("gifinfo", "bob", "secret7", large).ProgramText(), "BOB");
}

class Registrations : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override { config.limits.registrationsPerAddress = 2; }
};

TEST_P(Registrations, OneAddressMakesOnlySoManyAccountsADay) {
  EXPECT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  EXPECT_EQ(Register("ann", "secret7").ProgramText(), "1653");  // taken: not counted
  EXPECT_EQ(Register("bob", "secret7").ProgramText().substr(0, 3), "BOB");
  const std::string third = Register("carol", "secret7").ProgramText();
  EXPECT_EQ(third.rfind("- refused", 0), 0u) << third;
  // The count is kept in the store, not in the process.
  StopServer();
  StartServer();
  EXPECT_EQ(Register("dave", "secret7").ProgramText().rfind("- refused", 0), 0u);
  EXPECT_EQ(Get(AccountTarget("opaccnow", "carol", "secret7")).ProgramText(), "1653");
  EXPECT_EQ(Get(AccountTarget("opaccnow", "bob", "secret7")).ProgramText().substr(0, 3), "BOB");
}

class ImageMemory : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.imageCacheBytes = cacheBytes_;
    config.limits.registrationsPerAddress = 10;
  }
  std::size_t cacheBytes_ = 1024 * kKiB;
};

TEST_P(ImageMemory, ImagesAreLoadedWhenAskedForAndKeptWithinTheCap) {
  const std::vector<std::string> names = {"ann", "bob", "carol", "dave"};
  std::map<std::string, std::string> cards;
  for (const std::string& name : names) {
    ASSERT_EQ(Register(name, "secret7").status, 200);
    cards[name] = StampedCard(name, kTestHost, 600, 400);
    ASSERT_NE(Upload("gifimage", name, "secret7", cards[name]).ProgramText().rfind("- refused", 0),
              0u);
  }
  // Room for about two accounts' images.
  cacheBytes_ = 2 * cards["ann"].size() + 8 * kKiB;
  StopServer();
  StartServer();
  EXPECT_EQ(Stats().imageCacheBytes, 0u);  // nothing is read at start

  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      const HttpAnswer card = Get("/?bizcard=" + name);
      EXPECT_EQ(card.status, 200);
      EXPECT_EQ(card.body, cards[name]) << name;
      EXPECT_LE(Stats().imageCacheBytes, cacheBytes_);
    }
  }
  // A hot card is answered from memory: asking again loads nothing.
  const std::size_t loads = Stats().imageLoads;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Get("/?bizcard=DAVE").body, cards["dave"]);
  EXPECT_EQ(Stats().imageLoads, loads);
  // Names without images are answered with the placeholder and remembered as well.
  EXPECT_EQ(Get("/?bizcard=NOBODY").status, 200);
  EXPECT_EQ(Get("/?bizcard=NOBODY").status, 200);
  EXPECT_EQ(Stats().imageLoads, loads + 1);
}

TEST_P(ImageMemory, AFreshUploadWinsOverTheCachedImage) {
  ASSERT_EQ(Register("ann", "secret7").status, 200);
  const std::string card = StampedCard("ann");
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", card).ProgramText(), "ANN");
  StopServer();
  StartServer();
  EXPECT_EQ(Get("/?bizcard=ANN").body, card);
  const std::string wider = StampedCard("ann", kTestHost, 400, 192);
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", wider).ProgramText(), "ANN");
  EXPECT_EQ(Get("/?bizcard=ANN").body, wider);
}

QUELDA_ON_EACH_STORE(Quota);
QUELDA_ON_EACH_STORE(Registrations);
QUELDA_ON_EACH_STORE(ImageMemory);

}  // namespace
}  // namespace quelda::server::testing
