/*
 * Checks the HTML and RTF signatures built for the signature page, and the tag expander used for
 * page templates. RenderSignatureHtml turns SignatureSettings and a SignatureSource (server root,
 * account name, card hint, icon hint) into a page. The tests compare either the whole page or
 * single lines picked out with LineWith. MakeSignatureSource is checked on building that source
 * from the loaded texts and a raw account name. ExpandPageTemplate is driven by a small
 * replacement callback.
 */
#include "mailsetup/signature_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mailsetup/page_template.h"
#include "text/lang.h"

namespace quelda {
namespace {

// Shared by the rendering tests; the account name is already in the upper-case, space-free form
// that MakeSignatureSource gives, as in the test below where "  jo smith " becomes "JOSMITH".
const SignatureSource kSource{"http://cards.example:8617/zindral/", "JOSMITH", "CARD HINT",
                              "ICON HINT"};

// The line of the page that holds the given attribute.
std::string LineWith(const std::string& page, const std::string& needle) {
  // Only the first match counts, so the needle must pick out a single line of the page.
  const std::size_t at = page.find(needle);
  if (at == std::string::npos) return {};
  // With no newline before the match, rfind gives npos and npos + 1 wraps to 0, so a match on the
  // first line starts at the page's start.
  const std::size_t start = page.rfind('\n', at) + 1;
  // Page lines end in "\r\n", so cutting at '\r' drops the break; with no '\r' after the match,
  // find gives npos and substr keeps the rest.
  return page.substr(start, page.find('\r', at) - start);
}

// Default settings give the card image (?bizcard=) with the bare card hint, and the banner with an
// empty ALT; the trailing "\r\n\r\n \r\n " belongs to the expected output.
TEST(SignaturePage, WholePageForACard) {
  SignatureSettings settings;
  EXPECT_EQ(RenderSignatureHtml(settings, kSource),
            "<HTML>\r\n<BR><BR><BR>\r\n<TABLE><TBODY><TR><TD VALIGN=\"top\">\r\n"
            "<A HREF=\"http://cards.example:8617/zindral/?info=JOSMITH\" TARGET=\"new\">\r\n"
            "<IMG SRC=\"http://cards.example:8617/zindral/?bizcard=JOSMITH\"\r\n"
            " ALT=\"CARD HINT\"\r\n BORDER=0></A>\r\n</TD><TD VALIGN=\"top\">\r\n"
            "<A HREF=\"http://cards.example:8617/zindral/?click=JOSMITH\" TARGET=\"new\">\r\n"
            "<IMG ISMAP SRC=\"http://cards.example:8617/zindral/?banner=JOSMITH\"\r\n"
            " ALT=\"\"\r\n BORDER=0></A>\r\n</TD></TR></TBODY></TABLE> \r\n</HTML>\r\n\r\n \r\n ");
}

// One row sets three settings fields, then gives the card-image line and the hint line exactly as
// LineWith returns them.
struct ImageCase {
  const char* name;
  std::string displayName;
  bool showCard;
  SetupOrigin origin;
  const char* image;  // the card image's line
  const char* alt;    // the hint's line
};

class SignatureImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(SignatureImage, ChoosesImageAndHint) {
  const ImageCase& c = GetParam();
  SignatureSettings settings;
  settings.DisplayName = c.displayName;
  settings.ShowCard = c.showCard;
  settings.Origin = c.origin;
  const std::string page = RenderSignatureHtml(settings, kSource);
  // The banner's tag reads "<IMG ISMAP SRC=", so this needle finds only the card or icon image.
  EXPECT_EQ(LineWith(page, "<IMG SRC="), c.image);
  // " ALT=\"" is six characters, so c.alt[6] is the hint's first character: "CARD HINT" gives the
  // needle ` ALT="C`, which cannot match the banner's empty ` ALT=""`.
  EXPECT_EQ(LineWith(page, " ALT=\"" + std::string(1, c.alt[6])), c.alt);
}

// A display name goes before the card hint, joined by "&#13"; with ShowCard off from the account
// menu, the icon image and icon hint are used instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureImage,
    ::testing::Values(ImageCase{"NoNameCard", "", true, SetupOrigin::kAccountMenu,
                                "<IMG SRC=\"http://cards.example:8617/zindral/?bizcard=JOSMITH\"",
                                " ALT=\"CARD HINT\""},
                      ImageCase{"NamedCard", "Jo Smith", true, SetupOrigin::kStartUp,
                                "<IMG SRC=\"http://cards.example:8617/zindral/?bizcard=JOSMITH\"",
                                " ALT=\"Jo Smith&#13CARD HINT\""},
                      ImageCase{"Icon", "", false, SetupOrigin::kAccountMenu,
                                "<IMG SRC=\"http://cards.example:8617/zindral/?icon=JOSMITH\"",
                                " ALT=\"ICON HINT\""},
                      // The banner menu forces the card image but not its hint.
                      ImageCase{"BannerMenuForcesCard", "", false, SetupOrigin::kBannerMenu,
                                "<IMG SRC=\"http://cards.example:8617/zindral/?bizcard=JOSMITH\"",
                                " ALT=\"ICON HINT\""},
                      // A name cannot close the attribute or add markup.
                      ImageCase{"NameEscaped", "A \"B\" <i>&", true, SetupOrigin::kStartUp,
                                "<IMG SRC=\"http://cards.example:8617/zindral/?bizcard=JOSMITH\"",
                                " ALT=\"A &quot;B&quot; &lt;i&gt;&amp;&#13CARD HINT\""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// LoadBuiltInTexts must run first, since both hints are taken from the table.
TEST(SignaturePage, SourceUsesTheNormalisedNameAndTheTexts) {
  TextTable texts;
  texts.LoadBuiltInTexts();
  // Every space is removed and the rest upper-cased ("  jo smith " to "JOSMITH"), while the server
  // root passes through unchanged.
  const SignatureSource source = MakeSignatureSource(texts, "http://h:1/", "  jo smith ");
  EXPECT_EQ(source.accountName, "JOSMITH");
  EXPECT_EQ(source.serverRoot, "http://h:1/");
  EXPECT_EQ(source.cardHint,
            "Click this card to send me an email, to reach my Web site, or to find out more "
            "about this business card.");
  EXPECT_EQ(source.iconHint,
            "Click on this picture to send me an email, to reach my Web site, or to see my "
            "current business card.");
}

// The quote and ampersand are percent-encoded in the links (%22, %26), and the raw name appears
// nowhere, not even in the hints.
TEST(SignaturePage, OddAccountNameCannotBreakTheLinks) {
  SignatureSource source = kSource;
  source.accountName = "A\"&B";
  const std::string page = RenderSignatureHtml(SignatureSettings{}, source);
  EXPECT_NE(page.find("?info=A%22%26B\""), std::string::npos);
  EXPECT_EQ(page.find("A\"&B"), std::string::npos);
}

TEST(SignaturePage, RtfIsSevenLinesWithoutTrailingBreak) {
  const std::string rtf = RenderSignatureRtf();
  // rfind from position 0 can only match at the start, so this checks that the RTF begins with the
  // header.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  // Six line breaks make seven lines, and the last line ends in "s20 }" with no break after it.
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '\n'), 6);
  EXPECT_EQ(rtf.substr(rtf.size() - 5), "s20 }");
}

struct TemplateCase {
  const char* name;
  const char* page;
  const char* expanded;
};

class PageTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(PageTemplate, ReplacesTagsOnce) {
  // Tag "A" yields text that is itself a tag, "B" yields "b", and any other tag yields nothing, so
  // unknown tags vanish.
  const auto replace = [](std::string_view tag) -> std::string {
    if (tag == "A") return "<#A>";  // a replacement holding a tag is not expanded again
    if (tag == "B") return "b";
    return {};
  };
  EXPECT_EQ(ExpandPageTemplate(GetParam().page, replace), GetParam().expanded);
}

// Tag names are case-sensitive, so "<#b>" counts as unknown. Text after the name up to '>' is
// ignored. A "<#" with no closing '>' is kept as written, even after a tag that did close.
INSTANTIATE_TEST_SUITE_P(Cases, PageTemplate,
                         ::testing::Values(TemplateCase{"Plain", "no tags", "no tags"},
                                           TemplateCase{"Adjacent", "<#B><#B>x", "bbx"},
                                           TemplateCase{"NotRescanned", "[<#A>]", "[<#A>]"},
                                           TemplateCase{"CaseMatters", "<#b>.", "."},
                                           TemplateCase{"Unknown", "x<#NOPE>y", "xy"},
                                           TemplateCase{"Parameters", "<#B width=3>", "b"},
                                           TemplateCase{"Unclosed", "a<#B", "a<#B"},
                                           TemplateCase{"UnclosedAfterTag", "<#B>a<#B", "ba<#B"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quelda
