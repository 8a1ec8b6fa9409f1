#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/view_counts_answer.h"

namespace quelda {

class WebBrowser;

// Asks the server for the account's counts of the last days on a browser of its own, so that it
// never stands in the way of a deploy, and hands over what the answer held: the days, or nothing
// when the server refused, could not be reached or answered something else. It never waits: the
// answer comes later through the browser's events.
class ViewCountsFetch {
 public:
  using Done = std::function<void(const std::optional<std::vector<DayViews>>& days)>;

  explicit ViewCountsFetch(WebBrowser& browser);
  ~ViewCountsFetch();
  ViewCountsFetch(const ViewCountsFetch&) = delete;
  ViewCountsFetch& operator=(const ViewCountsFetch&) = delete;

  // A new request replaces the one under way, whose `done` is then never called.
  void Start(const std::string& url, Done done);
  void Cancel();
  bool Busy() const { return static_cast<bool>(done_); }

 private:
  WebBrowser& browser_;
  Done done_;
};

}  // namespace quelda
