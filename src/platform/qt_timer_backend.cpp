/*
 * Drives the meter's timers in real time. Each timer id owns a precise QTimer whose timeout calls
 * the fire function with that id, Wait runs a nested event loop, and NowMs reads the steady clock
 * in milliseconds.
 */
#include "platform/qt_timer_backend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

namespace ardvane {

QtTimerBackend::QtTimerBackend(FireFunction fire) : fire_(std::move(fire)) {
  for (int i = 0; i < kTimerCount; ++i) {
    QTimer& timer = timers_[i];
    timer.setTimerType(Qt::PreciseTimer);
    // i is captured by value, so each timer reports its own id no matter which one ticks.
    QObject::connect(&timer, &QTimer::timeout, [this, i] { fire_(static_cast<TimerId>(i)); });
  }
}

void QtTimerBackend::Start(TimerId id, int interval_ms) {
  QTimer& timer = timers_[static_cast<int>(id)];
  // A timer with no interval never ticks.
  if (interval_ms > 0) {
    timer.start(interval_ms);
  } else {
    timer.stop();
  }
}

void QtTimerBackend::Stop(TimerId id) { timers_[static_cast<int>(id)].stop(); }

void QtTimerBackend::ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtTimerBackend::Wait(int ms) {
  QEventLoop loop;
  // Quitting the local loop after ms makes exec return then; other events and timers keep running
  // meanwhile.
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

std::int64_t QtTimerBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace ardvane
