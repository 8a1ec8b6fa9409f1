// How much a request can make the server hold, and how a request is framed: each key's body limit
// applies before the body is read, bodies in flight share one budget, only plain "chunked" frames
// a body besides Content-Length, and refused methods are told what is allowed.
#include <gtest/gtest.h>

#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

constexpr std::size_t kKiB = 1024;

std::string PostHead(const std::string& target, std::size_t length) {
  return "POST " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(length) +
         "\r\n\r\n";
}

using Framing = ServerFixture;

TEST_F(Framing, EachKeysBodyLimitAppliesBeforeTheBodyArrives) {
  struct Case {
    const char* target;
    std::size_t limit;
  };
  const std::vector<Case> cases = {
      {"/?passsend=ANN", 4 * kKiB},
      {"/?register=ANN&id=00", 4 * kKiB},
      {"/?opaccnow=ANN&id=00", 4 * kKiB},
      {"/?passhelp=ANN&id=00", 4 * kKiB},
      {"/?reset=00", 4 * kKiB},
      {"/?info=ANN", 4 * kKiB},
      {"/?gifimage=ANN&id=00", 512 * kKiB},
      {"/?bannerimage=ANN&id=00", 512 * kKiB},
      {"/?hlight73=ANN&id=00", 512 * kKiB},
      {"/?gifinfo=ANN&id=00", 1024 * kKiB},
      {"/?bannerinfo=ANN&id=00", 1024 * kKiB},
      {"/?tpinfo=ANN&id=00", 4096 * kKiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // One byte too many is refused on the headers alone: no body follows, and none is waited for.
    RawConnection over(port_);
    over.Send(PostHead(c.target, c.limit + 1));
    EXPECT_EQ(StatusOf(over.ReadAnswer()), 413);
    EXPECT_TRUE(over.ClosedByServer());
    // The limit itself is read and answered.
    RawConnection at(port_);
    at.Send(PostHead(c.target, c.limit) + std::string(c.limit, 'a'));
    const int status = StatusOf(at.ReadAnswer());
    EXPECT_NE(status, 413);
    EXPECT_NE(status, 0);
  }
}

TEST_F(Framing, ChunkedBodyOverTheKeysLimitIsRefused) {
  RawConnection connection(port_);
  connection.Send(
      "POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n1400\r\n" +
      std::string(0x1400, 'a') + "\r\n0\r\n\r\n");
  EXPECT_EQ(StatusOf(connection.ReadAnswer()), 413);
}

class BodyBudgetFraming : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.limits.bodyBytesInFlight = 600 * kKiB;
  }
};

TEST_F(BodyBudgetFraming, BodiesInFlightShareOneBudget) {
  // One slow upload holds most of the budget.
  RawConnection slow(port_);
  slow.Send(PostHead("/?gifimage=ANN&id=00", 500 * kKiB) + std::string(1000, 'a'));
  ASSERT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 500 * kKiB; }));

  // A second large body does not fit: busy at once, with a time to come back.
  RawConnection second(port_);
  second.Send(PostHead("/?gifinfo=ANN&id=00", 200 * kKiB));
  const std::string busy = second.ReadAnswer();
  EXPECT_EQ(StatusOf(busy), 503);
  EXPECT_NE(busy.find("Retry-After: "), std::string::npos);
  // Small bodies still fit.
  EXPECT_EQ(Post("/?passsend=ANN", "x").status, 200);

  // Once the slow body has been answered its share is free again.
  slow.Send(std::string(500 * kKiB - 1000, 'a'));
  EXPECT_EQ(StatusOf(slow.ReadAnswer()), 200);
  EXPECT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 0; }));
  RawConnection again(port_);
  again.Send(PostHead("/?gifinfo=ANN&id=00", 200 * kKiB) + std::string(200 * kKiB, 'a'));
  EXPECT_EQ(StatusOf(again.ReadAnswer()), 200);
}

// Behind a balancer, so that the clients can be told apart on loopback.
class ClientBodyShare : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.trustedProxies = {"127.0.0.1"};
    config.limits.bodyBytesPerClient = 600 * kKiB;
  }
  static std::string PostFrom(const std::string& client, const std::string& target,
                              std::size_t length) {
    return "POST " + target + " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
           "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
  }
};

