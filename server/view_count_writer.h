#pragma once

#include <memory>

#include "server/account_store.h"
#include "server/view_counter.h"
#include "server/work_queue.h"

namespace quelda::server {

// Adds the view counts gathered in memory to the store, on a thread of its own with a connection
// of its own, so that neither the card path nor any request waits for it. A batch the store does
// not take (the database is away) goes back to the counter for the next write.
class ViewCountWriter {
 public:
  ViewCountWriter(ViewCounter& counter, std::unique_ptr<AccountStore> store);
  ~ViewCountWriter() { Finish(); }
  ViewCountWriter(const ViewCountWriter&) = delete;
  ViewCountWriter& operator=(const ViewCountWriter&) = delete;

  // Starts a write, unless one is already waiting to start (it will take these counts too).
  void Write();
  // Writes what is left and waits for it; for an orderly stop, once nothing counts any more.
  void Finish();

 private:
  void WriteNow();

  ViewCounter& counter_;
  std::unique_ptr<AccountStore> store_;
  bool finished_ = false;
  // One write running and one waiting.
  BoundedWorkQueue queue_{2};
};

}  // namespace quelda::server
