// Card images stay live in every message: validators, 304 answers, placeholders, the banner and
// its click, and the other addresses the signature and the program use.
#include <gtest/gtest.h>

#include <fstream>

#include "codecs/gif_decoder.h"
#include "document/card_document.h"
#include "document/template_fill.h"
#include "server/card_description.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

// Runs on each store, and every test starts with the account "ann" registered and shown to the
// program as ANN.
class Images : public OnEachStore<ServerFixture> {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // A skipped run has no server, so registering would fail.
    if (IsSkipped()) return;
    ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  }
  // Uploads as ann and returns only the program text, which is "ANN" when the upload was taken.
  std::string Send(const std::string& key, const std::string& body) {
    return Upload(key, "ann", "secret7", body).ProgramText();
  }
};

// Returns the width of the decoded GIF, or -1 when the bytes do not decode, so a check for a
// positive width also checks that the answer is an image.
int WidthOf(const std::string& gif) {
  const GifDecodeResult result =
      DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()));
  return result ? result.bitmap->Width() : -1;
}

TEST_P(Images, ValidatorsAnswerConditionalRequests) {
  ASSERT_EQ(Send("gifimage", StampedCard("ann")), "ANN");
  const HttpAnswer first = Get("/?bizcard=ANN");
  EXPECT_EQ(first.Header("cache-control"), "no-cache, max-age=0");
  const std::string etag = first.Header("etag");
  // A weak validator would begin with W/ instead.
  ASSERT_EQ(etag.front(), '"');  // strong
  ASSERT_FALSE(first.Header("last-modified").empty());

  const HttpAnswer same = Get("/?bizcard=ANN", {{"If-None-Match", etag}});
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(same.Header("etag"), etag);
  EXPECT_EQ(Get("/?bizcard=ANN", {{"If-Modified-Since", first.Header("last-modified")}}).status,
            304);
  // A date well before the upload still gets the full image.
  EXPECT_EQ(Get("/?bizcard=ANN", {{"If-Modified-Since", "Sat, 01 Jan 2000 00:00:00 GMT"}}).status,
            200);
  EXPECT_EQ(Get("/?bizcard=ANN", {{"If-None-Match", "\"other\""}}).status, 200);

  // A new card: the old validator no longer matches.
  ASSERT_EQ(Send("gifimage", StampedCard("ann", kTestHost, 300, 160)), "ANN");
  // The second card is 300 wide, so the width check below shows the new picture was served, not
  // only a new tag.
  const HttpAnswer changed = Get("/?bizcard=ANN", {{"If-None-Match", etag}});
  EXPECT_EQ(changed.status, 200);
  EXPECT_NE(changed.Header("etag"), etag);
  EXPECT_EQ(WidthOf(changed.body), 300);
}

TEST_P(Images, UnknownNamesGetANeutralCardNeverAnError) {
  // Covers an unknown name, an empty one, one with encoded control and non-ASCII bytes, the other
  // image addresses, and an out-of-range n for a known account.
  for (const std::string target :
       {"/?bizcard=NOBODY", "/?bizcard=", "/?bizcard=%00%ff<x>", "/?icon=nobody", "/?banner=nobody",
        "/?hlimage=nobody&n=3", "/?hlimage=ANN&n=99"}) {
    const HttpAnswer answer = Get(target);
    EXPECT_EQ(answer.status, 200) << target;
    EXPECT_EQ(answer.Header("content-type"), "image/gif") << target;
    EXPECT_GT(WidthOf(answer.body), 0) << target;
  }
  // 336 is also SyntheticCard's default width.
  EXPECT_EQ(WidthOf(Get("/?bizcard=NOBODY").body), 336);
  // ANN has an account but no card yet.
  EXPECT_EQ(Get("/?bizcard=ANN").body, Get("/?bizcard=NOBODY").body);
  // Images fall back to a neutral picture, but the info page does not, so an unknown name there
  // gets 404.
  EXPECT_EQ(Get("/?info=NOBODY").status, 404);
}

TEST_P(Images, HeadRequestsGetHeadersOnly) {
  ASSERT_EQ(Send("gifimage", StampedCard("ann")), "ANN");
  const HttpAnswer get = Get("/?bizcard=ANN");
  SCOPED_TRACE("HEAD");
  // HEAD must report the same Content-Length as the GET body, while the raw answer ends at the
  // blank line with no body after it.
  const std::string raw =
      SendRaw("HEAD /?bizcard=ANN HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", false);
  EXPECT_NE(raw.find("Content-Length: " + std::to_string(get.body.size())), std::string::npos);
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");
}

