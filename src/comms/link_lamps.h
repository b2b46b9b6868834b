#ifndef ARDVANE_COMMS_LINK_LAMPS_H_
#define ARDVANE_COMMS_LINK_LAMPS_H_

namespace ardvane {

class LampControl;
class Controls;
class Timer;
class Timer;

// The TX and RX lamps of the set-up group show the line's activity: each lights when bytes
// go out or come in and goes out 100 ms after the last of them.
class LinkLamps {
 public:
  LinkLamps(Controls& ui, Timer& tx_lamp_timer, Timer& rx_lamp_timer);

  // Bytes went out on the port, or came in.
  void Sent();
  void Received();

  // The 100 ms after the last byte are over.
  void TxLampTimerTimer();
  void RxLampTimerTimer();

  // The port closed: both lamps go out.
  void PutOut();

 private:
  // Lights the lamp and starts its 100 ms again.
  static void Light(LampControl& lamp, Timer& timer);
  static void PutOut(LampControl& lamp, Timer& timer);

  Controls& ui_;
  Timer& tx_lamp_timer_;
  Timer& rx_lamp_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_LINK_LAMPS_H_
