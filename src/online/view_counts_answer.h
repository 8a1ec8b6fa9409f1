#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// One day of what the server counted of an account's card.
struct DayViews {
  std::string date;  // "YYYY-MM-DD", UTC
  std::int64_t cardFetches = 0;
  std::int64_t pageVisits = 0;
  std::int64_t bannerClicks = 0;
  bool operator==(const DayViews&) const = default;
};

// The request for the account's counts of the last days: "?stats=NAME&id=CREDENTIAL", the name
// normalised and the password trimmed, as the sign-in sends them.
std::string ViewCountsUrl(const std::string& serverRoot, std::string_view userName,
                          std::string_view password);

// Reads the server's answer to it: one line per day, oldest first, "YYYY-MM-DD<TAB>card
// fetches<TAB>page visits<TAB>banner clicks" (a line may end in CR LF). Nothing when the answer is
// anything else: the refusal code, a browser error page, no lines, a damaged line, a count out of
// range, or days out of order.
std::optional<std::vector<DayViews>> ReadViewCounts(std::string_view answer);

}  // namespace quelda
