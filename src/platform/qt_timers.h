#pragma once

#include "platform/timers.h"

namespace quelda {

// Timers of the Qt event loop: each one a single-shot QTimer on the thread that creates it.
class QtTimerSource final : public TimerSource {
 public:
  std::unique_ptr<OneShotTimer> CreateTimer(int intervalMs,
                                            std::function<void()> onTimeout) override;
};

}  // namespace quelda
