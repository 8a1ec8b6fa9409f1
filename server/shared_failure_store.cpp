/*
 * Maps the sign-in failure interface onto the account store's failure table, turning clock times
 * and durations into whole milliseconds on the way in and back into time points on the way out.
 */
#include "server/shared_failure_store.h"

namespace quelda::server {
namespace {

std::int64_t Milliseconds(FailureStore::Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

FailureStore::Failures SharedFailureStore::Get(const std::string& key) const {
  const AccountStore::Failures stored = store_->GetFailures(key);
  // A zero count is read as no failures at all, so any stored time for it is ignored.
  if (stored.count == 0) return {};
  return {stored.count, Clock::time_point(std::chrono::milliseconds(stored.lastMs))};
}

void SharedFailureStore::Add(const std::string& key, Clock::time_point now,
                             Clock::duration memory) {
  // Conversion truncates to whole milliseconds.
  store_->AddFailure(key, Milliseconds(now.time_since_epoch()), Milliseconds(memory));
}

void SharedFailureStore::Clear(const std::string& key) { store_->ClearFailures(key); }

}  // namespace quelda::server
