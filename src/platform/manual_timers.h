#pragma once

#include <cstdint>
#include <vector>

#include "platform/timers.h"

namespace quelda {

// Timers on a clock that moves only when told: Advance(1000) is "one second later", and fires,
// in the order they fall due, every timer due by then (also timers started by those handlers).
// For tests of timed behaviour without sleeping.
class ManualTimerSource final : public TimerSource {
 public:
  ManualTimerSource();
  ~ManualTimerSource() override;

  std::unique_ptr<OneShotTimer> CreateTimer(int intervalMs,
                                            std::function<void()> onTimeout) override;

  void Advance(std::int64_t ms);
  // Advances to the next due timer and fires it; false when none runs.
  bool FireNext();
  std::int64_t Now() const { return now_; }
  // How many of this source's timers are running.
  int RunningCount() const;

  // The timers' shared view of the clock (kept apart so timers may outlive the source).
  struct Clock;

 private:
  std::shared_ptr<Clock> clock_;
  std::int64_t now_ = 0;
};

}  // namespace quelda
