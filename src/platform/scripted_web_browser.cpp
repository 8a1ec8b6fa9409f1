/*
 * Records each navigation and keeps a busy flag for the one under way. The test then ends that
 * navigation with Answer or Fail, or reports progress on it; each of these returns false and does
 * nothing when no navigation runs.
 */
#include "platform/scripted_web_browser.h"

namespace quelda {

void ScriptedWebBrowser::Navigate(const std::string& url, int flags,
                                  const std::optional<std::vector<std::uint8_t>>& postData,
                                  const std::string& headers) {
  // A navigation still running when a new one starts is marked stopped, since the newer Navigate
  // cancels it.
  if (busy_) navigations.back().stopped = true;
  navigations.push_back({url, flags, postData, headers, false});
  busy_ = true;
}

void ScriptedWebBrowser::Stop() {
  if (busy_) navigations.back().stopped = true;
  busy_ = false;
}

bool ScriptedWebBrowser::Answer(const std::string& bodyInnerHtml) {
  if (!busy_) return false;
  // Busy is cleared before Complete, so a handler that navigates again from inside the completion
  // does not mark the next navigation stopped.
  busy_ = false;
  Complete({bodyInnerHtml, {}});
  return true;
}

bool ScriptedWebBrowser::Fail(const std::string& reason) {
  if (!busy_) return false;
  busy_ = false;
  // The failure completes with the browser's error page as its body and the reason in `failure`.
  Complete({BrowserErrorPage(reason), reason});
  return true;
}

bool ScriptedWebBrowser::ReportProgress(std::int64_t progress, std::int64_t maximum) {
  if (!busy_) return false;
  Progress(progress, maximum);
  return true;
}

}  // namespace quelda
