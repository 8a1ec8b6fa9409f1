#pragma once

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <functional>

namespace quelda::server {

// Where the network thread hands work that may take a while. A queue is bounded: when it is full
// the job is not taken and the caller answers "busy" at once, instead of letting requests pile
// up behind slow work. Replicas that share a database may later share one queue as well.
class WorkQueue {
 public:
  virtual ~WorkQueue() = default;
  // False when the queue already holds its maximum of waiting and running jobs.
  virtual bool TryPost(std::function<void()> job) = 0;
};

// Jobs run one after another on a thread of the process.
class BoundedWorkQueue final : public WorkQueue {
 public:
  explicit BoundedWorkQueue(std::size_t maxJobs) : maxJobs_(maxJobs) {}
  ~BoundedWorkQueue() override { Join(); }

  bool TryPost(std::function<void()> job) override;
  // Waits for the jobs taken so far.
  void Join() { thread_.join(); }
  std::size_t Pending() const { return pending_.load(); }

 private:
  std::size_t maxJobs_;
  std::atomic<std::size_t> pending_{0};
  boost::asio::thread_pool thread_{1};
};

}  // namespace quelda::server
