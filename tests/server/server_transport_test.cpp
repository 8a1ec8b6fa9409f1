// The credential travels in the address, so the server can speak HTTPS itself and never writes a
// query string to its log.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <fstream>

#include "server/access_log.h"
#include "server/server_fixture.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool WriteSelfSignedCertificate(const std::filesystem::path& certificate,
                                const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x509 = X509_new();
  bool ok = pkey && x509;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -60);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 60 * 60);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    X509_EXTENSION* altName =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    ok = altName && X509_add_ext(x509, altName, -1) == 1 && X509_sign(x509, pkey, EVP_sha256()) > 0;
    X509_EXTENSION_free(altName);
  }
  if (ok) {
    std::filesystem::create_directories(certificate.parent_path());
    FILE* certificateFile = std::fopen(certificate.c_str(), "w");
    FILE* keyFile = std::fopen(key.c_str(), "w");
    ok = certificateFile && keyFile && PEM_write_X509(certificateFile, x509) == 1 &&
         PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certificateFile) std::fclose(certificateFile);
    if (keyFile) std::fclose(keyFile);
  }
  X509_free(x509);
  EVP_PKEY_free(pkey);
  return ok;
}

class Https : public ServerFixture {
 protected:
  void ConfigureServer(ServerConfig& config) override {
    certificate_ = dataFolder_ / "tls" / "certificate.pem";
    ASSERT_TRUE(WriteSelfSignedCertificate(certificate_, dataFolder_ / "tls" / "key.pem"));
    config.tlsCertificate = certificate_;
    config.tlsKey = dataFolder_ / "tls" / "key.pem";
    config.publicRoot = std::string("https://") + kTestHost + ":8617/";
  }

  // A GET over TLS that trusts only the test's certificate and checks the server's address in it.
  HttpAnswer GetOverTls(const std::string& target) {
    asio::io_context io;
    ssl::context context(ssl::context::tls_client);
    context.load_verify_file(certificate_.string());
    context.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    stream.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    beast::get_lowest_layer(stream).connect(
        asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    stream.handshake(ssl::stream_base::client);
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    HttpAnswer answer;
    answer.status = static_cast<int>(response.result_int());
    answer.body = response.body();
    return answer;
  }

  std::filesystem::path certificate_;
};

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
  EXPECT_EQ(plain.find("HTTP/1.1 200"), std::string::npos);
  EXPECT_EQ(GetOverTls("/?page=1409").status, 200);
}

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
  const std::string signIn = AccountTarget("opaccnow", "ann", "VerySecret99");
  ASSERT_EQ(Register("ann", "VerySecret99").status, 200);
  EXPECT_EQ(Get(signIn).status, 200);
  EXPECT_EQ(Get("/?reset=0123456789abcdef").status, 404);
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
  EXPECT_EQ(log.find_first_of("=&"), std::string::npos);
}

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
