// The credential travels in the address, so the server can speak HTTPS itself and never writes a
// query string to its log.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <fstream>

#include "server/access_log.h"
#include "server/self_signed_certificate.h"
#include "server/server_fixture.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;

// Points the server at a self-signed certificate and key made in its own data folder, so TLS is
// tested without any outside certificate authority.
class Https : public ServerFixture {
 protected:
  // The files are written before the server starts from this config. If writing fails, ASSERT_TRUE
  // returns from this function early and leaves the config without TLS settings. publicRoot names
  // an https address on port 8617.
  void ConfigureServer(ServerConfig& config) override {
    certificate_ = dataFolder_ / "tls" / "certificate.pem";
    ASSERT_TRUE(WriteSelfSignedCertificate(certificate_, dataFolder_ / "tls" / "key.pem"));
    config.tlsCertificate = certificate_;
    config.tlsKey = dataFolder_ / "tls" / "key.pem";
    config.publicRoot = std::string("https://") + kTestHost + ":8617/";
  }

  // A GET over TLS that trusts only the test's certificate and checks the server's address in it.
  HttpAnswer GetOverTls(const std::string& target) {
    // Each call makes its own io_context and TLS context and one connection, and sends one request
    // on it.
    asio::io_context io;
    ssl::context context(ssl::context::tls_client);
    // Only the certificate written in ConfigureServer is trusted, and verify_peer makes the
    // handshake fail unless the server presents it. The host-name check also requires that
    // certificate to name 127.0.0.1.
    context.load_verify_file(certificate_.string());
    context.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    stream.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    // Connects to the fixture's port_. Asio's throwing overloads are used, so a refused connection
    // or a failed handshake ends the test with an exception rather than a status.
    beast::get_lowest_layer(stream).connect(
        asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    stream.handshake(ssl::stream_base::client);
    // 11 is HTTP/1.1, which needs the Host field set just below.
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    // Only the numeric status and the body are kept; headers are dropped.
    HttpAnswer answer;
    answer.status = static_cast<int>(response.result_int());
    answer.body = response.body();
    return answer;
  }

  std::filesystem::path certificate_;
};

// Walks an account through pages, registration, sign-in and card fetch, all over TLS.
TEST_F(Https, ServesTheProgramAndPagesOverTls) {
  EXPECT_EQ(GetOverTls("/?page=1409").status, 200);
  EXPECT_EQ(GetOverTls(AccountTarget("register", "ann", "secret7")).ProgramText().substr(0, 3),
            "ANN");
  const std::string signedIn =
      GetOverTls(AccountTarget("opaccnow", "ann", "secret7")).ProgramText();
  EXPECT_EQ(signedIn.substr(0, 3), "ANN");
  EXPECT_EQ(GetOverTls("/?bizcard=ANN").status, 200);
  // Plain HTTP on the TLS port gets no answer in the clear, and the server carries on.
  const std::string plain = SendRaw("GET /?page=1409 HTTP/1.1\r\nHost: x\r\n\r\n", true, 5);
  // The check is only that no plain "HTTP/1.1 200" comes back; the next TLS request shows the
  // listener still works.
  EXPECT_EQ(plain.find("HTTP/1.1 200"), std::string::npos);
  EXPECT_EQ(GetOverTls("/?page=1409").status, 200);
}

// Turns on the access log in the data folder. LogText reads the whole file, and a missing file
// reads as an empty string.
class Logged : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    config.accessLog = dataFolder_ / "access.log";
  }
  std::string LogText() {
    std::ifstream in(dataFolder_ / "access.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(Logged, TheLogNamesRequestsWithoutTheirQueryStrings) {
  // The password is distinctive, so its encoded form can be searched for in the log.
  const std::string signIn = AccountTarget("opaccnow", "ann", "VerySecret99");
  ASSERT_EQ(Register("ann", "VerySecret99").status, 200);
  EXPECT_EQ(Get(signIn).status, 200);
  EXPECT_EQ(Get("/?reset=0123456789abcdef").status, 404);
  // This request has no Host field and carries a Transfer-Encoding header. It is refused with 400,
  // yet its line must still be logged by path and key only.
  EXPECT_EQ(
      SendRaw("GET /?opaccnow=ANN&id=1234 HTTP/1.1\r\nTransfer-Encoding: identity\r\n\r\n", false)
          .substr(0, 12),
      "HTTP/1.1 400");
  const std::string log = LogText();
  EXPECT_NE(log.find(" GET / opaccnow 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" GET / reset 404\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" GET / opaccnow 400\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(EncodeCredential("VerySecret99", "ANN")), std::string::npos);
  EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos);
  // No '=' or '&' anywhere in the log shows that every query value, and not just the credential,
  // was dropped.
  EXPECT_EQ(log.find_first_of("=&"), std::string::npos);
}

// --image-cache-mb counts mebibytes, so 8 becomes 8 × 1024 × 1024 = 8388608 bytes. Among the
// refused inputs, a certificate without a key and a key without a certificate are each an error,
// as are a zero limit, a non-number and a negative count.
TEST(ServerOptions, ReadTheTransportAndLimitSettings) {
  const ParsedOptions parsed = ParseServerOptions(
      {"--tls-cert", "c.pem", "--tls-key", "k.pem", "--access-log", "a.log", "--max-connections",
       "500", "--max-per-address", "20", "--image-cache-mb", "8", "--max-registrations", "40"});
  ASSERT_TRUE(parsed.config) << parsed.error;
  EXPECT_EQ(parsed.config->tlsCertificate, "c.pem");
  EXPECT_EQ(parsed.config->tlsKey, "k.pem");
  EXPECT_EQ(parsed.config->accessLog, "a.log");
  EXPECT_EQ(parsed.config->limits.maxConnections, 500u);
  EXPECT_EQ(parsed.config->limits.maxConnectionsPerAddress, 20u);
  EXPECT_EQ(parsed.config->limits.imageCacheBytes, 8u * 1024 * 1024);
  EXPECT_EQ(parsed.config->limits.registrationsPerAddress, 40);
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--tls-cert", "c.pem"},
                                             {"--tls-key", "k.pem"},
                                             {"--max-connections", "0"},
                                             {"--max-per-address", "x"},
                                             {"--max-registrations", "-1"}}) {
    EXPECT_FALSE(ParseServerOptions(bad).config) << bad[0];
  }
}

TEST(AccessLog, KeepsThePathAndTheKeyOnly) {
  struct Case {
    const char* target;
    const char* logged;
  };
  // Each logged target is the path, a space, then the first query key. "/" has no query and gets
  // no space, while "/?" gets a space and an empty key. In the last case the path "/a b\x01"
  // becomes "/a?b?" and the key "k\xff" becomes "k?": the space, the control byte and the 0xff
  // byte each become '?'. The value "v" after '=' is dropped.
  for (const Case& c : std::vector<Case>{{"/?opaccnow=ANN&id=ABCDEF", "/ opaccnow"},
                                         {"/maps/map.adp?city=Springfield", "/maps/map.adp city"},
                                         {"/", "/"},
                                         {"/?", "/ "},
                                         {"/a b\x01?k\xff=v", "/a?b? k?"}}) {
    EXPECT_EQ(LoggableTarget(c.target), c.logged) << c.target;
  }
}

}  // namespace
}  // namespace quelda::server::testing
