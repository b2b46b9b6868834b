/*
 * Flashes the TX and RX lamps. Each send or receive lights its lamp and restarts that lamp's
 * timer, and the timer's tick puts the lamp out.
 */
#include "comms/link_lamps.h"

#include "core/controls.h"
#include "core/timer.h"

namespace ardvane {

LinkLamps::LinkLamps(Controls& ui, Timer& tx_lamp_timer, Timer& rx_lamp_timer)
    : ui_(ui), tx_lamp_timer_(tx_lamp_timer), rx_lamp_timer_(rx_lamp_timer) {}

void LinkLamps::Sent() { Light(ui_.TX, tx_lamp_timer_); }

void LinkLamps::Received() { Light(ui_.RX, rx_lamp_timer_); }

void LinkLamps::TxLampTimerTimer() { PutOut(ui_.TX, tx_lamp_timer_); }

void LinkLamps::RxLampTimerTimer() { PutOut(ui_.RX, rx_lamp_timer_); }

void LinkLamps::PutOut() {
  TxLampTimerTimer();
  RxLampTimerTimer();
}

void LinkLamps::Light(LampControl& lamp, Timer& timer) {
  lamp.SetVisible(true);
  // Switched off first, so that each new activity restarts the timer rather than leaving one that
  // is already running.
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

void LinkLamps::PutOut(LampControl& lamp, Timer& timer) {
  timer.SetEnabled(false);
  lamp.SetVisible(false);
}

}  // namespace ardvane
