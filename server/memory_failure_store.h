#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "server/failure_store.h"

namespace quelda::server {

// Failure counts in memory, at most `capacity` keys: when full, the key whose last failure is
// oldest is forgotten, so a flood of new keys never clears the counts that are still growing.
// Used from one thread.
class MemoryFailureStore final : public FailureStore {
 public:
  explicit MemoryFailureStore(std::size_t capacity) : capacity_(capacity) {}

  Failures Get(const std::string& key) const override;
  void Add(const std::string& key, Clock::time_point now, Clock::duration memory) override;
  void Clear(const std::string& key) override;
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    Failures failures;
    std::list<std::string>::iterator age;  // position in byAge_
  };
  std::size_t capacity_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> byAge_;  // most recent failure first
};

}  // namespace quelda::server
