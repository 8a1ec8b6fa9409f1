// The personal page a recipient lands on from a card, its QR code and the design gallery: what
// they show of a card description, and what the owner's choices keep off them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "server/card_description.h"
#include "server/server_fixture.h"

namespace quelda::server::testing {
namespace {

constexpr const char* kName = "ann";
constexpr const char* kPassword = "secret7";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The output of a shell command, or nothing when it failed.
std::optional<std::string> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

bool HaveCommand(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").has_value();
}

class PersonalPage : public OnEachStore<ServerFixture> {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Register(kName, kPassword).ProgramText().substr(0, 3), "ANN");
  }

  void Deploy(const std::string& description) {
    ASSERT_EQ(Upload("gifimage", kName, kPassword, StampedCard(kName)).ProgramText(), "ANN");
    ASSERT_EQ(Upload("gifinfo", kName, kPassword, description).ProgramText(), "ANN");
    ASSERT_EQ(Upload("hlight73", kName, kPassword, GifOf(SyntheticCard())).ProgramText(), "ANN");
  }
};

TEST_P(PersonalPage, ShowsTheNameAsTheCardWritesItAndTheContactDetails) {
  Deploy(CardDescription([](CardDocument& document) {
    document.SetInfo(1, "Dr.");
    document.SetInfo(2, "Ann <b>&");
    PlaceLine(document, 1, "Dr. Ann <b>& Lee", 100, 30, 0);
    document.SetInfo(173, "Designer");
    document.SetInfo(45, "+1 (555) 0199");
    document.SetInfoNumber(42, 4);  // a mobile phone
    document.SetInfo(51, "555-0111");
    document.SetInfoNumber(48, 3);  // a fax
  }));
  const HttpAnswer page = Get("/?info=ann");
  ASSERT_EQ(page.status, 200);
  EXPECT_TRUE(Contains(page.body, "<h1>Dr. Ann &lt;b&gt;&amp; Lee</h1>")) << page.body;
  EXPECT_FALSE(Contains(page.body, "<b>"));
  EXPECT_TRUE(Contains(page.body, "<title>Dr. Ann &lt;b&gt;&amp; Lee</title>"));
  EXPECT_TRUE(Contains(page.body, "Designer, Lee &amp; Sons"));
  // Link previews: absolute addresses of this server.
  const std::string root = BaseConfig(dataFolder_).publicRoot;
  EXPECT_TRUE(Contains(page.body, "property=\"og:title\" content=\"Dr. Ann &lt;b&gt;&amp; Lee\""));
  EXPECT_TRUE(Contains(page.body, "property=\"og:image\" content=\"" + root + "?bizcard=ANN\""))
      << page.body;
  EXPECT_TRUE(Contains(page.body, "property=\"og:description\" content=\"Designer"));
  // Contact details with their links: dialling takes the digits, a fax is not dialled.
  EXPECT_TRUE(Contains(page.body, "href=\"tel:+15550199\""));
  EXPECT_TRUE(Contains(page.body, "<small>Mobile</small>"));
  EXPECT_TRUE(Contains(page.body, "555-0111 <small>Fax</small>"));
  EXPECT_FALSE(Contains(page.body, "tel:5550111"));
  EXPECT_TRUE(Contains(page.body, "1 Main St<br>Springfield, IL 62701"));
  EXPECT_TRUE(Contains(page.body, ">Add to contacts</a>"));
  EXPECT_TRUE(Contains(page.body, "<img src=\"?qr=ANN\""));
  EXPECT_LT(page.body.size(), 20u * 1024) << "the page should stay small before its images";
}

TEST_P(PersonalPage, AreasAreSharesOfTheCardSoTheyFollowAScaledCard) {
  Deploy(CardDescription());
  const std::string body = Get("/?info=ANN").body;
  // The e-mail line of the description: left 200, top 140, 15 characters of 8 pixels, 14 high,
  // on a card of 336 by 192.
  EXPECT_TRUE(Contains(body, "{left:59.5238%;top:72.9167%;width:35.7143%;height:7.2917%}")) << body;
  EXPECT_TRUE(Contains(body, ".card{width:336px}"));
  EXPECT_TRUE(Contains(body, "width=\"336\" height=\"192\" alt=\"Business card of Ann Lee\""));
}

TEST_P(PersonalPage, HiddenLinesStayOffThePageAndTheVcard) {
  // The QR code is drawn from the vCard, so what the vCard leaves out it leaves out too.
  Deploy(CardDescription([](CardDocument& document) {
    document.SetInfo(45, "555-0199");
    PlaceLine(document, 45, "555-0199", 10, 170, 0);
    document.SetHidden(45, true);
    document.SetHidden(73, true);
    document.SetHidden(15, true);
  }));
  const std::string page = Get("/?info=ANN").body;
  const std::string vcard = Get("/?vcard=ANN").body;
  for (const char* hidden : {"ann@example.com", "555-0199", "1 Main St"}) {
    EXPECT_FALSE(Contains(page, hidden)) << hidden;
    EXPECT_FALSE(Contains(vcard, hidden)) << hidden;
  }
  // What is not hidden is still there.
  EXPECT_TRUE(Contains(page, "www.example.com"));
  EXPECT_TRUE(Contains(vcard, "URL:http://www.example.com"));
  EXPECT_TRUE(Contains(vcard, "Springfield"));
}

