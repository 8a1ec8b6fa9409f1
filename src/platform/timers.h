#pragma once

#include <functional>
#include <memory>

namespace quelda {

// A one-shot timer: Start (again) arms it for its interval, Stop disarms it; when it fires it
// is no longer running and calls its handler once.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
};

// Where timers come from: the event loop for the program, a hand-driven clock for tests (so that
// "one second later" is a call, not a sleep).
class TimerSource {
 public:
  virtual ~TimerSource() = default;
  virtual std::unique_ptr<OneShotTimer> CreateTimer(int intervalMs,
                                                    std::function<void()> onTimeout) = 0;
};

}  // namespace quelda
