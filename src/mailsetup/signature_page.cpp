/*
 * Builds the signature page a mail program shows. A SignatureSource bundles the service root, the
 * normalised account name and the two hint texts, and RenderSignatureHtml fills the fixed page
 * template's tags from it and from the settings. The account name is percent-escaped for the query
 * strings, while the server root and the hint texts are HTML-escaped, because each lands in a
 * different context. The RTF companion is a fixed document with no tags.
 */
#include "mailsetup/signature_page.h"

#include "base/html_escape.h"
#include "mailsetup/page_template.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Text ids looked up in the TextTable for the card's hint and the icon's hint.
constexpr int kCardHintText = 1401;
constexpr int kIconHintText = 1402;

// Each <#NAME> tag is replaced by ExpandPageTemplate through the callback in RenderSignatureHtml,
// so every SERVER and USERNAME occurrence gets the same value.
constexpr std::string_view kPageTemplate =
    "<HTML>\r\n"
    "<BR><BR><BR>\r\n"
    "<TABLE><TBODY><TR><TD VALIGN=\"top\">\r\n"
    "<A HREF=\"<#SERVER>?info=<#USERNAME>\" TARGET=\"new\">\r\n"
    "<IMG SRC=\"<#SERVER>?<#CARDORICON>=<#USERNAME>\"\r\n"
    " ALT=\"<#CARDNAME>\"\r\n"
    " BORDER=0></A>\r\n"
    "</TD><TD VALIGN=\"top\">\r\n"
    "<A HREF=\"<#SERVER>?click=<#USERNAME>\" TARGET=\"new\">\r\n"
    "<IMG ISMAP SRC=\"<#SERVER>?banner=<#USERNAME>\"\r\n"
    " ALT=\"\"\r\n"
    " BORDER=0></A>\r\n"
    "</TD></TR></TBODY></TABLE> \r\n"
    "</HTML>\r\n"
    "\r\n"
    " \r\n"
    " ";

constexpr std::string_view kRtfTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\fromtext \\deff0{\\fonttbl\r\n"
    "{\\f0\\fswiss Arial;}\r\n"
    "{\\f1\\fmodern Courier New;}\r\n"
    "{\\f2\\fnil\\fcharset2 Symbol;}\r\n"
    "{\\f3\\fmodern\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\uc1\\pard\\plain\\deftab360 \\f0\\fs20 }";

// Comparing the ranges on an unsigned byte puts every byte above 127 outside the set, so such
// bytes are always percent-escaped.
bool IsUnreservedUrlByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The hint of the card or icon: the person's name on a line of its own above the fixed text.
std::string CardName(const SignatureSettings& settings, const SignatureSource& source) {
  // The name is joined to the fixed hint by a carriage-return character reference. An empty name
  // therefore leaves only the hint, with no leading break.
  std::string name = EscapeHtml(settings.DisplayName);
  if (!name.empty()) name += "&#13";
  // The hint text is chosen by ShowCard alone.
  return name + EscapeHtml(settings.ShowCard ? source.cardHint : source.iconHint);
}

}  // namespace

SignatureSource MakeSignatureSource(const TextTable& texts, std::string_view server_root,
                                    std::string_view account_name) {
  // The braces fill the fields in declaration order: serverRoot, accountName, cardHint, iconHint.
  return {std::string(server_root), NormaliseUserName(account_name),
          texts.LookupText(kCardHintText), texts.LookupText(kIconHintText)};
}

std::string_view SignaturePageTemplate() { return kPageTemplate; }

std::string RenderSignatureHtml(const SignatureSettings& settings, const SignatureSource& source) {
  // The name is escaped once and reused for every USERNAME tag. Its output holds only letters,
  // digits, "-", ".", "_", "~" and "%", so it needs no HTML escaping on top.
  const std::string user = EscapeUrlValue(source.accountName);
  // A banner-menu origin forces the card image whatever ShowCard says.
  const bool card = settings.ShowCard || settings.Origin == SetupOrigin::kBannerMenu;
  return ExpandPageTemplate(kPageTemplate, [&](std::string_view tag) -> std::string {
    if (tag == "USERNAME") return user;
    if (tag == "CARDNAME") return CardName(settings, source);
    if (tag == "CARDORICON") return card ? "bizcard" : "icon";
    if (tag == "SERVER") return EscapeHtml(source.serverRoot);
    // Any tag not handled here expands to empty text.
    return {};
  });
}

std::string RenderSignatureRtf() { return std::string(kRtfTemplate); }

// Each byte is taken alone, so a multi-byte character becomes several escapes. For example, "a b"
// gives "a%20b": the space is 0x20, its high nibble 2 and its low nibble 0.
std::string EscapeUrlValue(std::string_view bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreservedUrlByte(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace quelda
