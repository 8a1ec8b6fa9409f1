// What the server reads from a request, without sockets: the query string, form bodies, the
// account data it writes back, the client a balancer names, and the route each request takes.
#include <gtest/gtest.h>

#include "server/account_data.h"
#include "server/forwarded_address.h"
#include "server/query.h"
#include "server/request_routes.h"
#include "server/reset_pages.h"
#include "server/server_limits.h"

namespace quelda::server::testing {
namespace {

// Each case gives a raw query string, the first key and its decoded value, and the value of "id".
// The "&&" case shows that an empty pair between two ampersands is skipped. The "key" case shows
// that a key without "=" gets an empty value.
TEST(QueryParsing, DecodesParametersInOrderAndKeepsBrokenEscapes) {
  struct Case {
    const char* raw;
    const char* key;
    const char* value;
    const char* idValue;  // nullptr: no "id"
  };
  const Case cases[] = {
      {"bizcard=ann", "bizcard", "ann", nullptr},
      {"gifimage=A%20B&id=12ab", "gifimage", "A B", "12ab"},
      {"info=a+b&&id=", "info", "a b", ""},
      {"x=%zz%4", "x", "%zz%4", nullptr},  // not escapes: kept as they are
      {"x=%%26y", "x", "&y", nullptr},     // the program's street-map links
      {"=v&id=1&id=2", "", "v", "1"},      // the first "id" counts
      {"key", "key", "", nullptr},
      {"", "", "", nullptr},
  };
  for (const Case& c : cases) {
    const Query query = Query::Parse(c.raw);
    EXPECT_EQ(query.Key(), c.key) << c.raw;
    EXPECT_EQ(query.KeyValue(), c.value) << c.raw;
    // A null idValue expects std::nullopt, so an "id" that is absent is told apart from one
    // present with an empty value, as in "info=a+b&&id=".
    EXPECT_EQ(query.Get("id"), c.idValue ? std::optional<std::string>(c.idValue) : std::nullopt)
        << c.raw;
  }
  // The expected value is built with an explicit length of 2, because a plain literal would end at
  // the decoded NUL byte.
  EXPECT_EQ(Query::Parse("a=%00b").KeyValue(), std::string("\0b", 2));
  // Round trip over a control byte, a space, the reserved characters & = % and a 0xFF byte. The
  // explicit length 6 keeps the test string from depending on a terminator.
  EXPECT_EQ(PercentDecode(PercentEncode(std::string("\x01 &=%\xff", 6))),
            std::string("\x01 &=%\xff", 6));
}

TEST(ResetFormParsing, ReadsBothFieldsAndNamesWhatIsWrong) {
  struct Case {
    const char* body;
    const char* password;  // empty when refused
    const char* error;     // part of the error
  };
  const Case cases[] = {
      {"password=secret7&confirm=secret7", "secret7", ""},
      {"password=+secret7+&confirm=secret7", "secret7", ""},  // trimmed as the program trims
      {"password=short&confirm=short", "", "at least 6"},
      {"password=secret7&confirm=secret8", "", "differ"},
      {"confirm=secret7", "", "at least 6"},
      {"password=%C3%A9t%C3%A9%C3%A9t%C3%A9&confirm=%C3%A9t%C3%A9%C3%A9t%C3%A9",
       "\xE9t\xE9\xE9t\xE9", ""},  // UTF-8 from the browser, the program's code page stored
  };
  for (const Case& c : cases) {
    const ResetForm form = ReadResetForm(c.body);
    EXPECT_EQ(form.password, c.password) << c.body;
    // find("") returns 0, so for accepted cases this check always passes; the next line is what
    // requires their error to be empty.
    EXPECT_NE(form.error.find(c.error), std::string::npos) << c.body << ": " << form.error;
    EXPECT_EQ(form.error.empty(), std::string_view(c.error).empty()) << c.body;
  }
  // Each field is 300 characters long, which must be refused with "too long" rather than reaching
  // the length or match checks.
  const std::string tooLong =
      "password=" + std::string(300, 'a') + "&confirm=" + std::string(300, 'a');
  EXPECT_NE(ReadResetForm(tooLong).error.find("too long"), std::string::npos);
}

// The count word 02000000 covers the 1751 record and the end record. D7060000 is 0x06D7 = 1751,
// then length 2 and "AB" as 4142. D0050000 is 0x05D0 = 1488, with length 0, as the end record.
TEST(AccountDataWriting, CountsRecordsAndCutsLongValues) {
  // Two records and the end record; each is id, length and bytes as little-endian hex.
  EXPECT_EQ(EncodeAccountData({{1751, "AB"}}),
            "02000000"
            "D7060000"
            "02000000"
            "4142"
            "D0050000"
            "00000000");
  const std::string encoded = EncodeAccountData({{1750, std::string(5000, 'x')}});
  // Offset 16 skips 8 bytes of hex, the count and the id. The length field 0x00001000 shows the
  // 5000-byte value cut to 4096.
  EXPECT_EQ(encoded.substr(16, 8), "00100000");  // 4096
  // 4 bytes of count, 8 of record header, 4096 of value and 8 of end record, at two hex characters
  // per byte, gives 8232.
  EXPECT_EQ(encoded.size(), (4 + 8 + 4096 + 8) * 2u);
}

// Only the last comma-separated entry is read, with blanks trimmed and brackets removed. If that
// entry is not a plain address, is empty, or carries a zone index, there is no client at all, even
// if earlier entries are good.
TEST(ForwardedClients, OnlyTheAddressTheBalancerAppendedCounts) {
  const struct {
    const char* header;
    const char* client;  // empty: none
  } cases[] = {
      {"127.0.0.7", "127.0.0.7"},
      {"127.0.0.99, 127.0.0.7", "127.0.0.7"},  // what the client wrote comes first
      {" 127.0.0.5 ,\t::1 ", "::1"},
      {"[::1]", "::1"},
      {"127.0.0.5, unknown", ""},
      {"", ""},
      {"127.0.0.5,", ""},
      {"::%-9", ""},  // a zone index is a link of the balancer's machine, no client
      {"[fe80::1%eth0]:443", ""},
      {"127.0.0.5, fe80::1%1", ""},
  };
  for (const auto& c : cases) {
    const auto client = ForwardedClient(c.header);
    EXPECT_EQ(client ? client->to_string() : std::string(), c.client) << c.header;
  }
  const TrustedProxies proxies({"127.0.0.3", "::1"});
  EXPECT_TRUE(proxies.Contains(boost::asio::ip::make_address("127.0.0.3")));
  // An IPv4-mapped IPv6 address matches the listed IPv4 address.
  EXPECT_TRUE(proxies.Contains(boost::asio::ip::make_address("::ffff:127.0.0.3")));
  EXPECT_FALSE(proxies.Contains(boost::asio::ip::make_address("127.0.0.4")));
  // A single host name in the list makes the whole list fail, not just that entry.
  EXPECT_FALSE(AreAddresses({"127.0.0.1", "balancer.example"}));
}

// Each row gives the expected lane, body limit, credential flag and highlight slot for one method,
// path and key. Keys are matched exactly, and unknown keys fall to the page lane.
TEST(Routes, EveryRequestTakesItsRowOfTheTable) {
  using M = Request::Method;
  const struct {
    M method;
    const char* path;
    const char* key;
    Lane lane;
    std::size_t bodyLimit;
    bool credential;
    int highlightSlot;
  } cases[] = {
      {M::kGet, "/", "bizcard", Lane::kImage, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/any/path", "icon", Lane::kImage, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/maps/map.adp", "city", Lane::kMapRedirect, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/", "register", Lane::kCredential, kMaxSmallBodyBytes, true, 0},
      {M::kPost, "/", "gifimage", Lane::kCredential, kMaxCardImageBytes, true, 0},
      {M::kPost, "/", "gifinfo", Lane::kCredential, kMaxDescriptionBytes, true, 0},
      {M::kPost, "/", "tpinfo", Lane::kCredential, kMaxTemplateBytes, true, 0},
      {M::kPost, "/", "hlight73", Lane::kCredential, kMaxHighlightImageBytes, true, 1},
      {M::kPost, "/", "hlight187", Lane::kCredential, kMaxHighlightImageBytes, true, 14},
      {M::kPost, "/", "hlight4", Lane::kCredential, kMaxHighlightImageBytes, true, 18},
      {M::kPost, "/", "hlight5", Lane::kPage, kMaxSmallBodyBytes, false, 0},  // unknown
      {M::kGet, "/", "passsend", Lane::kCredential, kMaxSmallBodyBytes, false, 0},
      {M::kPost, "/", "reset", Lane::kCredential, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/", "reset", Lane::kPage, kMaxSmallBodyBytes, false, 0},
      {M::kHead, "/", "reset", Lane::kPage, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/", "info", Lane::kPage, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/healthz", "", Lane::kPage, kMaxSmallBodyBytes, false, 0},
      {M::kGet, "/", "GIFIMAGE", Lane::kPage, kMaxSmallBodyBytes, false, 0},  // keys are exact
  };
  for (const auto& c : cases) {
    const Route& route = FindRoute(c.method, c.path, c.key);
    const std::string what = std::string(c.path) + "?" + c.key;
    EXPECT_EQ(route.lane, c.lane) << what;
    EXPECT_EQ(route.bodyLimit, c.bodyLimit) << what;
    EXPECT_EQ(route.carriesCredential, c.credential) << what;
    EXPECT_EQ(route.highlightSlot, c.highlightSlot) << what;
    // Only the image and map-redirect lanes have no handler; every other route must have one.
    EXPECT_EQ(route.handler == nullptr, c.lane == Lane::kImage || c.lane == Lane::kMapRedirect)
        << what;
  }
  // FindRoute returns references into one table. An unknown key and "hlight5" share a single
  // fallback row, while an empty key has a row of its own.
  EXPECT_NE(&FindRoute(M::kGet, "/", "nosuchkey"), &FindRoute(M::kGet, "/", ""));
  EXPECT_EQ(&FindRoute(M::kGet, "/", "nosuchkey"), &FindRoute(M::kGet, "/", "hlight5"));
}

}  // namespace
}  // namespace quelda::server::testing
