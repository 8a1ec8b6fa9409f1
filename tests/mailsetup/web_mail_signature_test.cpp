/*
 * Checks that MakeWebMailSignature builds an HTML table and a plain-text signature from the
 * settings and a source. It turns a Windows-1252 display name into UTF-8 and writes the source's
 * name percent-encoded in each link.
 */
#include "mailsetup/web_mail_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace quelda {
namespace {

// The space in "JO SMITH" shows up as %20 in every link below, and "CARD HINT" follows &#13 in the
// card image's ALT text.
const SignatureSource kSource{"http://cards.example/", "JO SMITH", "CARD HINT", "ICON HINT"};

TEST(WebMailSignature, TheTableOfTheSignaturePageAsUtf8) {
  SignatureSettings settings;
  settings.DisplayName = "Jos\xe9";  // Windows-1252
  const WebMailSignature signature = MakeWebMailSignature(settings, kSource);
  EXPECT_EQ(signature.html,
            "<TABLE><TBODY><TR><TD VALIGN=\"top\">\r\n"
            "<A HREF=\"http://cards.example/?info=JO%20SMITH\" TARGET=\"new\">\r\n"
            "<IMG SRC=\"http://cards.example/?bizcard=JO%20SMITH\"\r\n"
            " ALT=\"Jos\xc3\xa9&#13CARD HINT\"\r\n BORDER=0></A>\r\n</TD><TD VALIGN=\"top\">\r\n"
            "<A HREF=\"http://cards.example/?click=JO%20SMITH\" TARGET=\"new\">\r\n"
            "<IMG ISMAP SRC=\"http://cards.example/?banner=JO%20SMITH\"\r\n"
            " ALT=\"\"\r\n BORDER=0></A>\r\n</TD></TR></TBODY></TABLE>");
  // The text form is the UTF-8 name, then the info link, each ending in a newline.
  EXPECT_EQ(signature.text, "Jos\xc3\xa9\nhttp://cards.example/?info=JO%20SMITH\n");
}

TEST(WebMailSignature, IconAndNoName) {
  SignatureSettings settings;
  settings.ShowCard = false;
  const WebMailSignature signature = MakeWebMailSignature(settings, kSource);
  // With ShowCard off the HTML links an ?icon= image, and the default empty name leaves only the
  // link line in the text.
  EXPECT_NE(signature.html.find("?icon=JO%20SMITH"), std::string::npos);
  EXPECT_EQ(signature.text, "http://cards.example/?info=JO%20SMITH\n");
  // For these settings both HTML entry points give the same string.
  EXPECT_EQ(SignatureHtmlUtf8(settings, kSource), RenderSignatureHtml(settings, kSource));
}

}  // namespace
}  // namespace quelda