TEST_P(Images, BannerShowsAndLeadsWhereItsOwnerChose) {
  // 400 wide, so it can be told apart from the 1-pixel picture served while the banner is unused.
  const std::string banner = GifOf(SyntheticCard(400, 60));
  ASSERT_EQ(Send("bannerimage", banner), "ANN");
  // Not yet described: not used.
  EXPECT_EQ(WidthOf(Get("/?banner=ANN").body), 1);

  struct Case {
    const char* destination;
    const char* protocol;
    const char* use;
    std::string location;  // where ?click leads
  };
  const std::vector<Case> cases = {
      {"example.org/shop", "1", "0", "https://example.org/shop"},
      {"example.org/shop", "0", "0", "http://example.org/shop"},
      {"HTTPS://example.org/x y", "0", "0", "/?info=ANN"},  // a blank: not a usable address
      {"javascript:alert(1)", "0", "0", "/?info=ANN"},
      {"example.org", "0", "1", "/?info=ANN"},  // banner switched off
  };
  for (const Case& c : cases) {
    // Each case uploads a new description that replaces the one before, with the case's
    // destination, protocol and use as info items.
    const std::string description = CardDescription([&](CardDocument& document) {
      document.SetInfo(907, c.destination);
      document.SetInfo(909, c.protocol);
      document.SetInfo(908, c.use);
    });
    ASSERT_EQ(Send("bannerinfo", description), "ANN");
    const HttpAnswer click = Get("/?click=ANN");
    EXPECT_EQ(click.status, 302) << c.destination;
    EXPECT_EQ(click.Header("location"), c.location) << c.destination;
    // A use of "1" switches the banner off and brings the 1-pixel picture back; otherwise the
    // 400-wide upload is served.
    EXPECT_EQ(WidthOf(Get("/?banner=ANN").body), std::string(c.use) == "1" ? 1 : 400)
        << c.destination;
  }
  // An unknown name still gets a redirect, to its own info page.
  EXPECT_EQ(Get("/?click=NOBODY").Header("location"), "/?info=NOBODY");
}

TEST_P(Images, StreetMapLinksGoToAPublicMapSearch) {
  const HttpAnswer answer =
      Get("/maps/map.adp?city=A%%26B+City&state=IL&address=1+Main&zip=62701&country=US&zoom=8");
  EXPECT_EQ(answer.status, 302);
  // The expected query joins address, city, state, zip and country with a comma and a blank, all
  // percent-encoded.
  EXPECT_EQ(answer.Header("location"),
            "https://www.openstreetmap.org/"
            "search?query=1%20Main%2C%20A%26B%20City%2C%20IL%2C%2062701%2C%20US");
}

TEST_P(Images, TemplatesPrivateAndPublic) {
  const std::string preview = StampedCard("ann");
  const std::string design = CardDescription();
  ASSERT_EQ(Send("tpimage", preview), "ANN");
  ASSERT_EQ(Send("tpinfo", design), "ANN");
  // A body that is not a template is refused, and the design uploaded before stays, as the file
  // check below shows.
  EXPECT_NE(Send("tpinfo", "not a template"), "ANN");
  // The lower-case name finds the same account.
  const HttpAnswer info = Get("/?templateinfo=ann");
  EXPECT_EQ(info.status, 200);
  EXPECT_NE(info.body.find("?templatefile=ANN"), std::string::npos);
  EXPECT_EQ(Get("/?templateimage=ANN").body, preview);
  const HttpAnswer file = Get("/?templatefile=ANN");
  EXPECT_EQ(file.Header("content-type"), "application/x-quelda-template");
  EXPECT_EQ(file.body, design);

  std::filesystem::create_directories(dataFolder_ / "templates");
  std::ofstream(dataFolder_ / "templates" / "Blue_Waves.at", std::ios::binary) << design;
  // A file name starting with a dot must not be listed.
  std::ofstream(dataFolder_ / "templates" / "..hidden.at") << design;
  const HttpAnswer gallery = Get("/?page=1200");
  EXPECT_NE(gallery.body.find("href=\"?gallery=Blue_Waves\""), std::string::npos);
  EXPECT_EQ(gallery.body.find("hidden"), std::string::npos);
  const HttpAnswer download = Get("/?gallery=Blue_Waves");
  EXPECT_EQ(download.Header("content-type"), "application/x-quelda-template");
  EXPECT_EQ(download.body, design);
  // A gallery name that climbs out of the templates folder gets 404.
  EXPECT_EQ(Get("/?gallery=..%2Fquelda-server.sqlite3").status, 404);
  EXPECT_EQ(Get("/?page=1409").status, 200);
}

