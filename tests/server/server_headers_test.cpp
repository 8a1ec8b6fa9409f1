// Every answer, whoever builds it, forbids browsers to guess its type: pages, images, redirects,
// refusals of broken requests and the short answer to a connection turned away.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

constexpr std::string_view kNoSniff = "\r\nX-Content-Type-Options: nosniff\r\n";

// Counts the nosniff field in the head only; the kept head ends with the last field's CRLF, so
// that field matches too. If there is no blank line, npos plus 2 wraps to 1 and the count is 0.
std::size_t NoSniffLines(const std::string& answer) {
  const std::string head = answer.substr(0, answer.find("\r\n\r\n") + 2);
  std::size_t count = 0;
  // Restarting one past each match finds repeats, so a duplicated field counts as 2 and fails the
  // test.
  for (auto at = head.find(kNoSniff); at != std::string::npos; at = head.find(kNoSniff, at + 1))
    ++count;
  return count;
}

class AnswerHeaders : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    // A low cap per address lets the second test fill it with three connections.
    config.limits.maxConnectionsPerAddress = 3;
  }
};

TEST_F(AnswerHeaders, EveryAnswerForbidsTypeGuessingOnce) {
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const std::vector<Case> cases = {
      {"health", "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 200},
      {"redirect", "GET /maps/map.adp?city=Oslo HTTP/1.1\r\nHost: x\r\n\r\n", 302},
      {"card image", "GET /?bizcard=ANN HTTP/1.1\r\nHost: x\r\n\r\n", 200},
      {"page", "GET /?page=1409 HTTP/1.1\r\nHost: x\r\n\r\n", 0},
      {"program answer", "POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       200},
      {"bad request", "GET /\x01 HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"method", "DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"too large", "POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n",
       413},
      {"headers too large",
       "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(16 * 1024, 'a') + "\r\n\r\n", 431},
  };
  for (const Case& c : cases) {
    RawConnection connection(port_);
    connection.Send(c.request);
    const std::string answer = connection.ReadAnswer();
    // A status of 0 accepts any status; the page case checks only the header.
    if (c.status != 0) {
      EXPECT_EQ(StatusOf(answer), c.status) << c.what;
    }
    EXPECT_EQ(NoSniffLines(answer), 1u) << c.what << ":\n" << answer;
  }
}

TEST_F(AnswerHeaders, AConnectionTurnedAwayIsToldNotToGuessEither) {
  // Connections busy with a body cannot be closed to make room for a new one of their address.
  std::vector<std::unique_ptr<RawConnection>> busy;
  for (int i = 0; i < 3; ++i) {
    busy.push_back(std::make_unique<RawConnection>(port_));
    busy.back()->Send(
        "POST /?gifimage=ANN&id=00 HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n");
  }
  // All three heads must be parsed and their 1000-byte bodies reserved before the fourth
  // connection opens, or that connection could be accepted instead of turned away.
  ASSERT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 3000; }));
  RawConnection turnedAway(port_);
  // Nothing is sent on this connection; the refusal arrives unasked.
  const std::string answer = turnedAway.ReadAnswer();
  EXPECT_EQ(StatusOf(answer), 503);
  EXPECT_EQ(NoSniffLines(answer), 1u) << answer;
}

}  // namespace
}  // namespace quelda::server::testing