TEST_F(ClientBodyShare, OneClientHoldsNoMoreThanItsShareOfTheBodiesInFlight) {
  struct Case {
    const char* holder;
    const char* sameClient;  // the same address, or the same /64
    const char* otherClient;
  };
  const std::vector<Case> cases = {
      {"10.0.0.1", "10.0.0.1", "10.0.0.2"},
      {"2001:db8::1", "2001:db8::2:3", "2001:db8:0:1::1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    {
      RawConnection slow(port_);
      slow.Send(PostFrom(c.holder, "/?gifimage=ANN&id=00", 500 * kKiB) + std::string(1000, 'a'));
      ASSERT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 500 * kKiB; }));
      RawConnection same(port_);
      same.Send(PostFrom(c.sameClient, "/?gifinfo=ANN&id=00", 200 * kKiB));
      EXPECT_EQ(StatusOf(same.ReadAnswer()), 503);
      RawConnection other(port_);
      other.Send(PostFrom(c.otherClient, "/?gifinfo=ANN&id=00", 200 * kKiB) +
                 std::string(200 * kKiB, 'a'));
      EXPECT_EQ(StatusOf(other.ReadAnswer()), 200);
    }
    ASSERT_TRUE(Eventually([&] { return Stats().bodyBytesInFlight == 0; }));
  }
}

TEST_F(Framing, AnyTransferEncodingButChunkedIsRefusedAndTheConnectionClosed) {
  // The body of each request is a second request; it must never be answered.
  const std::string smuggled = "GET /?page=1409 HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string chunk = "0\r\n\r\n";
  struct Case {
    const char* what;
    std::string headers;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"identity", "Transfer-Encoding: identity\r\n", smuggled},
      {"unknown coding", "Transfer-Encoding: xchunked\r\n", smuggled},
      {"chunked, identity", "Transfer-Encoding: chunked, identity\r\n", smuggled},
      {"gzip, chunked", "Transfer-Encoding: gzip, chunked\r\n", chunk + smuggled},
      {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n",
       chunk + smuggled},
      {"chunked and a length", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n",
       chunk + smuggled},
      {"identity and a length", "Transfer-Encoding: identity\r\nContent-Length: 0\r\n", smuggled},
      {"empty", "Transfer-Encoding: \r\n", smuggled},
  };
  for (const Case& c : cases) {
    const std::string answer =
        SendRaw("POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n" + c.body, false);
    EXPECT_EQ(StatusOf(answer), 400) << c.what;
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.what << ": the body was answered";
  }
  // Plain chunked bodies are read as they should be.
  const std::string chunked = SendRaw(
      "POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: "
      "close\r\n\r\n"
      "3\r\nabc\r\n0\r\n\r\n",
      false);
  EXPECT_EQ(StatusOf(chunked), 200);
  EXPECT_NE(chunked.find("<body>ANN</body>"), std::string::npos);
}

TEST_F(Framing, EndlessChunkLinesAreRefusedOnceTheReadBufferIsFull) {
  // A chunk-size line or a trailer line that never ends: the parser waits for its end, so
  // without a bound the connection's buffer would take every byte sent.
  const std::string head =
      "POST /?passsend=ANN HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct Case {
    const char* what;
    std::string start;
  };
  const std::vector<Case> cases = {
      {"chunk extension", head + "3;"},
      {"chunk extension value", head + "3;name="},
      {"trailer", head + "3\r\nabc\r\n0\r\nX-Trailer: "},
  };
  for (const Case& c : cases) {
    RawConnection connection(port_);
    connection.Send(c.start + std::string(1024 * kKiB, 'a'));
    const std::string answer = connection.ReadAnswer();
    EXPECT_EQ(StatusOf(answer), 400) << c.what;
    EXPECT_TRUE(connection.ClosedByServer()) << c.what;
  }
}

TEST_F(Framing, ChunkedBodiesInHttp10AreRefusedAndTheConnectionClosed) {
  // HTTP/1.0 has no transfer codings: a proxy in front of us would read the body as the next
  // request.
  RawConnection connection(port_);
  connection.Send(
      "POST /?passsend=ANN HTTP/1.0\r\nHost: x\r\nConnection: keep-alive\r\n"
      "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"
      "GET /?page=1409 HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string answer = connection.ReadUntilClosed();
  EXPECT_EQ(StatusOf(answer), 400);
  EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << "the body was answered";
}

TEST_F(Framing, RefusedMethodsAreToldWhatIsAllowed) {
  for (const std::string method : {"DELETE", "PUT", "OPTIONS", "PATCH"}) {
    RawConnection connection(port_);
    connection.Send(method + " /?bizcard=ANN HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string answer = connection.ReadAnswer();
    EXPECT_EQ(StatusOf(answer), 405) << method;
    EXPECT_NE(answer.find("\r\nAllow: GET, HEAD, POST\r\n"), std::string::npos) << method;
  }
}

}  // namespace
}  // namespace quelda::server::testing
