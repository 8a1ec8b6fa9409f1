#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// Navigation flags of the program's requests: no history, no cache read, no cache write.
inline constexpr int kNavigateWithoutCache = 14;
// The header string of every POST: the header text followed by a line feed and a carriage return.
inline constexpr const char* kPostHeader = "Content-Type: application/x-www-form-urlencoded\n\r";
// A navigation that receives no data for this long completes as an error page.
inline constexpr int kNavigationTimeoutMs = 60000;

// What a navigation brought back: the answer page's body inner HTML, byte for byte. A network
// error, a time-out or a refused connection completes with an error page of the browser's own,
// whose body carries the reason and never starts with an account name; `failure` then holds
// the same reason for callers that report it (the command-line tool), and is empty otherwise.
struct BrowserAnswer {
  std::string bodyInnerHtml;
  std::string failure;
};

// The program's only HTTP client, standing in for the embedded browser component. One
// navigation at a time: every navigation completes exactly once, unless Stop or a newer
// Navigate cancels it, after which no event of it arrives. Events come on the thread that
// navigates (the UI thread), never from inside Navigate or Stop.
class WebBrowser {
 public:
  struct Events {
    std::function<void(const BrowserAnswer& answer)> documentComplete;
    // Bytes received so far and the expected total (0 while unknown).
    std::function<void(std::int64_t progress, std::int64_t maximum)> progressChange;
  };

  virtual ~WebBrowser() = default;

  void SetEvents(Events events) { events_ = std::move(events); }

  // GET when postData is empty (nothing), else a POST of exactly those bytes with the header
  // string. `url` is already escaped (bytes of printable ASCII).
  virtual void Navigate(const std::string& url, int flags,
                        const std::optional<std::vector<std::uint8_t>>& postData,
                        const std::string& headers) = 0;
  virtual void Stop() = 0;

 protected:
  void Complete(const BrowserAnswer& answer) {
    if (events_.documentComplete) events_.documentComplete(answer);
  }
  void Progress(std::int64_t progress, std::int64_t maximum) {
    if (events_.progressChange) events_.progressChange(progress, maximum);
  }

 private:
  Events events_;
};

// The body inner HTML of an answer page: the text between the body element's start tag and its
// end tag (letters in either case); a page without a body element is its own body.
std::string BodyInnerHtml(const std::string& page);

// The browser's own page for a navigation that brought no answer.
std::string BrowserErrorPage(const std::string& reason);

}  // namespace quelda
