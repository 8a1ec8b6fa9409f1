#include "server/info_page_cache.h"

namespace quelda::server {
namespace {

// Invalidation marks older than this many invalidations are forgotten: a render takes far fewer.
constexpr std::size_t kInvalidationMemory = 4096;

}  // namespace

std::uint64_t InfoPageCache::Generation() {
  std::lock_guard lock(mutex_);
  return clock_;
}

std::optional<Reply> InfoPageCache::Find(const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto found = pages_.find(name);
  if (found == pages_.end()) return std::nullopt;
  byUse_.splice(byUse_.begin(), byUse_, found->second.use);
  return found->second.page;
}

void InfoPageCache::Put(const std::string& name, std::uint64_t generation, const Reply& page) {
  const std::size_t bytes =
      name.size() + (page.head ? page.head->size() : 0) + (page.body ? page.body->size() : 0);
  std::lock_guard lock(mutex_);
  if (bytes > maxBytes_ / 2) return;
  if (const auto mark = invalidated_.find(name);
      mark != invalidated_.end() && mark->second > generation)
    return;
  // So old that its mark may be gone: do not trust it.
  if (clock_ - generation >= kInvalidationMemory) return;
  Drop(name);
  while (bytes_ + bytes > maxBytes_ && !byUse_.empty()) Drop(byUse_.back());
  byUse_.push_front(name);
  pages_.emplace(name, Entry{page, bytes, byUse_.begin()});
  bytes_ += bytes;
}

void InfoPageCache::Invalidate(const std::string& name) {
  std::lock_guard lock(mutex_);
  Drop(name);
  invalidated_[name] = ++clock_;
  if (invalidated_.size() > kInvalidationMemory) {
    std::erase_if(invalidated_,
                  [&](const auto& mark) { return clock_ - mark.second >= kInvalidationMemory; });
  }
}

void InfoPageCache::Clear() {
  std::lock_guard lock(mutex_);
  pages_.clear();
  byUse_.clear();
  bytes_ = 0;
  invalidated_.clear();
  // Renders that started before now hold a ticket older than any mark could tell: Put refuses
  // tickets this far behind.
  clock_ += kInvalidationMemory;
}

std::size_t InfoPageCache::Bytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void InfoPageCache::Drop(const std::string& name) {
  const auto found = pages_.find(name);
  if (found == pages_.end()) return;
  bytes_ -= found->second.bytes;
  byUse_.erase(found->second.use);
  pages_.erase(found);
}

}  // namespace quelda::server
