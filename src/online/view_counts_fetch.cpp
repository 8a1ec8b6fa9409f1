/*
 * Runs one counts request at a time on its browser. done_ holds the pending callback, and the
 * browser's answer event hands that callback the parsed days. Clearing done_ is what cancels a
 * request. The destructor removes the event handler so it cannot run after destruction.
 */
#include "online/view_counts_fetch.h"

#include "platform/web_browser.h"

namespace quelda {

ViewCountsFetch::ViewCountsFetch(WebBrowser& browser) : browser_(browser) {
  browser_.SetEvents({[this](const BrowserAnswer& answer) {
                        // done_ is cleared before the call, so the callback may start a new
                        // request and Busy reads false meanwhile.
                        Done done = std::move(done_);
                        done_ = nullptr;
                        if (done) done(ReadViewCounts(answer.bodyInnerHtml));
                      },
                      nullptr});
}

ViewCountsFetch::~ViewCountsFetch() {
  Cancel();
  browser_.SetEvents({});
}

void ViewCountsFetch::Start(const std::string& url, Done done) {
  Cancel();
  done_ = std::move(done);
  browser_.Navigate(url, kNavigateWithoutCache, std::nullopt, "");
}

void ViewCountsFetch::Cancel() {
  if (!done_) return;
  done_ = nullptr;
  browser_.Stop();
}

}  // namespace quelda
