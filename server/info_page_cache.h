#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/http_reply.h"

namespace quelda::server {

// Rendered personal pages ("?info="), so that a large description is rendered once and not for
// every visitor. At most `maxBytes` of pages; the least recently shown go first, and a page larger
// than half the cap is never kept. The thread that stores uploads invalidates a name;
// a page rendered from data older than the invalidation is not kept. Thread-safe.
class InfoPageCache {
 public:
  explicit InfoPageCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // A ticket to take before reading the data a page is rendered from.
  std::uint64_t Generation();
  std::optional<Reply> Find(const std::string& name);
  // Keeps the page unless the name was invalidated after `generation` was taken.
  void Put(const std::string& name, std::uint64_t generation, const Reply& page);
  void Invalidate(const std::string& name);
  // Every page goes, and pages being rendered now are not kept.
  void Clear();
  std::size_t Bytes();

 private:
  struct Entry {
    Reply page;
    std::size_t bytes = 0;
    std::list<std::string>::iterator use;
  };
  void Drop(const std::string& name);

  std::mutex mutex_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
  std::unordered_map<std::string, std::uint64_t> invalidated_;  // name -> clock at invalidation
  std::unordered_map<std::string, Entry> pages_;
  std::list<std::string> byUse_;  // most recently shown first
};

}  // namespace quelda::server
