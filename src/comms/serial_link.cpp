#include "comms/serial_link.h"

#include <string>
#include <utility>

#include "comms/link_description.h"
#include "core/at_scope_end.h"
#include "core/meter.h"
#include "core/text_numbers.h"

namespace ardvane {

SerialLink::SerialLink(Meter& meter)
    : meter_(meter), sign_on_(meter), access_(meter), listing_(meter) {}

void SerialLink::Wire() {
  Controls& ui = meter_.Ui();
  // Only the user's choice reopens the port: start-up selects the stored entries without it.
  ui.ComPortBox.SetChoiceHandler([this] { ComPortBoxClick(); });
  ui.BaudBox.SetChoiceHandler([this] { BaudBoxClick(); });
  ui.ReadRegistersButton.SetClickHandler([this] { listing_.ReadRegistersButtonClick(); });
  ui.RegisterReadControl.SetChangeHandler([this] { listing_.RegisterReadControlClick(); });
}

void SerialLink::Receive(std::string_view bytes) {
  if (LinkMonitor& monitor = meter_.Monitor(); monitor.Watched()) {
    LinkEvent arrived;
    arrived.bytes = std::string(bytes);
    monitor.Report(std::move(arrived));
  }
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

void SerialLink::PutChar(char c) { Send(std::string_view(&c, 1)); }

void SerialLink::Send(std::string_view bytes) {
  SerialPort& port = meter_.GetHost().Port();
  for (char c : bytes) port.PutByte(static_cast<std::uint8_t>(c));
  if (LinkMonitor& monitor = meter_.Monitor(); monitor.Watched() && port.IsOpen()) {
    monitor.Report(DescribeReply(bytes, answered_register_, meter_.State().Register("2002")));
  }
}

void SerialLink::ClosePort() {
  meter_.GetHost().Port().Close();
  receiver_.Reset();
  pending_.clear();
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
  if (LinkMonitor& monitor = meter_.Monitor(); monitor.Watched()) {
    LinkEvent request = DescribeRequest(frame);
    answered_register_ = request.register_id;
    monitor.Report(std::move(request));
  }
  AtScopeEnd answered([this] { answered_register_.clear(); });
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
