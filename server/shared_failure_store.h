#pragma once

#include "server/account_store.h"
#include "server/failure_store.h"

namespace quelda::server {

// The sign-in failure counts in the store's table, so that every replica on one database counts
// the same failures. Used on the thread that owns the store; its calls may throw
// StoreUnavailable.
class SharedFailureStore final : public FailureStore {
 public:
  explicit SharedFailureStore(AccountStore& store) : store_(&store) {}

  Failures Get(const std::string& key) const override;
  void Add(const std::string& key, Clock::time_point now, Clock::duration memory) override;
  void Clear(const std::string& key) override;

 private:
  AccountStore* store_;
};

}  // namespace quelda::server
