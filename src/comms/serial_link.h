#ifndef ARDVANE_COMMS_SERIAL_LINK_H_
#define ARDVANE_COMMS_SERIAL_LINK_H_

#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "comms/frame_receiver.h"
#include "comms/link_lamps.h"
#include "comms/register_access.h"
#include "comms/register_listing.h"
#include "comms/sign_on.h"
#include "core/line_change.h"
#include "core/link_output.h"

namespace ardvane {

class Controls;
class EventLoop;
class Host;
class LinkMonitor;
class MainSettings;
struct MeterState;
class SettingsStore;

// The serial link to the test system: the port and the controls that choose it, the framing
// of the received bytes, and the handlers of the frames and of the register listing.
class SerialLink : public LinkOutput {
 public:
  SerialLink(Host& host, EventLoop& events, Controls& ui, MeterState& state,
             SettingsStore& settings, MainSettings& main, LinkMonitor& monitor, SignOn& sign_on,
             RegisterAccess& access, RegisterListing& listing, LinkLamps& lamps);

  // Attaches the handlers of the set-up group and of the register listing to their controls.
  void Wire();

  // Bytes received from the port. Each frame they complete runs its handler, in order; frames
  // completed while a frame handler runs (it waits with events running) follow it.
  void Receive(std::string_view bytes);

  // Sends the bytes of one reply, queued behind those sent before, and tells the observers.
  // Every value written so far is saved first: a test system that has the answer finds the
  // files saying the same.
  void Send(std::string_view bytes) override;

  // Closes the port; every partial frame is forgotten and the lamps go out.
  void ClosePort();

  // The other end of the line came, went or was replaced. What a peer that went left unfinished
  // (a partial frame, requests not yet handled) is dropped, so that none of it is taken into the
  // next peer's requests. A device that hangs up or comes back is reported in the comms log.
  void LineChanged(const LineChange& change);

  // The user picks a port or a baud rate: the port is opened again with it, whatever the
  // state of "Enable Comm Port". A port that does not open is reported in the error box and
  // stays closed; the new setting stays stored.
  void ComPortBoxClick();
  void BaudBoxClick();

 private:
  // Runs the handler of a frame.
  void Deliver(const Frame& frame);
  // Tells the observers of received bytes that make no request.
  void ReportDropped(std::string bytes, DropReason reason);
  // Drops what the receiver holds and the requests not yet handled, telling the observers.
  void DropUnfinished(DropReason reason);
  // Opens the closed port; a failure is shown in the error box.
  void OpenPort(int number, int baud);

  Host& host_;
  EventLoop& events_;
  Controls& ui_;
  MeterState& state_;
  SettingsStore& settings_;
  MainSettings& main_;
  LinkMonitor& monitor_;
  SignOn& sign_on_;
  RegisterAccess& access_;
  RegisterListing& listing_;
  LinkLamps& lamps_;
  FrameReceiver receiver_;
  // Frames waiting for their handler, with the bytes dropped between them in their place.
  std::deque<std::variant<Frame, DroppedBytes>> pending_;
  bool delivering_ = false;
  // The register of the read or write request being answered, for the observers.
  std::string answered_register_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_SERIAL_LINK_H_
