/*
 * Runs the meter's timers on a virtual clock and delivers pending Qt events before each step.
 */
#include "platform/virtual_timer_backend.h"

#include <QCoreApplication>

namespace ardvane {

void VirtualTimerBackend::ProcessEvents() {
  QCoreApplication::processEvents();
  // With no timer to fire, this blocks on real events instead of spinning.
  if (!clock_.FireNext(fire_)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void VirtualTimerBackend::Wait(int ms) {
  QCoreApplication::processEvents();
  clock_.Advance(ms, fire_);
}

}  // namespace ardvane
