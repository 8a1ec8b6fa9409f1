/*
 * Gathers per-account, per-day view counts in memory from several threads, and formats stored
 * counts for owners. Count hashes the name and day to pick one of kShards maps, locks only that
 * shard, and adds one to the kind seen. Slot creates an entry only while the shared keys_ total
 * stays under maxKeys_. Take swaps every shard out for an empty map and returns the union sorted
 * by name and then by day. Restore folds a failed batch back in through the same Slot limit.
 */
#include "server/view_counter.h"

#include <algorithm>
#include <ctime>
#include <functional>

namespace quelda::server {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

void Add(ViewCounts& to, const ViewCounts& counts) {
  to.cardFetches += counts.cardFetches;
  to.pageVisits += counts.pageVisits;
  to.bannerClicks += counts.bannerClicks;
}

ViewCounts OneOf(ViewKind kind) {
  ViewCounts one;
  switch (kind) {
    case ViewKind::kCardFetch:
      one.cardFetches = 1;
      break;
    case ViewKind::kPageVisit:
      one.pageVisits = 1;
      break;
    case ViewKind::kBannerClick:
      one.bannerClicks = 1;
      break;
  }
  return one;
}

}  // namespace

std::int64_t UtcDay(std::int64_t unixSeconds) {
  // Whole days, rounded down also before 1970.
  return unixSeconds >= 0 ? unixSeconds / kSecondsPerDay
                          : -((-unixSeconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

std::string DayDate(std::int64_t day) {
  const auto time = static_cast<std::time_t>(day * kSecondsPerDay);
  std::tm parts{};
  // gmtime_r fills the caller's own tm, so concurrent calls do not share one result.
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string ViewCountLines(const std::vector<DayViewCounts>& stored, std::int64_t firstDay,
                           std::int64_t lastDay) {
  std::string lines;
  auto next = stored.begin();
  for (std::int64_t day = firstDay; day <= lastDay; ++day) {
    while (next != stored.end() && next->day < day) ++next;
    const ViewCounts counts =
        next != stored.end() && next->day == day ? next->counts : ViewCounts{};
    lines += DayDate(day) + "\t" + std::to_string(counts.cardFetches) + "\t" +
             std::to_string(counts.pageVisits) + "\t" + std::to_string(counts.bannerClicks) + "\n";
  }
  return lines;
}

std::size_t ViewCounter::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string_view>()(key.name) ^
         (std::hash<std::int64_t>()(key.day) * 0x9E3779B97F4A7C15ULL);
}

ViewCounter::ViewCounter(std::size_t maxKeys) : maxKeys_(maxKeys) {}

ViewCounts* ViewCounter::Slot(Shard& shard, const Key& key) {
  // An existing key needs no room, so it keeps counting after the limit is reached. The
  // transparent hash and equality look it up through the string_view without building a string.
  if (const auto found = shard.counts.find(key); found != shard.counts.end()) return &found->second;
  // Taken before the key is made, so that threads adding keys at once never pass the limit.
  if (keys_.fetch_add(1) >= maxKeys_) {
    // Handing back the overshooting reservation keeps keys_ equal to the number of keys held.
    keys_.fetch_sub(1);
    return nullptr;
  }
  // The map stores its own std::string copy, so the caller's name need not outlive the call.
  return &shard.counts[{std::string(key.name), key.day}];
}

void ViewCounter::Count(std::string_view name, ViewKind kind, std::int64_t day) {
  const Key key{name, day};
  Shard& shard = shards_[KeyHash()(key) % kShards];
  const std::lock_guard lock(shard.mutex);
  if (ViewCounts* counts = Slot(shard, key)) {
    Add(*counts, OneOf(kind));
  } else {
    // Each refused view adds one.
    dropped_.fetch_add(1);
  }
}

std::vector<DayViewCounts> ViewCounter::Take() {
  std::vector<DayViewCounts> batch;
  for (Shard& shard : shards_) {
    Map taken;
    {
      const std::lock_guard lock(shard.mutex);
      taken.swap(shard.counts);
      // Subtracting the taken keys gives new keys room at once.
      keys_.fetch_sub(taken.size());
    }
    // Each shard is drained under its own lock, so a batch is not a single snapshot. Counts made
    // in a shard after its swap wait for the next Take.
    for (auto& [key, counts] : taken) batch.push_back({key.first, key.second, counts});
  }
  std::sort(batch.begin(), batch.end(), [](const DayViewCounts& a, const DayViewCounts& b) {
    return a.name != b.name ? a.name < b.name : a.day < b.day;
  });
  return batch;
}

void ViewCounter::Restore(const std::vector<DayViewCounts>& batch) {
  for (const DayViewCounts& row : batch) {
    const Key key{row.name, row.day};
    Shard& shard = shards_[KeyHash()(key) % kShards];
    const std::lock_guard lock(shard.mutex);
    if (ViewCounts* counts = Slot(shard, key)) {
      Add(*counts, row.counts);
    } else {
      // A row that no longer fits is dropped whole and adds all of its views to dropped_, where
      // Count adds only one.
      dropped_.fetch_add(static_cast<std::uint64_t>(row.counts.cardFetches + row.counts.pageVisits +
                                                    row.counts.bannerClicks));
    }
  }
}

}  // namespace quelda::server
