/*
 * Counts failures per key in a hash map, with a list ordered by most recent failure so Add can
 * evict the stalest key in constant time; each entry keeps its list position, which Add moves to
 * the front and Clear erases along with the entry.
 */
#include "server/memory_failure_store.h"

namespace quelda::server {

FailureStore::Failures MemoryFailureStore::Get(const std::string& key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? Failures{} : found->second.failures;
}

void MemoryFailureStore::Add(const std::string& key, Clock::time_point now,
                             Clock::duration memory) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    if (capacity_ == 0) return;
    while (entries_.size() >= capacity_) {
      entries_.erase(byAge_.back());
      byAge_.pop_back();
    }
    byAge_.push_front(key);
    found = entries_.emplace(key, Entry{{}, byAge_.begin()}).first;
  } else {
    byAge_.splice(byAge_.begin(), byAge_, found->second.age);
  }
  Failures& failures = found->second.failures;
  // With a memory of 10 minutes, a failure 11 minutes after the last one resets the count to 0, so
  // this failure makes it 1.
  if (failures.count > 0 && now - failures.last > memory) failures.count = 0;
  ++failures.count;
  failures.last = now;
}

void MemoryFailureStore::Clear(const std::string& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  byAge_.erase(found->second.age);
  entries_.erase(found);
}

}  // namespace quelda::server
