#include "comms/link_lamps.h"

#include "core/meter.h"

namespace ardvane {

LinkLamps::LinkLamps(Meter& meter) : meter_(meter) {}

void LinkLamps::Sent() { Light(meter_.Ui().TX, meter_.TxLampTimer); }

void LinkLamps::Received() { Light(meter_.Ui().RX, meter_.RxLampTimer); }

void LinkLamps::TxLampTimerTimer() { PutOut(meter_.Ui().TX, meter_.TxLampTimer); }

void LinkLamps::RxLampTimerTimer() { PutOut(meter_.Ui().RX, meter_.RxLampTimer); }

void LinkLamps::PutOut() {
  TxLampTimerTimer();
  RxLampTimerTimer();
}

void LinkLamps::Light(LampControl& lamp, Timer& timer) {
  lamp.SetVisible(true);
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

void LinkLamps::PutOut(LampControl& lamp, Timer& timer) {
  timer.SetEnabled(false);
  lamp.SetVisible(false);
}

}  // namespace ardvane