TEST_P(PersonalPage, ClicksSwitchedOffStayOff) {
  struct Case {
    const char* what;
    void (*switchOff)(CardObject& clicks);
    std::vector<std::string> absent;
    std::vector<std::string> stillShown;
  };
  const std::vector<Case> cases = {
      {"e-mail", [](CardObject& c) { c.left = 1; }, {"mailto:"}, {">ann@example.com<"}},
      {"web",
       [](CardObject& c) { c.top = 1; },
       {"href=\"http://www.example.com\""},
       {">www.example.com<"}},
      {"street", [](CardObject& c) { c.width = 1; }, {"maps/map.adp"}, {"1 Main St<br>"}},
      {"vCard",
       [](CardObject& c) { c.height = 1; },
       {"?vcard=", "?qr=", "Add to contacts"},
       {"mailto:ann@example.com"}},
  };
  for (const Case& c : cases) {
    Deploy(
        CardDescription([&](CardDocument& document) { c.switchOff(*document.FindObject(905)); }));
    const std::string page = Get("/?info=ANN").body;
    for (const std::string& text : c.absent)
      EXPECT_FALSE(Contains(page, text)) << c.what << ": " << text;
    for (const std::string& text : c.stillShown)
      EXPECT_TRUE(Contains(page, text)) << c.what << ": " << text;
  }
  EXPECT_EQ(Get("/?qr=ANN").status, 404);  // the last case: no vCard, so no code of it
}

TEST_P(PersonalPage, SearchOptionsDecideWhatEnginesMayKeep) {
  Deploy(CardDescription([](CardDocument& document) { document.FindObject(910)->top = 1; }));
  const std::string withoutText = Get("/?info=ANN").body;
  EXPECT_FALSE(Contains(withoutText, "Text on the card"));
  EXPECT_TRUE(Contains(withoutText, "data-nosnippet"));
  Deploy(CardDescription());
  const std::string withText = Get("/?info=ANN").body;
  EXPECT_TRUE(Contains(withText, "<summary>Text on the card</summary>"));
  EXPECT_FALSE(Contains(withText, "data-nosnippet"));
}

TEST_P(PersonalPage, QrCodeReadsAsTheVcard) {
  // A Windows-1252 name that the vCard carries as UTF-8.
  Deploy(CardDescription([](CardDocument& document) { document.SetInfo(2, "\xC4nn\xE4"); }));
  const HttpAnswer qr = Get("/?qr=ANN");
  ASSERT_EQ(qr.status, 200);
  EXPECT_EQ(qr.Header("content-type"), "image/svg+xml");
  EXPECT_EQ(qr.Header("content-security-policy"), "default-src 'none'");
  EXPECT_EQ(Get("/?qr=NOBODY").status, 404);
  if (!HaveCommand("zbarimg") || !HaveCommand("convert"))
    GTEST_SKIP()
        << "zbarimg (zbar-tools) or convert (imagemagick) is missing: run scripts/setup.sh";
  const std::filesystem::path folder = dataFolder_ / "qr";
  std::filesystem::create_directories(folder);
  const std::filesystem::path svg = folder / "qr.svg";
  std::ofstream(svg, std::ios::binary) << qr.body;
  const std::filesystem::path png = folder / "qr.png";
  ASSERT_TRUE(RunCommand("rsvg-convert -o '" + png.string() + "' '" + svg.string() + "' 2>&1"));
  const std::optional<std::string> read = RunCommand("zbarimg --raw -q '" + png.string() + "'");
  ASSERT_TRUE(read) << "zbarimg found no code";
  std::string text = *read;
  if (!text.empty() && text.back() == '\n') text.pop_back();  // zbarimg ends each code with one
  EXPECT_EQ(text, Get("/?vcard=ANN").body);
}

TEST_P(PersonalPage, GalleryOffersEveryDesignWithItsPreview) {
  std::filesystem::create_directories(dataFolder_ / "templates");
  std::ofstream(dataFolder_ / "templates" / "Blue_Waves.at", std::ios::binary) << CardDescription();
  std::ofstream(dataFolder_ / "templates" / "Blue_Waves.gif", std::ios::binary)
      << GifOf(SyntheticCard());
  std::ofstream(dataFolder_ / "templates" / "Plain.at", std::ios::binary) << CardDescription();
  const std::string gallery = Get("/?page=1200").body;
  EXPECT_TRUE(Contains(gallery, "<ul class=\"grid\">"));
  EXPECT_TRUE(Contains(gallery, "<img src=\"?galleryimage=Blue_Waves\""));
  EXPECT_TRUE(Contains(gallery, "alt=\"Preview of the design Blue Waves\""));
  EXPECT_TRUE(Contains(gallery, "<h2>Blue Waves</h2>"));
  EXPECT_TRUE(Contains(gallery, "<h2>Plain</h2>"));
  EXPECT_FALSE(Contains(gallery, "?galleryimage=Plain"));
  for (const char* design : {"Blue_Waves", "Plain"}) {
    EXPECT_TRUE(Contains(gallery, "href=\"?gallery=" + std::string(design) +
                                      "\" type=\"application/x-quelda-template\""))
        << design;
  }
  EXPECT_TRUE(Contains(gallery, ">Use this design</a>"));
}

QUELDA_ON_EACH_STORE(PersonalPage);

}  // namespace
}  // namespace quelda::server::testing
