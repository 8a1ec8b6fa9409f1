#include "server/card_pages.h"

#include "server/query.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

constexpr std::string_view kBaseStyles =
    "body{font-family:sans-serif;margin:2em;color:#222;background:#fafafa}"
    "h1{font-size:1.4em}a{color:#0645ad}img{border:0}";

}  // namespace

std::string NameParameter(const std::string& name) { return EscapeHtml(PercentEncode(name)); }

Reply PageReply(int status, std::string_view title, std::string_view bodyHtml,
                std::string_view styles, const HeaderList& extraHeaders, std::string_view headHtml,
                FormTarget forms) {
  const std::string nonce = RandomHex(16);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  page += title;
  page += "</title>";
  page += headHtml;
  page += "<style nonce=\"" + nonce + "\">";
  page += kBaseStyles;
  page += styles;
  page += "</style></head><body>\n";
  page += bodyHtml;
  page += "\n</body></html>\n";
  return HtmlReply(status, std::move(page), extraHeaders, nonce, forms);
}

Reply NotFoundPage(std::string_view message) {
  return PageReply(404, "Not found", "<h1>Not found</h1><p>" + EscapeHtml(message) + "</p>");
}

Reply NoCardPage(const std::string& name) {
  return PageReply(
      404, "No card",
      "<h1>No card</h1><p>There is no card for " + EscapeHtml(name) + " on this server.</p>");
}

Reply CardTestPage(const std::string& name, const std::string& refresh) {
  const std::string who = NameParameter(name);
  const std::string again = EscapeHtml(PercentEncode(refresh));
  std::string body = "<h1>Your card as your correspondents see it</h1>\n";
  body += "<table><tr><td><a href=\"?info=" + who + "\"><img src=\"?bizcard=" + who +
          "&amp;refresh=" + again + "\" alt=\"card\"></a></td>";
  body += "<td><a href=\"?click=" + who + "\"><img src=\"?banner=" + who + "&amp;refresh=" + again +
          "\" alt=\"\"></a></td></tr></table>\n";
  body += "<p>The small picture a signature can show instead:</p><p><a href=\"?info=" + who +
          "\"><img src=\"?icon=" + who + "&amp;refresh=" + again + "\" alt=\"icon\"></a></p>\n";
  body += "<p><a href=\"?info=" + who + "\">Your personal page</a></p>";
  return PageReply(200, "Card test: " + EscapeHtml(name), body);
}

Reply DisplayCardPage(const std::string& name, bool validName) {
  if (!validName) return NotFoundPage("There is no such card.");
  const std::string who = NameParameter(name);
  return PageReply(200, "Card of " + EscapeHtml(name),
                   "<h1>Business card</h1><p><a href=\"?info=" + who + "\"><img src=\"?bizcard=" +
                       who + "\" alt=\"card of " + EscapeHtml(name) + "\"></a></p>");
}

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
