/*
 * Builds whole HTML pages and their replies. PageReply wraps a title, an already escaped body and
 * optional extra styles in one document with the shared style sheet, then passes the page and its
 * nonce to HtmlReply. The other functions build their bodies from fixed text and from names taken
 * from the request. Each name goes through EscapeHtml before it appears as text, and through
 * NameParameter before it goes into a link's query string.
 */
#include "server/card_pages.h"

#include "server/query.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

// The one style sheet of every page: system fonts only, a light and a dark look after the
// reader's setting, contrast of at least 4.5:1 for all text in both.
constexpr std::string_view kBaseStyles =
    ":root{color-scheme:light dark;--bg:#f4f5f7;--fg:#1c2230;--muted:#4b5563;--panel:#fff;"
    "--line:#d6dae1;--link:#0b57d0;--button:#0b57d0;--on-button:#fff}"
    "@media(prefers-color-scheme:dark){:root{--bg:#12151a;--fg:#e6e8eb;--muted:#aab1bd;"
    "--panel:#1c2129;--line:#353c47;--link:#8ab4f8;--button:#8ab4f8;--on-button:#0b1220}}"
    "*{box-sizing:border-box}"
    "body{margin:0;font:1rem/1.5 system-ui,-apple-system,'Segoe UI',Roboto,'Liberation Sans',"
    "sans-serif;color:var(--fg);background:var(--bg)}"
    "main{max-width:68rem;margin:0 auto;padding:1.5rem 1rem 3rem}"
    "h1{font-size:1.75rem;line-height:1.2;margin:.25rem 0 .5rem}h2{font-size:1.15rem;margin:0 0 "
    ".75rem}a{color:var(--link)}a:focus-visible{outline:3px solid var(--link);outline-offset:2px}"
    "img{border:0;max-width:100%;height:auto}.sub{color:var(--muted);margin:0 0 1rem}"
    ".panel{background:var(--panel);border:1px solid var(--line);border-radius:.75rem;"
    "padding:1rem 1.25rem}"
    ".button{display:inline-block;padding:.6rem 1.2rem;border-radius:.5rem;background:"
    "var(--button);color:var(--on-button);font-weight:600;text-decoration:none}"
    ".error{color:#b3261e}@media(prefers-color-scheme:dark){.error{color:#f2b8b5}}"
    "input,button{font:inherit}.single{max-width:26rem}.single .preview{margin:0 0 1rem}"
    // The gallery: a grid of design previews.
    ".grid{list-style:none;padding:0;display:grid;gap:1rem;"
    "grid-template-columns:repeat(auto-fill,minmax(15rem,1fr))}"
    ".grid li{display:flex;flex-direction:column;gap:.5rem}"
    ".grid h2{font-size:1rem;margin:0}.grid .button{align-self:flex-start;margin-top:auto}"
    ".preview{aspect-ratio:7/4;display:flex;align-items:center;justify-content:center;"
    "background:var(--bg);border-radius:.4rem}"
    ".preview img{max-height:100%;object-fit:contain}";

}  // namespace

// Percent-encoding comes first so the name is valid in a query string, and HTML escaping comes
// second so the encoded text is valid in an attribute. Reversing the order would percent-encode
// the entities that the escaping adds.
std::string NameParameter(const std::string& name) { return EscapeHtml(PercentEncode(name)); }

Reply PageReply(int status, std::string_view title, std::string_view bodyHtml,
                std::string_view styles, const HeaderList& extraHeaders, std::string_view headHtml,
                FormTarget forms) {
  // Each reply gets its own nonce, which goes both into the style element and to HtmlReply, so the
  // two always match.
  const std::string nonce = RandomHex(16);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><meta name=\"color-scheme\" content=\"light "
      "dark\"><title>";
  // The title is inserted as it is. Callers escape any name in it, as CardTestPage and
  // DisplayCardPage do with EscapeHtml.
  page += title;
  page += "</title>";
  // Extra head markup is inserted raw, before the style element.
  page += headHtml;
  page += "<style nonce=\"" + nonce + "\">";
  // The base sheet comes before the page's own styles, so a page rule of equal specificity
  // overrides the base one by coming later.
  page += kBaseStyles;
  page += styles;
  page += "</style></head><body><main>\n";
  page += bodyHtml;
  page += "\n</main></body></html>\n";
  return HtmlReply(status, std::move(page), extraHeaders, nonce, forms);
}

Reply NotFoundPage(std::string_view message) {
  // The message is escaped, so a caller may pass plain text.
  return PageReply(404, "Not found", "<h1>Not found</h1><p>" + EscapeHtml(message) + "</p>");
}

// The requested name is echoed, escaped, so the reader sees which name was not found.
Reply NoCardPage(const std::string& name) {
  return PageReply(
      404, "No card",
      "<h1>No card</h1><p>There is no card for " + EscapeHtml(name) + " on this server.</p>");
}

Reply CardTestPage(const std::string& name, const std::string& refresh) {
  const std::string who = NameParameter(name);
  // The refresh value is carried into each image link in the same encoded and escaped form as the
  // name.
  const std::string again = EscapeHtml(PercentEncode(refresh));
  std::string body = "<h1>Your card as your correspondents see it</h1>\n";
  // Inside an attribute the query separator is written as "&amp;". The browser turns it back into
  // "&" before it requests the image.
  body += "<table><tr><td><a href=\"?info=" + who + "\"><img src=\"?bizcard=" + who +
          "&amp;refresh=" + again + "\" alt=\"card\"></a></td>";
  // The banner image has an empty alt text, so screen readers skip it.
  body += "<td><a href=\"?click=" + who + "\"><img src=\"?banner=" + who + "&amp;refresh=" + again +
          "\" alt=\"\"></a></td></tr></table>\n";
  // The icon uses the same refresh value, so all three images are fetched again when the number
  // changes.
  body += "<p>The small picture a signature can show instead:</p><p><a href=\"?info=" + who +
          "\"><img src=\"?icon=" + who + "&amp;refresh=" + again + "\" alt=\"icon\"></a></p>\n";
  body += "<p><a href=\"?info=" + who + "\">Your personal page</a></p>";
  return PageReply(200, "Card test: " + EscapeHtml(name), body);
}

Reply DisplayCardPage(const std::string& name, bool validName) {
  // An invalid name is never echoed. The reader gets a general not-found message instead.
  if (!validName) return NotFoundPage("There is no such card.");
  const std::string who = NameParameter(name);
  // The name appears three times: percent-encoded in both links, and escaped in the title and alt
  // text.
  return PageReply(200, "Card of " + EscapeHtml(name),
                   "<h1>Business card</h1><p><a href=\"?info=" + who + "\"><img src=\"?bizcard=" +
                       who + "\" alt=\"card of " + EscapeHtml(name) + "\"></a></p>");
}

// The body is fixed text only, so nothing in it needs escaping.
Reply ClickOptionsHelpPage() {
  return PageReply(
      200, "Card click options",
      "<h1 id=\"texttop\">What your card does when it is clicked</h1>"
      "<p>Every message you send carries your card as a picture held on this server, so "
      "correspondents always see your latest card. A click on the card opens your personal "
      "page, where the parts you chose react to the pointer:</p><ul>"
      "<li>an e-mail address opens a new message to it;</li>"
      "<li>a Web address opens the site;</li>"
      "<li>a street address opens a street map;</li>"
      "<li>a link downloads your vCard, for the address book.</li></ul>"
      "<p>The search options decide whether the page may be found by search engines and with "
      "which keywords.</p>");
}

}  // namespace quelda::server
