/*
 * Runs jobs one at a time on a one-thread Boost.Asio pool. A count of queued and running jobs is
 * kept, and a job is refused once it reaches maxJobs_.
 */
#include "server/work_queue.h"

#include <boost/asio/post.hpp>

namespace quelda::server {

bool BoundedWorkQueue::TryPost(std::function<void()> job) {
  std::size_t pending = pending_.load();
  // On failure the exchange reloads pending, so the limit is checked again before each retry.
  do {
    if (pending >= maxJobs_) return false;
  } while (!pending_.compare_exchange_weak(pending, pending + 1));
  boost::asio::post(thread_, [this, job = std::move(job)] {
    // The count drops whether the job returns or throws, freeing its slot.
    struct Finished {
      std::atomic<std::size_t>& pending;
      ~Finished() { --pending; }
    } finished{pending_};
    job();
  });
  return true;
}

}  // namespace quelda::server
