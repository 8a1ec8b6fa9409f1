/*
 * Builds the texts of the password-reset steps: the mail, the form, the expired page and the done
 * page. It also reads the posted form back. The form posts to "?reset=" plus the token, and the
 * route table sends that POST to the credential lane. ReadResetForm returns either a password or
 * an error, never both, so a caller can show the form again with the error.
 */
#include "server/reset_pages.h"

#include "base/codepage.h"
#include "document/card_document.h"
#include "server/card_pages.h"
#include "server/query.h"
#include "server/safe_links.h"
#include "server/server_limits.h"

namespace quelda::server {

// Plain mail text with CRLF line ends. The name and the link are inserted unescaped because this
// is not HTML.
std::string ResetMailText(const std::string& name, const std::string& link) {
  return "Hello,\r\n\r\nsomeone asked to reset the password of the Zindral account " + name +
         ".\r\nTo choose a new password, open this link within one hour:\r\n\r\n" + link +
         "\r\n\r\nIf you did not ask for this, ignore this message; your password stays as it "
         "is.\r\n";
}

// The token is percent-encoded for the query and then HTML-escaped for the attribute. The error
// paragraph appears only when an error is given.
Reply ResetFormPage(const std::string& token, std::string_view error) {
  std::string body = "<h1>Choose a new password</h1>\n";
  if (!error.empty()) body += "<p class=\"error\">" + EscapeHtml(error) + "</p>\n";
  body += "<form method=\"post\" action=\"?reset=" + EscapeHtml(PercentEncode(token)) +
          "\">"
          "<p><label>New password <input type=\"password\" name=\"password\" minlength=\"6\" "
          "required></label></p>"
          "<p><label>Once more <input type=\"password\" name=\"confirm\" minlength=\"6\" "
          "required></label></p>"
          "<p><button type=\"submit\">Set the password</button></p></form>";
  // The one page with a form: it is sent back here.
  return PageReply(200, "New password", body, {}, {}, {}, FormTarget::kSelf);
}

// Sent with status 404 rather than 200.
Reply ResetExpiredPage() {
  return PageReply(404, "Link expired",
                   "<h1>This link is no longer valid</h1><p>Ask the program for a new one: it "
                   "sends a fresh link "
                   "to the address on file.</p>");
}

// The account name is HTML-escaped before it goes into the page.
Reply ResetDonePage(const std::string& name) {
  return PageReply(200, "Password changed",
                   "<h1>Password changed</h1><p>The account " + EscapeHtml(name) +
                       " now signs in with the new password.</p>");
}

// Both fields are converted to Windows-1252 and trimmed before any check. Lengths therefore count
// code-page bytes, and leading or trailing blanks do not count.
ResetForm ReadResetForm(std::string_view body) {
  const Query fields = Query::Parse(body);
  ResetForm form;
  // A missing field reads as empty, so it fails the minimum-length check.
  const std::string password(Trim(Utf8ToWindows1252(fields.Get("password").value_or(""))));
  const std::string confirm(Trim(Utf8ToWindows1252(fields.Get("confirm").value_or(""))));
  // The checks run in a fixed order and only the first failure is reported. The password field
  // stays empty whenever an error is set.
  if (password.size() < kMinPasswordLength) {
    form.error = "The password needs at least 6 characters.";
  } else if (password.size() > kMaxPasswordLength) {
    form.error = "The password is too long.";
  } else if (password != confirm) {
    form.error = "The two passwords differ.";
  } else {
    form.password = password;
  }
  return form;
}

}  // namespace quelda::server
