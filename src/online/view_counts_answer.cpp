/*
 * Builds the counts request and reads its answer. ReadViewCounts splits the answer into lines and
 * has ReadDay check each one: a date of the right shape, then exactly three counts. It accepts the
 * answer only when every line is valid and the dates strictly increase.
 */
#include "online/view_counts_answer.h"

#include "base/trim.h"
#include "online/request_url.h"
#include "text/credential.h"

namespace quelda {

namespace {

// Counts up to 18 digits: no sign, no blanks, no overflow.
constexpr std::size_t kMaxCountDigits = 18;

bool IsDigits(std::string_view text) {
  // Empty text is not digits, so an empty field fails.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsDate(std::string_view text) {
  // Checks only the shape and the ranges 01-12 and 01-31. A date such as 02-30 passes here, but
  // DayNumberOf later rejects it and keeps it off the chart.
  return text.size() == 10 && IsDigits(text.substr(0, 4)) && text[4] == '-' &&
         IsDigits(text.substr(5, 2)) && text[7] == '-' && IsDigits(text.substr(8, 2)) &&
         text.substr(5, 2) >= "01" && text.substr(5, 2) <= "12" && text.substr(8, 2) >= "01" &&
         text.substr(8, 2) <= "31";
}

std::optional<std::int64_t> CountOf(std::string_view text) {
  // Eighteen nines are below the int64 maximum, so the loop below cannot overflow.
  if (!IsDigits(text) || text.size() > kMaxCountDigits) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// "date<TAB>n<TAB>n<TAB>n", split at the tabs.
std::optional<DayViews> ReadDay(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // A tab at the end of a line yields an empty last field, which then fails CountOf.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != 4 || !IsDate(fields[0])) return std::nullopt;
  const auto card = CountOf(fields[1]);
  const auto page = CountOf(fields[2]);
  const auto clicks = CountOf(fields[3]);
  if (!card || !page || !clicks) return std::nullopt;
  return DayViews{std::string(fields[0]), *card, *page, *clicks};
}

}  // namespace

std::string ViewCountsUrl(const std::string& serverRoot, std::string_view userName,
                          std::string_view password) {
  const std::string name = NormaliseUserName(userName);
  return RequestUrl(serverRoot, "stats", name, EncodeCredential(Trim(password), name));
}

std::optional<std::vector<DayViews>> ReadViewCounts(std::string_view answer) {
  std::vector<DayViews> days;
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    std::string_view line = answer.substr(0, end);
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
    // Dropping a final CR accepts CR LF line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The answer's last line break may be followed by nothing else.
    if (line.empty() && answer.empty()) break;
    std::optional<DayViews> day = ReadDay(line);
    // Fixed-width dates sort as text in date order. Using <= also rejects a repeated day, and one
    // bad line rejects the whole answer.
    if (!day || (!days.empty() && day->date <= days.back().date)) return std::nullopt;
    days.push_back(std::move(*day));
  }
  if (days.empty()) return std::nullopt;
  return days;
}

}  // namespace quelda