// The private template page shows what the account has published so far: the preview once the
// image is there, the download link once the design is there; the newest upload replaces the one
// before, and another account's name shows nothing of it.
TEST_P(Images, ThePrivateTemplatePageShowsThePreviewAndTheDownload) {
  // Before any upload the page does not exist.
  EXPECT_EQ(Get("/?templateinfo=ANN").status, 404);
  const std::string first = StampedCard("ann");
  ASSERT_EQ(Send("tpimage", first), "ANN");
  HttpAnswer page = Get("/?templateinfo=Ann");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<img src=\"?templateimage=ANN\""), std::string::npos);
  // No design has been uploaded yet, so there is no download link.
  EXPECT_EQ(page.body.find("?templatefile="), std::string::npos);

  const std::string newer = StampedCard("ann", kTestHost, 300, 160);
  ASSERT_EQ(Send("tpimage", newer), "ANN");
  ASSERT_EQ(Send("tpinfo", CardDescription()), "ANN");
  page = Get("/?templateinfo=ANN");
  EXPECT_NE(page.body.find("<img src=\"?templateimage=ANN\""), std::string::npos);
  EXPECT_NE(page.body.find("href=\"?templatefile=ANN\""), std::string::npos);
  EXPECT_EQ(WidthOf(Get("/?templateimage=ANN").body), 300);
  const HttpAnswer download = Get("/?templatefile=ANN");
  EXPECT_EQ(download.status, 200);
  EXPECT_NE(download.Header("content-disposition").find("filename=\"ANN.at\""), std::string::npos);

  ASSERT_EQ(Register("bob", "secret7").ProgramText().substr(0, 3), "BOB");
  // bob exists but has published nothing, so both addresses give 404.
  EXPECT_EQ(Get("/?templateinfo=BOB").status, 404);
  EXPECT_EQ(Get("/?templatefile=BOB").status, 404);
}

// A server whose data folder holds no templates offers the built-in designs: the gallery page
// lists them, and each comes down as a template the program reads, with a GIF preview. The first
// template the operator adds replaces them all.
TEST_P(Images, AFreshServerOffersTheBuiltInDesigns) {
  // These names appear in the gallery only while the data folder has no templates.
  const std::vector<std::string> designs = {"classic",     "colour-band",    "dark",
                                            "logo-right",  "millimetre",     "photo-left",
                                            "two-columns", "vertical-accent"};
  const HttpAnswer gallery = Get("/?page=1200");
  for (const std::string& name : designs) {
    EXPECT_NE(gallery.body.find("href=\"?gallery=" + name + "\""), std::string::npos) << name;
    const HttpAnswer download = Get("/?gallery=" + name);
    EXPECT_EQ(download.Header("content-type"), "application/x-quelda-template") << name;
    CardDocument design;
    EXPECT_TRUE(ReadTemplateDesign(reinterpret_cast<const std::uint8_t*>(download.body.data()),
                                   download.body.size(), design))
        << name;
    EXPECT_TRUE(design.FindObject(1)) << name;  // the name line is part of every design
    // The preview must decode as a GIF wider than 300.
    EXPECT_GT(WidthOf(Get("/?galleryimage=" + name).body), 300) << name;
  }
  EXPECT_EQ(Get("/?gallery=unknown").status, 404);

  std::filesystem::create_directories(dataFolder_ / "templates");
  // One file in the folder is enough to hide every built-in design.
  std::ofstream(dataFolder_ / "templates" / "Own.at", std::ios::binary) << CardDescription();
  EXPECT_EQ(Get("/?page=1200").body.find("?gallery=classic"), std::string::npos);
  EXPECT_EQ(Get("/?gallery=classic").status, 404);
  EXPECT_EQ(Get("/?gallery=Own").status, 200);
}

TEST_P(Images, MalformedRequestsGetClearAnswers) {
  // Garbage, a refused method and a 20000-byte header each get their own status instead of a
  // dropped connection.
  EXPECT_NE(SendRaw("GARBAGE\r\n\r\n", false).find("HTTP/1.1 400"), std::string::npos);
  EXPECT_NE(SendRaw("DELETE /?bizcard=ANN HTTP/1.1\r\nHost: x\r\n\r\n", false).find("HTTP/1.1 405"),
            std::string::npos);
  EXPECT_NE(SendRaw("GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", false)
                .find("HTTP/1.1 431"),
            std::string::npos);
  // Two requests in one packet are both answered, in order.
  const std::string both = SendRaw(
      "GET /?bizcard=X HTTP/1.1\r\nHost: x\r\n\r\nGET /?page=1409 HTTP/1.1\r\nHost: "
      "x\r\nConnection: close\r\n\r\n",
      false);
  // find returns the first occurrence, so the image type before the page type shows the answers
  // kept request order; the first request leaves the connection open for the second.
  EXPECT_LT(both.find("image/gif"), both.find("text/html"));
}

// Instantiates every TEST_P here once per store, with names from StoreName.
QUELDA_ON_EACH_STORE(Images);

}  // namespace
}  // namespace quelda::server::testing
