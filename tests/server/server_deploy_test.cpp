// A whole card deploy as the program performs it, then everything a mail reader and a browser
// fetch afterwards.
#include <gtest/gtest.h>

#include "codecs/gif_decoder.h"
#include "server/card_description.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

// Every test uses this account, which SetUp registers.
constexpr const char* kName = "ann";
constexpr const char* kPassword = "secret7";

// Returns whatever bitmap DecodeGif produced from the bytes.
std::optional<Bitmap> Decode(const std::string& bytes) {
  GifDecodeResult result =
      DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return result.bitmap;
}

class Deploy : public OnEachStore<ServerFixture> {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // When the base SetUp has skipped the test, no account is registered.
    if (IsSkipped()) return;
    ASSERT_EQ(Register(kName, kPassword).ProgramText().substr(0, 3), "ANN");
  }

  // Uploads under the fixed account; an accepted upload is answered with "ANN".
  std::string Send(const std::string& key, const std::string& body) {
    return Upload(key, kName, kPassword, body).ProgramText();
  }

  // The card, its description and two highlight images: the e-mail item (73) and street block 1.
  void DeployCard(const std::string& description = CardDescription()) {
    // card_ and highlight_ are kept so later fetches can be compared byte for byte.
    card_ = StampedCard(kName);
    // Highlights are 336 by 192; the refused-upload test shows that a highlight of another size is
    // rejected.
    highlight_ = GifOf(SyntheticCard(336, 192));
    ASSERT_EQ(Send("gifimage", card_), "ANN");
    ASSERT_EQ(Send("gifinfo", description), "ANN");
    ASSERT_EQ(Send("hlight73", highlight_), "ANN");
    ASSERT_EQ(Send("hlight1", highlight_), "ANN");
  }

  std::string card_;
  std::string highlight_;
};

TEST_P(Deploy, ServesTheCardItsIconAndHighlights) {
  DeployCard();
  // "Ann" in mixed case still finds the card stored as "ANN".
  const HttpAnswer card = Get("/?bizcard=Ann");
  EXPECT_EQ(card.status, 200);
  EXPECT_EQ(card.Header("content-type"), "image/gif");
  EXPECT_EQ(card.body, card_);

  const std::optional<Bitmap> icon = Decode(Get("/?icon=ANN").body);
  ASSERT_TRUE(icon);
  // The icon is 96 pixels wide, and its height below 96 shows that the card's wider shape is kept.
  EXPECT_EQ(icon->Width(), 96);
  EXPECT_LT(icon->Height(), 96);

  EXPECT_EQ(Get("/?hlimage=ANN&n=1").body, highlight_);   // item 73 is slot 1
  EXPECT_EQ(Get("/?hlimage=ANN&n=15").body, highlight_);  // street block 1 is slot 15
  // An empty slot answers with a 1-pixel-wide GIF rather than an error.
  const std::optional<Bitmap> none = Decode(Get("/?hlimage=ANN&n=2").body);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Width(), 1);
}

TEST_P(Deploy, PersonalPageLinksTheClickAreas) {
  DeployCard();
  const HttpAnswer page = Get("/?info=ann");
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.Header("content-security-policy").find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page.body.find("href=\"mailto:ann@example.com\""), std::string::npos);
  EXPECT_NE(page.body.find("href=\"http://www.example.com\""), std::string::npos);
  // The street-map link carries its parameters with ampersands escaped as &amp; and spaces as %20.
  EXPECT_NE(page.body.find(
                "href=\"maps/"
                "map.adp?city=Springfield&amp;state=IL&amp;address=1%20Main%20St&amp;zip=62701"),
            std::string::npos);
  EXPECT_NE(page.body.find("src=\"?hlimage=ANN&amp;n=1\""), std::string::npos);
  EXPECT_NE(page.body.find("src=\"?hlimage=ANN&amp;n=15\""), std::string::npos);
  EXPECT_NE(page.body.find("href=\"?vcard=ANN\""), std::string::npos);
  // The ampersand in the company name is escaped in the page.
  EXPECT_NE(page.body.find("Lee &amp; Sons"), std::string::npos);
  EXPECT_NE(page.body.find("name=\"keywords\" content=\"cards, design\""), std::string::npos);

  EXPECT_EQ(Get("/?card=ANN&refresh=42").status, 200);
  EXPECT_EQ(Get("/?dispcard=ANN").status, 200);
}

