/*
 * Wraps one single-shot QTimer behind OneShotTimer. The callback is moved into the timeout
 * connection, and Start restarts the full interval on each call.
 */
#include "platform/qt_timers.h"

#include <QTimer>

namespace quelda {

namespace {

class QtOneShotTimer final : public OneShotTimer {
 public:
  QtOneShotTimer(int intervalMs, std::function<void()> onTimeout) {
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMs);
    // The connection belongs to timer_, so destroying the wrapper destroys the timer and its
    // callback together.
    QObject::connect(&timer_, &QTimer::timeout, [handler = std::move(onTimeout)] { handler(); });
  }
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool Running() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<OneShotTimer> QtTimerSource::CreateTimer(int intervalMs,
                                                         std::function<void()> onTimeout) {
  return std::make_unique<QtOneShotTimer>(intervalMs, std::move(onTimeout));
}

}  // namespace quelda
