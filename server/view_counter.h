#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/account_store.h"

namespace quelda::server {

// What was seen of an account's card.
enum class ViewKind { kCardFetch, kPageVisit, kBannerClick };

// The UTC day of a time: whole days since 1970-01-01.
std::int64_t UtcDay(std::int64_t unixSeconds);
// That day as "YYYY-MM-DD".
std::string DayDate(std::int64_t day);

// The answer to an account's owner: one line for each day from `firstDay` to `lastDay`, oldest
// first, "YYYY-MM-DD<TAB>card fetches<TAB>page visits<TAB>banner clicks"; days missing from
// `stored` (sorted by day) have zeros.
std::string ViewCountLines(const std::vector<DayViewCounts>& stored, std::int64_t firstDay,
                           std::int64_t lastDay);

// Counts of card views gathered in memory between two writes to the store, from any thread: the
// network thread counts card fetches and clicks, the page thread page visits. A count takes one
// of several locks for a map update only, never while anything is written. At most `maxKeys`
// accounts and days are held; counts of further ones are dropped (and counted as dropped) until
// the next Take.
class ViewCounter {
 public:
  explicit ViewCounter(std::size_t maxKeys);

  void Count(std::string_view name, ViewKind kind, std::int64_t day);
  // Everything counted since the last Take, which is forgotten here, ordered by name and day.
  std::vector<DayViewCounts> Take();
  // Gives back a batch that could not be written, added to what was counted meanwhile (within
  // the limit), so that a database that is away for a while loses no counts.
  void Restore(const std::vector<DayViewCounts>& batch);
  // Counts dropped because the limit was reached.
  std::uint64_t Dropped() const { return dropped_.load(); }

 private:
  struct Key {
    std::string_view name;
    std::int64_t day;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const Key& key) const;
    std::size_t operator()(const std::pair<std::string, std::int64_t>& key) const {
      return (*this)(Key{key.first, key.second});
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return NameOf(a) == NameOf(b) && DayOf(a) == DayOf(b);
    }
  };
  static std::string_view NameOf(const Key& key) { return key.name; }
  static std::string_view NameOf(const std::pair<std::string, std::int64_t>& key) {
    return key.first;
  }
  static std::int64_t DayOf(const Key& key) { return key.day; }
  static std::int64_t DayOf(const std::pair<std::string, std::int64_t>& key) { return key.second; }

  using Map =
      std::unordered_map<std::pair<std::string, std::int64_t>, ViewCounts, KeyHash, KeyEqual>;
  // Several maps, chosen by the name's hash, so that the page thread and a flush seldom wait for
  // the network thread.
  static constexpr std::size_t kShards = 8;
  struct Shard {
    std::mutex mutex;
    Map counts;
  };

  // The counts of the key, made when there is room; null (and the count dropped) when not.
  ViewCounts* Slot(Shard& shard, const Key& key);

  const std::size_t maxKeys_;
  std::atomic<std::size_t> keys_{0};
  std::atomic<std::uint64_t> dropped_{0};
  std::array<Shard, kShards> shards_;
};

}  // namespace quelda::server
