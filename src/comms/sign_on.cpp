/*
 * Answers the two requests without registers straight through the link. A sign-on sets
 * ServerStatus, sends an identification built from the unit's values, and then discards unframed
 * input.
 */
#include "comms/sign_on.h"

#include "core/controls.h"
#include "core/host.h"
#include "core/link_output.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

SignOn::SignOn(Host& host, Controls& ui, MeterState& state, LinkOutput& link)
    : host_(host), ui_(ui), state_(state), link_(link) {}

// The text between "/" and "!" is not examined.
void SignOn::IDRequestPacket(std::string_view /*frame*/) {
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "IDRequest");
  state_.Register(kServerStatus) = "0F";
  link_.Send(Identification());
  host_.Port().DiscardInput();
}

void SignOn::BreakPacketPacket(std::string_view /*frame*/) {
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Break");
  link_.PutChar(kAck);
}

std::string SignOn::Identification() const {
  const UutValues& values = state_.UUT_Values;
  std::string manufacturer;
  // A reference of any other length gives no code: a 12-character one yields "/M" followed
  // straight by the firmware version.
  if (values.DRN.size() == 13) manufacturer = values.DRN.substr(0, 4);
  if (values.DRN.size() == 11) manufacturer = values.DRN.substr(0, 2);
  return "/M" + manufacturer + values.FirmwareVersion + "\r\n";
}

}  // namespace ardvane
