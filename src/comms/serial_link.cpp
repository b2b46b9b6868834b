/*
 * Feeds received bytes to the frame receiver, queues the finished frames in pending_ with any
 * dropped bytes in their place, and drains that queue through the event loop into Deliver. Deliver
 * hands each frame to SignOn or RegisterAccess by its kind. Those handlers reply through Send,
 * which commits the settings, writes the port, lights the TX lamp and reports to the monitor.
 * delivering_ makes a nested Receive only add to the queue, so frames keep their order. Closing
 * the port or losing the line drops both the queue and the receiver's partial frame.
 */
#include "comms/serial_link.h"

#include <string>
#include <utility>

#include "comms/link_description.h"
#include "comms/link_lamps.h"
#include "comms/register_access.h"
#include "comms/register_listing.h"
#include "comms/sign_on.h"
#include "core/at_scope_end.h"
#include "core/controls.h"
#include "core/event_loop.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/settings_store.h"
#include "trace/link_monitor.h"

namespace ardvane {

SerialLink::SerialLink(Host& host, EventLoop& events, Controls& ui, MeterState& state,
                       SettingsStore& settings, MainSettings& main, LinkMonitor& monitor,
                       SignOn& sign_on, RegisterAccess& access, RegisterListing& listing,
                       LinkLamps& lamps)
    : host_(host),
      events_(events),
      ui_(ui),
      state_(state),
      settings_(settings),
      main_(main),
      monitor_(monitor),
      sign_on_(sign_on),
      access_(access),
      listing_(listing),
      lamps_(lamps) {}

void SerialLink::Wire() {
  // Only the user's choice reopens the port: start-up selects the stored entries without it.
  ui_.ComPortBox.SetChoiceHandler([this] { ComPortBoxClick(); });
  ui_.BaudBox.SetChoiceHandler([this] { BaudBoxClick(); });
  ui_.ReadRegistersButton.SetClickHandler([this] { listing_.ReadRegistersButtonClick(); });
  ui_.RegisterReadControl.SetChangeHandler([this] { listing_.RegisterReadControlClick(); });
}

void SerialLink::Receive(std::string_view bytes) {
  lamps_.Received();
  // Dropped bytes are only looked for when someone watches.
  std::vector<DroppedBytes> dropped;
  // Without a watcher, no dropped-bytes list is passed and nothing is reported.
  std::vector<Frame> frames =
      receiver_.Receive(bytes, host_.MonotonicMs(), monitor_.Watched() ? &dropped : nullptr);
  auto next_dropped = dropped.begin();
  // The loop runs to frames.size() inclusive, so bytes dropped after the last frame are queued
  // too: with two frames, noise whose after_frames is 2 goes in behind both.
  for (std::size_t i = 0; i <= frames.size(); ++i) {
    for (; next_dropped != dropped.end() && next_dropped->after_frames == i; ++next_dropped) {
      pending_.emplace_back(std::move(*next_dropped));
    }
    if (i < frames.size()) pending_.emplace_back(std::move(frames[i]));
  }
  // A handler that runs events may receive more bytes here; they are only queued, and the outer
  // loop delivers them.
  if (delivering_) return;
  delivering_ = true;
  try {
    while (!pending_.empty()) {
      // Each entry is taken off the queue before it is handled, so a nested Receive or
      // DropUnfinished never sees it again.
      std::variant<Frame, DroppedBytes> next = std::move(pending_.front());
      pending_.pop_front();
      if (DroppedBytes* noise = std::get_if<DroppedBytes>(&next)) {
        ReportDropped(std::move(noise->bytes), noise->reason);
        continue;
      }
      const Frame& frame = std::get<Frame>(next);
      events_.Dispatch([this, &frame] { Deliver(frame); });
    }
  } catch (...) {
    // A throwing handler leaves the rest of the queue for the next Receive; the flag must be reset
    // or nothing would be delivered again.
    delivering_ = false;
    throw;
  }
  delivering_ = false;
}

void SerialLink::Send(std::string_view bytes) {
  // What the meter tells is kept first.
  settings_.Commit();
  SerialPort& port = host_.Port();
  for (const char c : bytes) port.PutByte(static_cast<std::uint8_t>(c));
  // Every byte is put to the port first; the lamp and the observers are told only while the port
  // is open.
  if (!port.IsOpen()) return;
  lamps_.Sent();
  if (monitor_.Watched()) {
    // The reply is described with the register of the request being answered and the ServerStatus
    // its handler left.
    monitor_.Report(DescribeReply(bytes, answered_register_, state_.Register(kServerStatus)));
  }
}

void SerialLink::ClosePort() {
  host_.Port().Close();
  DropUnfinished(DropReason::kLineClosed);
  lamps_.PutOut();
}

void SerialLink::LineChanged(const LineChange& change) {
  using Kind = LineChange::Kind;
  // Only a close or a hang-up drops unfinished input; other changes keep it.
  if (change.kind == Kind::kClosed || change.kind == Kind::kHungUp) {
    DropUnfinished(DropReason::kLineClosed);
  }
  if (change.kind == Kind::kHungUp) {
    ui_.StatusBar1.SetPanel(StatusBarControl::kConnectionPanel, " Not Connected ");
  }
  if (IsDeviceChange(change)) ui_.CommsBox.AddLine(DescribeLineChange(change));
  if (monitor_.Watched()) {
    LinkEvent event;
    event.line = change;
    monitor_.Report(std::move(event));
  }
}

void SerialLink::ComPortBoxClick() {
  // The port number follows "COM" in the item text.
  const std::string& item = ui_.ComPortBox.Selected();
  // "COM3" gives "3"; an item of three characters or fewer gives an empty number.
  const std::string number = item.size() > 3 ? item.substr(3) : std::string();
  ClosePort();
  // The port is closed and the setting stored before the numbers convert, so a value that does not
  // convert leaves the port closed.
  main_.Write("SETUP", "Comport", number);
  OpenPort(DecimalOrThrow(number), DecimalOrThrow(main_.Read("SETUP", "BAUD")));
}

void SerialLink::BaudBoxClick() {
  // The baud rate converts before anything changes, so a selection that does not convert leaves
  // the port and the settings as they were.
  const std::int32_t baud = DecimalOrThrow(ui_.BaudBox.Selected());
  ClosePort();
  main_.Write("SETUP", "BAUD", std::to_string(baud));
  OpenPort(DecimalOrThrow(main_.Read("SETUP", "Comport")), baud);
}

void SerialLink::Deliver(const Frame& frame) {
  if (monitor_.Watched()) {
    LinkEvent request = DescribeRequest(frame);
    // The register is recorded only while watched.
    answered_register_ = request.register_id;
    monitor_.Report(std::move(request));
  }
  // Cleared even when the handler throws, so a later Send does not name a stale register.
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

void SerialLink::ReportDropped(std::string bytes, DropReason reason) {
  // An empty receiver buffer or an unwatched link reports nothing.
  if (!monitor_.Watched() || bytes.empty()) return;
  LinkEvent event;
  event.bytes = std::move(bytes);
  event.dropped = DropReasonName(reason);
  monitor_.Report(std::move(event));
}

void SerialLink::DropUnfinished(DropReason reason) {
  // The requests and noise waiting come before what the receiver holds.
  std::deque<std::variant<Frame, DroppedBytes>> waiting = std::exchange(pending_, {});
  for (auto& item : waiting) {
    if (DroppedBytes* noise = std::get_if<DroppedBytes>(&item)) {
      ReportDropped(std::move(noise->bytes), noise->reason);
    } else {
      ReportDropped(std::move(std::get<Frame>(item).bytes), reason);
    }
  }
  // Reset hands back the receiver's partial frame, which is reported last.
  ReportDropped(receiver_.Reset(), reason);
}

void SerialLink::OpenPort(int number, int baud) {
  SerialPort& port = host_.Port();
  // A failure shows the port's last error and does not throw.
  if (!port.Open(number, baud)) host_.ShowError(port.LastError());
}

}  // namespace ardvane
