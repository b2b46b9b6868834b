#ifndef ARDVANE_COMMS_SIGN_ON_H_
#define ARDVANE_COMMS_SIGN_ON_H_

#include <string>
#include <string_view>

namespace ardvane {

class Controls;
class Host;
class LinkOutput;
struct MeterState;

// The two requests that carry no register: sign-on, answered with the meter's identification,
// and break, answered with ACK. The meter keeps no sign-on state.
class SignOn {
 public:
  SignOn(Host& host, Controls& ui, MeterState& state, LinkOutput& link);

  // "/" ... "!" CR LF: answers "/M", the manufacturer code, the firmware version and CR LF,
  // sets ServerStatus "0F", then discards input the framing has not taken in yet.
  void IDRequestPacket(std::string_view frame);

  // SOH "B": answers ACK and changes nothing.
  void BreakPacketPacket(std::string_view frame);

 private:
  // The identification: "/M", the first 4 characters of a 13-character decoder reference
  // number or the first 2 of an 11-character one, the firmware version (whole, however
  // long), CR LF.
  std::string Identification() const;

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  LinkOutput& link_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_SIGN_ON_H_
