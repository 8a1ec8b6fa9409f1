#pragma once

#include <atomic>
#include <cstddef>

namespace quelda::server {

// The bytes of request bodies that all connections together may hold: a connection reserves the
// size of its body (announced, or the key's limit for a chunked body) before reading it and gives
// it back once the answer is written.
class BodyBudget {
 public:
  explicit BodyBudget(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  bool TryReserve(std::size_t bytes) {
    std::size_t used = used_.load();
    do {
      if (bytes > maxBytes_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
  }
  void Release(std::size_t bytes) { used_ -= bytes; }
  std::size_t Used() const { return used_.load(); }

 private:
  std::size_t maxBytes_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace quelda::server
