#include "comms/sign_on.h"

#include "meter/meter.h"

namespace ardvane {

SignOn::SignOn(Meter& meter) : meter_(meter) {}

// The text between "/" and "!" is not examined.
void SignOn::IDRequestPacket(std::string_view /*frame*/) {
  meter_.Ui().StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "IDRequest");
  meter_.State().Register("2002") = "0F";
  meter_.Link().Send(Identification());
  meter_.GetHost().Port().DiscardInput();
}

void SignOn::BreakPacketPacket(std::string_view /*frame*/) {
  meter_.Ui().StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Break");
  meter_.Link().PutChar(TokenLockout::kAck);
}

std::string SignOn::Identification() const {
  const UutValues& values = meter_.State().UUT_Values;
  std::string manufacturer;
  if (values.DRN.size() == 13) manufacturer = values.DRN.substr(0, 4);
  if (values.DRN.size() == 11) manufacturer = values.DRN.substr(0, 2);
  return "/M" + manufacturer + values.FirmwareVersion + "\r\n";
}

}  // namespace ardvane