TEST_P(Deploy, VcardCarriesTheInformationItems) {
  DeployCard();
  const HttpAnswer vcard = Get("/?vcard=ANN");
  ASSERT_EQ(vcard.status, 200);
  EXPECT_EQ(vcard.Header("content-type").substr(0, 10), "text/vcard");
  // Each expected line ends in CRLF. The address line is matched only up to the postal code.
  for (const char* line :
       {"BEGIN:VCARD\r\nVERSION:4.0\r\n", "FN:Ann Lee\r\n", "N:Lee;Ann;;;\r\n",
        "ORG:Lee & Sons\r\n", "EMAIL:ann@example.com\r\n", "URL:http://www.example.com\r\n",
        "ADR;TYPE=work:;;1 Main St;Springfield;IL;62701;", "TEL;TYPE=\"work,voice\":555-0100\r\n",
        "END:VCARD\r\n"}) {
    EXPECT_NE(vcard.body.find(line), std::string::npos) << line;
  }
}

TEST_P(Deploy, NewCardImageDropsTheOldHighlights) {
  DeployCard();
  // Uploading a new card image resets highlight slot 1 to the 1-pixel placeholder, and the page no
  // longer links any highlight.
  ASSERT_EQ(Send("gifimage", StampedCard(kName)), "ANN");
  EXPECT_EQ(Decode(Get("/?hlimage=ANN&n=1").body)->Width(), 1);
  EXPECT_EQ(Get("/?info=ANN").body.find("?hlimage="), std::string::npos);
}

TEST_P(Deploy, OwnerChoicesLimitThePage) {
  DeployCard(CardDescription([](CardDocument& document) {
    CardObject* clicks = document.FindObject(905);
    clicks->left = 1;                    // no e-mail click
    clicks->height = 1;                  // no vCard
    document.FindObject(910)->left = 1;  // not shown in search
  }));
  // The page loses the mailto and vCard links, the vCard route answers 404, and the page carries a
  // noindex header, while the web link stays.
  const HttpAnswer page = Get("/?info=ANN");
  EXPECT_EQ(page.body.find("mailto:"), std::string::npos);
  EXPECT_NE(page.body.find("http://www.example.com"), std::string::npos);
  EXPECT_EQ(page.body.find("?vcard="), std::string::npos);
  EXPECT_EQ(page.Header("x-robots-tag"), "noindex, nofollow");
  EXPECT_EQ(Get("/?vcard=ANN").status, 404);
}

