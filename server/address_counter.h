#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace quelda::server {

// Counts what each client address has in progress (credential checks waiting or running), so that
// one address cannot have more than a few at once. Replicas behind one balancer would share the
// counts through the database; this process keeps its own.
class AddressCounter {
 public:
  virtual ~AddressCounter() = default;
  // Takes one unit for the address; false (and nothing taken) when it already holds `limit`.
  virtual bool TryAcquire(const std::string& address, std::size_t limit) = 0;
  virtual void Release(const std::string& address) = 0;
};

// The counts of this process; used from one thread.
class LocalAddressCounter final : public AddressCounter {
 public:
  bool TryAcquire(const std::string& address, std::size_t limit) override;
  void Release(const std::string& address) override;
  std::size_t Count(const std::string& address) const;

 private:
  std::unordered_map<std::string, std::size_t> counts_;
};

}  // namespace quelda::server
