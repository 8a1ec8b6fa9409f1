// Behind a load balancer: the health answer it polls, and per-address limits counted by the
// client it names in X-Forwarded-For, which only a trusted balancer may set.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

class Balanced : public OnEachStore<ServerFixture> {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.registrationsPerAddress = 1;
    if (trusted_) config.trustedProxies = {"127.0.0.1"};
  }
  std::string RegisterFrom(const std::string& name, const std::string& client) {
    return Get(AccountTarget("register", name, "secret7"), {{"X-Forwarded-For", client}})
        .ProgramText();
  }
  bool trusted_ = true;
};

TEST_P(Balanced, HealthChecksTheDatabase) {
  const HttpAnswer health = Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok\n");
  EXPECT_EQ(Get("/healthz?bizcard=ANN").status, 200);  // the path decides, not the key
}

TEST_P(Balanced, ATrustedBalancersClientsAreCountedApart) {
  EXPECT_EQ(RegisterFrom("ann", "127.0.0.7").substr(0, 3), "ANN");
  EXPECT_EQ(RegisterFrom("bob", "127.0.0.7").rfind("- refused", 0), 0u);
  // A client's own entry comes first and is not believed; the balancer's last entry is.
  EXPECT_EQ(RegisterFrom("carol", "127.0.0.7, 127.0.0.8").substr(0, 5), "CAROL");
}

TEST_P(Balanced, TheBalancersOwnHeaderLineCountsNotTheClients) {
  EXPECT_EQ(RegisterFrom("ann", "127.0.0.7").substr(0, 3), "ANN");
  // The client wrote a line of its own; the balancer added its line after it.
  const std::string answer =
      SendRaw("GET " + AccountTarget("register", "bob", "secret7") +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: 127.0.0.99\r\n"
                  "X-Forwarded-For: 127.0.0.7\r\nConnection: close\r\n\r\n",
              false);
  EXPECT_NE(answer.find("- refused"), std::string::npos) << answer;
}

TEST_P(Balanced, AnyoneElsesForwardedHeaderIsIgnored) {
  trusted_ = false;
  StopServer();
  StartServer();
  EXPECT_EQ(RegisterFrom("ann", "127.0.0.7").substr(0, 3), "ANN");
  EXPECT_EQ(RegisterFrom("bob", "127.0.0.8").rfind("- refused", 0), 0u);
}

QUELDA_ON_EACH_STORE(Balanced);

}  // namespace
}  // namespace quelda::server::testing
