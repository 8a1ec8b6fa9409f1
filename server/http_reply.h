#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelda::server {

// What the HTTP layer hands to the request code: the parts of a request we look at.
struct Request {
  enum class Method { kGet, kHead, kPost, kOther };
  Method method = Method::kGet;
  std::string path;   // "/" or "/maps/map.adp", without the query
  std::string query;  // raw text after "?", undecoded
  std::string body;
  std::string ifNoneMatch;
  std::string ifModifiedSince;
  std::string remoteAddress;
};

// An answer ready for the wire: the status line and headers up to (not including) the
// Connection header and the blank line, and the body. Images keep both parts prebuilt and shared,
// so serving one copies nothing.
struct Reply {
  std::shared_ptr<const std::string> head;
  std::shared_ptr<const std::string> body;
  bool headOnly = false;  // a HEAD request: send the headers only
  bool close = false;     // close the connection after this answer
};

// A header line beyond Content-Type and Content-Length.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Where a page's forms may be sent: nowhere (every page but one), or back to this server.
enum class FormTarget { kNone, kSelf };

// The security headers every page carries; styleNonce allows one inline style element.
HeaderList PageSecurityHeaders(std::string_view styleNonce = {},
                               FormTarget forms = FormTarget::kNone);

// The status line and the headers every answer carries, whoever builds the rest.
std::string ReplyHead(int status);

Reply MakeReply(int status, std::string_view contentType, std::string body,
                const HeaderList& headers = {});
// An HTML page (UTF-8) with the page security headers.
Reply HtmlReply(int status, std::string body, const HeaderList& extraHeaders = {},
                std::string_view styleNonce = {}, FormTarget forms = FormTarget::kNone);
Reply RedirectReply(std::string_view location);
// The plain answer the program reads: an HTML page whose body is exactly `text`.
Reply ProgramAnswer(std::string_view text);
// 503 with Retry-After: the server is full for now (connections, bodies or queued work); the
// connection is closed.
Reply BusyReply();
// 503 with Retry-After: the request needs the database, which cannot be reached just now. Never
// a success, so the program does not take a lost upload for a stored one.
Reply UnavailableReply();
// 405 with the methods the server answers.
Reply MethodNotAllowedReply();

std::string_view StatusText(int status);

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string HttpDate(std::int64_t unixSeconds);
std::optional<std::int64_t> ParseHttpDate(const std::string& text);

// A fresh random token, as lower-case hexadecimal of `bytes` random bytes.
std::string RandomHex(std::size_t bytes);

}  // namespace quelda::server
