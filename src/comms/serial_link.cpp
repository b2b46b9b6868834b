#include "comms/serial_link.h"

#include <string>
#include <utility>

#include "comms/link_lamps.h"
#include "comms/register_access.h"
#include "comms/register_listing.h"
#include "comms/sign_on.h"
#include "core/controls.h"
#include "core/event_loop.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "store/main_settings.h"
#include "store/settings_store.h"

namespace ardvane {

SerialLink::SerialLink(Host& host, EventLoop& events, Controls& ui, SettingsStore& settings,
                       MainSettings& main, SignOn& sign_on, RegisterAccess& access,
                       RegisterListing& listing, LinkLamps& lamps)
    : host_(host),
      events_(events),
      ui_(ui),
      settings_(settings),
      main_(main),
      sign_on_(sign_on),
      access_(access),
      listing_(listing),
      lamps_(lamps) {}

void SerialLink::Wire() {
  Controls& ui = ui_;
  // Only the user's choice reopens the port: start-up selects the stored entries without it.
  ui.ComPortBox.SetChoiceHandler([this] { ComPortBoxClick(); });
  ui.BaudBox.SetChoiceHandler([this] { BaudBoxClick(); });
  ui.ReadRegistersButton.SetClickHandler([this] { listing_.ReadRegistersButtonClick(); });
  ui.RegisterReadControl.SetChangeHandler([this] { listing_.RegisterReadControlClick(); });
}

void SerialLink::Receive(std::string_view bytes) {
  lamps_.Received();
  for (Frame& frame : receiver_.Receive(bytes, host_.MonotonicMs())) {
    pending_.push_back(std::move(frame));
  }
  if (delivering_) return;
  delivering_ = true;
  try {
    while (!pending_.empty()) {
      const Frame frame = std::move(pending_.front());
      pending_.pop_front();
      events_.Dispatch([this, &frame] { Deliver(frame); });
    }
  } catch (...) {
    delivering_ = false;
    throw;
  }
  delivering_ = false;
}

void SerialLink::PutChar(char c) {
  settings_.Flush();
  SerialPort& port = host_.Port();
  port.PutByte(static_cast<std::uint8_t>(c));
  if (port.IsOpen()) lamps_.Sent();
}

void SerialLink::ClosePort() {
  host_.Port().Close();
  receiver_.Reset();
  pending_.clear();
  lamps_.PutOut();
}

void SerialLink::ComPortBoxClick() {
  // The port number follows "COM" in the item text.
  const std::string& item = ui_.ComPortBox.Selected();
  const std::string number = item.size() > 3 ? item.substr(3) : std::string();
  ClosePort();
  main_.Write("SETUP", "Comport", number);
  OpenPort(DecimalOrThrow(number), DecimalOrThrow(main_.Read("SETUP", "BAUD")));
}

void SerialLink::BaudBoxClick() {
  const std::int32_t baud = DecimalOrThrow(ui_.BaudBox.Selected());
  ClosePort();
  main_.Write("SETUP", "BAUD", std::to_string(baud));
  OpenPort(DecimalOrThrow(main_.Read("SETUP", "Comport")), baud);
}

void SerialLink::Deliver(const Frame& frame) {
  switch (frame.kind) {
    case FrameKind::kIDRequest:
      sign_on_.IDRequestPacket(frame.bytes);
      break;
    case FrameKind::kWritePacket:
      access_.WritePacketPacket(frame.bytes);
      break;
    case FrameKind::kReadPacket:
      access_.ReadPacketPacket(frame.bytes);
      break;
    case FrameKind::kBreakPacket:
      sign_on_.BreakPacketPacket(frame.bytes);
      break;
  }
}

void SerialLink::OpenPort(int number, int baud) {
  SerialPort& port = host_.Port();
  if (!port.Open(number, baud)) host_.ShowError(port.LastError());
}

}  // namespace ardvane
