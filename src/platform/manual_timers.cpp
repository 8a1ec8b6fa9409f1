/*
 * Simulates one-shot timers on a clock that tests move by hand. Each timer adds itself to a shared
 * Clock when built and removes itself when destroyed. When started, a timer reads Clock::now to
 * set its due time. Advance and FireNext pick the earliest running timer from that list, move the
 * clock to its due time and fire it. The source keeps its own now_ beside Clock::now and always
 * sets both together.
 */
#include "platform/manual_timers.h"

#include <algorithm>
#include <memory>

namespace quelda {

class ManualOneShotTimer;

// The Clock is shared by the source and every timer it made, so a timer outliving the source still
// has a list to leave.
struct ManualTimerSource::Clock {
  std::int64_t now = 0;
  std::vector<ManualOneShotTimer*> timers;
};

class ManualOneShotTimer final : public OneShotTimer {
 public:
  ManualOneShotTimer(std::shared_ptr<ManualTimerSource::Clock> clock, int intervalMs,
                     std::function<void()> onTimeout)
      : clock_(std::move(clock)), interval_(intervalMs), onTimeout_(std::move(onTimeout)) {
    clock_->timers.push_back(this);
  }
  // Leaving the list keeps the source from ever reaching a destroyed timer.
  ~ManualOneShotTimer() override { std::erase(clock_->timers, this); }

  // Starting a running timer again moves its due time to one interval after now.
  void Start() override {
    running_ = true;
    due_ = clock_->now + interval_;
  }
  void Stop() override { running_ = false; }
  bool Running() const override { return running_; }

  std::int64_t Due() const { return due_; }
  // running_ is cleared before the handler runs, so the handler may Start this timer again and
  // have it found by the next search.
  void Fire() {
    running_ = false;
    onTimeout_();
  }

 private:
  std::shared_ptr<ManualTimerSource::Clock> clock_;
  int interval_;
  std::function<void()> onTimeout_;
  bool running_ = false;
  std::int64_t due_ = 0;
};

ManualTimerSource::ManualTimerSource() : clock_(std::make_shared<Clock>()) {}

ManualTimerSource::~ManualTimerSource() = default;

std::unique_ptr<OneShotTimer> ManualTimerSource::CreateTimer(int intervalMs,
                                                             std::function<void()> onTimeout) {
  return std::make_unique<ManualOneShotTimer>(clock_, intervalMs, std::move(onTimeout));
}

namespace {

// The running timer that falls due first (the first created among equals), or null.
ManualOneShotTimer* NextDue(const std::vector<ManualOneShotTimer*>& timers) {
  // The strict < below keeps the earlier timer in list order, which is creation order, when due
  // times are equal.
  ManualOneShotTimer* next = nullptr;
  for (ManualOneShotTimer* timer : timers)
    if (timer->Running() && (!next || timer->Due() < next->Due())) next = timer;
  return next;
}

}  // namespace

void ManualTimerSource::Advance(std::int64_t ms) {
  const std::int64_t end = now_ + ms;
  while (ManualOneShotTimer* next = NextDue(clock_->timers)) {
    // Timers due after the end wait. A timer that a handler starts with a due time within the end
    // fires in this same call.
    if (next->Due() > end) break;
    // max keeps the clock from running backwards when a due time lies before now.
    now_ = clock_->now = std::max(now_, next->Due());
    next->Fire();
  }
  // The clock ends at the end even when nothing fell due, so Now() moves by exactly ms.
  now_ = clock_->now = end;
}

bool ManualTimerSource::FireNext() {
  ManualOneShotTimer* next = NextDue(clock_->timers);
  if (!next) return false;
  // Unlike Advance, FireNext moves the clock only to the fired timer's due time.
  now_ = clock_->now = std::max(now_, next->Due());
  next->Fire();
  return true;
}

int ManualTimerSource::RunningCount() const {
  return static_cast<int>(std::count_if(clock_->timers.begin(), clock_->timers.end(),
                                        [](const ManualOneShotTimer* t) { return t->Running(); }));
}

}  // namespace quelda
