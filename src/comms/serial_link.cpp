#include "comms/serial_link.h"

#include <string>
#include <utility>

#include "core/text_numbers.h"
#include "meter/meter.h"

namespace ardvane {

SerialLink::SerialLink(Meter& meter)
    : meter_(meter), sign_on_(meter), access_(meter), listing_(meter), lamps_(meter) {}

void SerialLink::Wire() {
  Controls& ui = meter_.Ui();
  // Only the user's choice reopens the port: start-up selects the stored entries without it.
  ui.ComPortBox.SetChoiceHandler([this] { ComPortBoxClick(); });
  ui.BaudBox.SetChoiceHandler([this] { BaudBoxClick(); });
  ui.ReadRegistersButton.SetClickHandler([this] { listing_.ReadRegistersButtonClick(); });
  ui.RegisterReadControl.SetChangeHandler([this] { listing_.RegisterReadControlClick(); });
}

void SerialLink::Receive(std::string_view bytes) {
  lamps_.Received();
  for (Frame& frame : receiver_.Receive(bytes, meter_.GetHost().MonotonicMs())) {
    pending_.push_back(std::move(frame));
  }
  if (delivering_) return;
  delivering_ = true;
  try {
    while (!pending_.empty()) {
      const Frame frame = std::move(pending_.front());
      pending_.pop_front();
      meter_.Dispatch([this, &frame] { Deliver(frame); });
    }
  } catch (...) {
    delivering_ = false;
    throw;
  }
  delivering_ = false;
}

void SerialLink::PutChar(char c) {
  SerialPort& port = meter_.GetHost().Port();
  port.PutByte(static_cast<std::uint8_t>(c));
  if (port.IsOpen()) lamps_.Sent();
}

void SerialLink::Send(std::string_view bytes) {
  for (char c : bytes) PutChar(c);
}

void SerialLink::ClosePort() {
  meter_.GetHost().Port().Close();
  receiver_.Reset();
  pending_.clear();
  lamps_.PutOut();
}

void SerialLink::ComPortBoxClick() {
  // The port number follows "COM" in the item text.
  const std::string& item = meter_.Ui().ComPortBox.Selected();
  const std::string number = item.size() > 3 ? item.substr(3) : std::string();
  ClosePort();
  meter_.WriteMain("SETUP", "Comport", number);
  OpenPort(DecimalOrThrow(number), DecimalOrThrow(meter_.ReadMain("SETUP", "BAUD")));
}

void SerialLink::BaudBoxClick() {
  const std::int32_t baud = DecimalOrThrow(meter_.Ui().BaudBox.Selected());
  ClosePort();
  meter_.WriteMain("SETUP", "BAUD", std::to_string(baud));
  OpenPort(DecimalOrThrow(meter_.ReadMain("SETUP", "Comport")), baud);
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
  SerialPort& port = meter_.GetHost().Port();
  if (!port.Open(number, baud)) meter_.GetHost().ShowError(port.LastError());
}

}  // namespace ardvane
