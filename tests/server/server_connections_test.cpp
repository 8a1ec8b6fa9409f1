// Connections are limited in all and per address: idle sockets cannot lock mail readers out, a
// crowded server closes idle keep-alive connections soon, and card fetches keep being answered.
#include <gtest/gtest.h>

#include <memory>

#include "server/connection_limiter.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

struct FakeConnection : ConnectionLimiter::Connection {
  bool closed = false;
  void CloseToMakeRoom() override { closed = true; }
};

TEST(ConnectionLimiter, MakesRoomByClosingTheLongestIdleOfTheAddressThenOfAnyAddress) {
  ConnectionLimiter limiter(4, 2, 75);
  FakeConnection a1, a2, a3, a4, b1, b2, c1;
  ASSERT_TRUE(limiter.Admit(a1, "A"));
  ASSERT_TRUE(limiter.Admit(a2, "A"));
  // A third from A: A's longest idle connection makes room.
  EXPECT_TRUE(limiter.Admit(a3, "A"));
  EXPECT_TRUE(a1.closed);
  EXPECT_FALSE(a2.closed);
  EXPECT_EQ(limiter.CountOf("A"), 2u);
  // A's connections are busy with requests: nothing to close, the newcomer is refused.
  limiter.SetIdle(a2, false);
  limiter.SetIdle(a3, false);
  EXPECT_FALSE(limiter.Admit(a4, "A"));
  EXPECT_EQ(limiter.CountOf("A"), 2u);

  ASSERT_TRUE(limiter.Admit(b1, "B"));
  ASSERT_TRUE(limiter.Admit(b2, "B"));
  EXPECT_TRUE(limiter.Crowded());
  // Full in all: the longest idle of any address goes, never a busy one.
  EXPECT_TRUE(limiter.Admit(c1, "C"));
  EXPECT_TRUE(b1.closed);
  EXPECT_FALSE(a2.closed || a3.closed || b2.closed);
  EXPECT_EQ(limiter.Count(), 4u);
  EXPECT_EQ(limiter.Evicted(), 2u);

  limiter.Remove(a2);
  limiter.Remove(a2);  // twice is harmless
  EXPECT_EQ(limiter.Count(), 3u);
  EXPECT_FALSE(limiter.Crowded());
}

TEST(ConnectionLimiter, AFullServerWithoutIdleConnectionsClosesTheLongestReadingABody) {
  ConnectionLimiter limiter(3, 3, 75);
  FakeConnection busy, firstBody, secondBody, fetch, late;
  for (auto [connection, address] :
       {std::pair{&busy, "A"}, {&firstBody, "B"}, {&secondBody, "C"}}) {
    ASSERT_TRUE(limiter.Admit(*connection, address));
    limiter.SetIdle(*connection, false);
  }
  limiter.SetReadingBody(firstBody, true);
  limiter.SetReadingBody(secondBody, true);
  EXPECT_TRUE(limiter.Admit(fetch, "D"));
  EXPECT_TRUE(firstBody.closed);
  EXPECT_FALSE(busy.closed || secondBody.closed);
  // A body read to its end is being answered: it stays, and with nothing to close the
  // newcomer is refused.
  limiter.SetReadingBody(secondBody, false);
  limiter.SetIdle(fetch, false);
  EXPECT_FALSE(limiter.Admit(late, "E"));
  EXPECT_FALSE(secondBody.closed);
}

class CrowdedServer : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.maxConnections = 8;
    config.limits.maxConnectionsPerAddress = perAddress_;
    config.limits.crowdedIdleTimeout = std::chrono::milliseconds(200);
  }
  std::vector<std::unique_ptr<RawConnection>> OpenIdle(int count) {
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < count; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
    return idle;
  }
  std::size_t perAddress_ = 4;
};

TEST_F(CrowdedServer, IdleSocketsCannotLockCardFetchesOut) {
  ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  const std::string card = StampedCard("ann");
  ASSERT_EQ(Upload("gifimage", "ann", "secret7", card).ProgramText(), "ANN");
  const auto idle = OpenIdle(40);
  for (int i = 0; i < 10; ++i) {
    const HttpAnswer answer = Get("/?bizcard=ANN");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, card);
  }
  const HttpServer::Stats stats = Stats();
  EXPECT_LE(stats.connections, 4u);
  EXPECT_GE(stats.evictedConnections, 36u);
}

TEST_F(CrowdedServer, SlowBodiesCannotLockCardFetchesOut) {
  perAddress_ = 100;
  StopServer();
  StartServer();
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    slow.back()->Send(
        "POST /?gifinfo=ANN&id=00 HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nab");
    // One after another, so that the first is the longest reading.
    ASSERT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 1000u * (i + 1); }));
  }
  // Each fetch takes the place of the longest-reading body, or of a fetch before it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get("/?bizcard=ANN").status, 200);
  EXPECT_TRUE(slow[0]->ClosedByServer(2));
  EXPECT_FALSE(slow[7]->ClosedByServer(1));
  EXPECT_GE(Stats().evictedConnections, 1u);
}

TEST_F(CrowdedServer, ACrowdedServerClosesIdleKeepAliveConnectionsSoon) {
  perAddress_ = 100;
  StopServer();
  StartServer();
  const auto idle = OpenIdle(7);  // past three quarters of 8
  ASSERT_TRUE(Eventually([&] { return Stats().connections >= 7; }));
  RawConnection reader(port_);
  reader.Send("GET /?bizcard=ANN HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusOf(reader.ReadAnswer()), 200);
  // Kept alive, but not for the 20 seconds of a quiet server.
  EXPECT_TRUE(reader.ClosedByServer(5));
}

}  // namespace
}  // namespace quelda::server::testing