TEST_P(Deploy, HostileCardTextsAreEscapedAndUnsafeLinksDropped) {
  DeployCard(CardDescription([](CardDocument& document) {
    // PlaceLine puts hostile text on card lines, and SetInfo puts a javascript: link into
    // information item 76.
    PlaceLine(document, 1, "<script>alert(1)</script>", 100, 30, 0);
    PlaceLine(document, 76, "javascript:alert(1)", 200, 156, 2);
    PlaceLine(document, 79, "\"><img src=x onerror=alert(1)>", 200, 170, 3);
    document.SetInfo(76, "javascript:alert(1)");
  }));
  const HttpAnswer page = Get("/?info=ANN");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.body.find("<script"), std::string::npos);
  EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The texts still show, as text; neither becomes a link or markup.
  EXPECT_EQ(page.body.find("href=\"javascript:"), std::string::npos);
  EXPECT_EQ(page.body.find("<img src=x"), std::string::npos);
  // The quote and angle brackets come back as entities, so the text cannot close an attribute.
  EXPECT_NE(page.body.find("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_EQ(Get("/?vcard=ANN").body.find("javascript:"), std::string::npos);
}

TEST_P(Deploy, RefusedUploadsChangeNothing) {
  DeployCard();
  const std::string description = CardDescription();
  const std::string plainCard = GifOf(SyntheticCard());
  struct Case {
    const char* what;
    std::string key;
    std::string body;
    // The password defaults to the right one; only the first case overrides it.
    std::string password = kPassword;
  };
  const std::vector<Case> cases = {
      {"wrong password", "gifimage", StampedCard(kName), "secret8"},
      {"empty body", "gifimage", ""},
      {"not a GIF", "gifimage", "<html>hello</html>"},
      {"truncated GIF", "gifimage", card_.substr(0, card_.size() / 2)},
      {"unstamped card", "gifimage", plainCard},
      {"stamped for another account", "gifimage", StampedCard("bob")},
      {"stamped for another server", "gifimage", StampedCard(kName, "cards.example.org")},
      {"card too large in pixels", "gifimage", StampedCard(kName, kTestHost, 2100, 100)},
      {"card body over its limit", "gifimage", card_ + std::string(600 * 1024, '\0')},
      {"highlight of another size", "hlight73", GifOf(SyntheticCard(200, 100))},
      {"unknown highlight key", "hlight74", highlight_},
      {"garbage description", "gifinfo", std::string(300, 'x')},
      {"truncated description", "gifinfo", description.substr(0, description.size() - 9)},
  };
  const HttpAnswer before = Get("/?bizcard=ANN");
  // Any answer that does not start with "ANN" counts as a refusal.
  for (const Case& c : cases) {
    const std::string answer = Upload(c.key, kName, c.password, c.body).ProgramText();
    EXPECT_NE(answer.substr(0, 3), "ANN") << c.what << ": " << answer;
  }
  const HttpAnswer after = Get("/?bizcard=ANN");
  // After all the refusals the card's bytes and ETag are unchanged, highlight slot 1 is intact and
  // the page still has the e-mail link.
  EXPECT_EQ(after.body, before.body);
  EXPECT_EQ(after.Header("etag"), before.Header("etag"));
  EXPECT_EQ(Get("/?hlimage=ANN&n=1").body, highlight_);
  EXPECT_NE(Get("/?info=ANN").body.find("mailto:ann@example.com"), std::string::npos);
}

TEST_P(Deploy, BodiesBeyondTheRequestLimitAreCutOff) {
  DeployCard();
  // Refused as soon as the headers announce it, before any of the body is read.
  const std::string answer = SendRaw("POST " + AccountTarget("gifimage", kName, kPassword) +
                                         " HTTP/1.1\r\nHost: x\r\nContent-Length: 5242880\r\n\r\n",
                                     false);
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413");
  EXPECT_EQ(Get("/?bizcard=ANN").body, card_);
}

TEST_P(Deploy, TruncatedRequestBodyIsNotStored) {
  DeployCard();
  const std::string other = StampedCard(kName, kTestHost, 300, 150);
  // Only half of the announced body is sent. No answer comes back, and the stored card stays the
  // earlier one.
  const std::string request =
      "POST " + AccountTarget("gifimage", kName, kPassword) +
      " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(other.size()) + "\r\n\r\n" +
      other.substr(0, other.size() / 2);
  EXPECT_EQ(SendRaw(request, true), "");
  EXPECT_EQ(Get("/?bizcard=ANN").body, card_);
}

TEST_P(Deploy, UploadsSurviveARestart) {
  DeployCard();
  const std::string etag = Get("/?bizcard=ANN").Header("etag");
  StopServer();
  StartServer();
  const HttpAnswer card = Get("/?bizcard=ANN");
  EXPECT_EQ(card.body, card_);
  // The ETag is the same after a restart, as well as the bytes.
  EXPECT_EQ(card.Header("etag"), etag);
  EXPECT_EQ(Get("/?hlimage=ANN&n=15").body, highlight_);
}

QUELDA_ON_EACH_STORE(Deploy);

}  // namespace
}  // namespace quelda::server::testing
