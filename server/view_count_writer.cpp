#include "server/view_count_writer.h"

namespace quelda::server {

ViewCountWriter::ViewCountWriter(ViewCounter& counter, std::unique_ptr<AccountStore> store)
    : counter_(counter), store_(std::move(store)) {}

void ViewCountWriter::Write() {
  queue_.TryPost([this] { WriteNow(); });
}

void ViewCountWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  // A full queue has a write waiting to start: it takes everything counted before it runs.
  Write();
  queue_.Join();
}

void ViewCountWriter::WriteNow() {
  std::vector<DayViewCounts> batch = counter_.Take();
  if (batch.empty()) return;
  bool written = false;
  try {
    written = store_->AddViewCounts(batch);
  } catch (const std::exception&) {
    // The database is away: the counts wait in memory for the next write.
  }
  if (!written) counter_.Restore(batch);
}

}  // namespace quelda::server
