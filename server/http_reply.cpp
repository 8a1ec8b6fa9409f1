/*
 * Builds the answers the session writes: ReplyHead gives the status line and the nosniff header,
 * and MakeReply adds Content-Type, any extra headers in order, and Content-Length, then wraps head
 * and body in shared strings. The Connection header and the closing blank line are left out here,
 * because the writer adds one or the other according to the reply's close flag. HtmlReply puts the
 * page security headers in front of the caller's. The file also holds the HTTP date conversions
 * and random hex tokens.
 */
#include "server/http_reply.h"

#include <sodium.h>

#include <ctime>

#include "server/server_limits.h"

namespace quelda::server {

std::string ReplyHead(int status) {
  // Browsers must never guess a type: an upload read as HTML or script would run on our origin.
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(StatusText(status)) +
         "\r\nX-Content-Type-Options: nosniff\r\n";
}

std::string_view StatusText(int status) {
  // Codes not listed still get a well-formed status line, with the text "Unknown".
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

HeaderList PageSecurityHeaders(std::string_view styleNonce, FormTarget forms) {
  // form-action is not covered by default-src: without it an injected form could send a visitor's
  // typing anywhere.
  std::string policy = "default-src 'none'; img-src 'self'; form-action ";
  policy += forms == FormTarget::kSelf ? "'self'" : "'none'";
  policy += "; base-uri 'none'; frame-ancestors 'none'";
  // With an empty nonce no style-src is written, so default-src 'none' blocks every style.
  if (!styleNonce.empty()) policy += "; style-src 'nonce-" + std::string(styleNonce) + "'";
  return {{"Content-Security-Policy", policy},
          {"Referrer-Policy", "no-referrer"},
          // A page with a form for us carries a reset link in its address and takes a new
          // password: no cache may keep it.
          {"Cache-Control", forms == FormTarget::kSelf ? "no-store" : "no-cache, max-age=0"}};
}

Reply MakeReply(int status, std::string_view contentType, std::string body,
                const HeaderList& headers) {
  std::string head = ReplyHead(status);
  if (!contentType.empty()) head += "Content-Type: " + std::string(contentType) + "\r\n";
  // Headers are appended as given, never merged, so a name passed twice is sent twice.
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  // Counts the full body even when the reply is later marked headOnly, as a HEAD answer should.
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  Reply reply;
  reply.head = std::make_shared<const std::string>(std::move(head));
  reply.body = std::make_shared<const std::string>(std::move(body));
  return reply;
}

Reply HtmlReply(int status, std::string body, const HeaderList& extraHeaders,
                std::string_view styleNonce, FormTarget forms) {
  HeaderList headers = PageSecurityHeaders(styleNonce, forms);
  headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
  return MakeReply(status, "text/html; charset=utf-8", std::move(body), headers);
}

Reply RedirectReply(std::string_view location) {
  return MakeReply(302, "text/plain", "",
                   {{"Location", std::string(location)}, {"Cache-Control", "no-cache, max-age=0"}});
}

Reply ProgramAnswer(std::string_view text) {
  // The program reads the body's inner HTML, so nothing may stand between <body> and the text.
  std::string page = "<html><head><title>answer</title></head><body>";
  page += text;
  page += "</body></html>";
  return MakeReply(
      200, "text/html; charset=windows-1252", std::move(page),
      {{"Cache-Control", "no-store"}, {"Content-Security-Policy", "default-src 'none'"}});
}

Reply BusyReply() {
  Reply reply = MakeReply(
      503, "text/plain; charset=utf-8", "busy, try again shortly\n",
      {{"Retry-After", std::to_string(kRetryAfterSeconds)}, {"Cache-Control", "no-store"}});
  // The session writes "Connection: close" and shuts the connection once this answer is sent.
  reply.close = true;
  return reply;
}

Reply UnavailableReply() {
  return MakeReply(
      503, "text/plain; charset=utf-8", "database unavailable, try again shortly\n",
      {{"Retry-After", std::to_string(kRetryAfterSeconds)}, {"Cache-Control", "no-store"}});
}

Reply MethodNotAllowedReply() {
  Reply reply = MakeReply(405, "text/plain; charset=utf-8", "method not allowed\n",
                          {{"Allow", "GET, HEAD, POST"}});
  reply.close = true;
  return reply;
}

std::string HttpDate(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  // gmtime_r breaks the time down in UTC; for example, 784111777 becomes "Sun, 06 Nov 1994
  // 08:49:37 GMT".
  gmtime_r(&time, &parts);
  char text[64];
  // A 64-byte buffer holds the 29-character result; strftime would return 0, giving an empty
  // string, if it did not fit.
  const std::size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return std::string(text, length);
}

std::optional<std::int64_t> ParseHttpDate(const std::string& text) {
  std::tm parts{};
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  // Text that does not match the format gives nothing; anything after "GMT" is not looked at.
  if (end == nullptr) return std::nullopt;
  // timegm reads the fields as UTC, so this is the inverse of HttpDate.
  return static_cast<std::int64_t>(timegm(&parts));
}

std::string RandomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex needs room for two characters per byte plus the terminating NUL; the resize
  // below drops that NUL.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                 raw.size());
  hex.resize(bytes * 2);
  return hex;
}

}  // namespace quelda::server
