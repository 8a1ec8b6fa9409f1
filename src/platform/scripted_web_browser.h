#pragma once

#include <string>
#include <vector>

#include "platform/web_browser.h"

namespace quelda {

// A web browser for tests: it records every navigation and completes the current one only when
// the test says so, with the answer page's body, a failure, or progress on the way.
class ScriptedWebBrowser final : public WebBrowser {
 public:
  struct Navigation {
    std::string url;
    int flags = 0;
    std::optional<std::vector<std::uint8_t>> postData;
    std::string headers;
    bool stopped = false;
  };

  void Navigate(const std::string& url, int flags,
                const std::optional<std::vector<std::uint8_t>>& postData,
                const std::string& headers) override;
  void Stop() override;

  // Completes the navigation under way (false when none runs).
  bool Answer(const std::string& bodyInnerHtml);
  bool Fail(const std::string& reason);
  bool ReportProgress(std::int64_t progress, std::int64_t maximum);
  bool Busy() const { return busy_; }

  std::vector<Navigation> navigations;

 private:
  bool busy_ = false;
};

}  // namespace quelda
