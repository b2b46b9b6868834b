#ifndef ARDVANE_COMMS_SERIAL_LINK_H_
#define ARDVANE_COMMS_SERIAL_LINK_H_

#include <deque>
#include <string>
#include <string_view>

#include "comms/frame_receiver.h"
#include "comms/register_access.h"
#include "comms/register_listing.h"
#include "comms/sign_on.h"

namespace ardvane {

class Meter;

// The serial link to the test system: the port and the controls that choose it, the framing
// of the received bytes, and the handlers of the frames and of the register listing.
class SerialLink {
 public:
  explicit SerialLink(Meter& meter);

  // Attaches the handlers of the set-up group and of the register listing to their controls.
  void Wire();

  // Bytes received from the port. Each frame they complete runs its handler, in order; frames
  // completed while a frame handler runs (it waits with events running) follow it.
  void Receive(std::string_view bytes);

  // Sends one byte, queued behind those sent before.
  void PutChar(char c);
  // Sends the bytes of one reply one by one.
  void Send(std::string_view bytes);

  // Closes the port; every partial frame is forgotten.
  void ClosePort();

  // The user picks a port or a baud rate: the port is opened again with it, whatever the
  // state of "Enable Comm Port". A port that does not open is reported in the error box and
  // stays closed; the new setting stays stored.
  void ComPortBoxClick();
  void BaudBoxClick();

  RegisterListing& Listing() { return listing_; }

 private:
  // Runs the handler of a frame.
  void Deliver(const Frame& frame);
  // Opens the closed port; a failure is shown in the error box.
  void OpenPort(int number, int baud);

  Meter& meter_;
  FrameReceiver receiver_;
  std::deque<Frame> pending_;
  bool delivering_ = false;
  // The register of the read or write request being answered, for the observers.
  std::string answered_register_;
  SignOn sign_on_;
  RegisterAccess access_;
  RegisterListing listing_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_SERIAL_LINK_H_
