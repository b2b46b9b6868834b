/*
 * Registers itself with the meter's link monitor and with the HTTP server for as long as it lives.
 * It turns each link and token event into per-kind counts, matched token captures and trace
 * records for any open event streams. The destructor undoes both registrations in the reverse
 * order.
 */
#include "platform/http_meter.h"

#include <algorithm>

#include "platform/http_server.h"
#include "platform/meter_runtime.h"
#include "trace/trace_writer.h"

namespace ardvane {

HttpMeter::HttpMeter(HttpServer& server, MeterRuntime& runtime, int number)
    : server_(server), runtime_(runtime), number_(number) {
  runtime_.GetMeter().Monitor().Add(*this);
  server_.Attach(*this);
}

HttpMeter::~HttpMeter() {
  server_.Detach(*this);
  runtime_.GetMeter().Monitor().Remove(*this);
}

std::shared_ptr<HttpMeter::TokenCapture> HttpMeter::CaptureToken(const std::string& text) {
  // Captures that their requests have let go are pruned here, so the list holds only captures
  // still being waited for.
  std::erase_if(captures_, [](const auto& capture) { return capture.expired(); });
  auto capture = std::make_shared<TokenCapture>();
  capture->text = text;
  captures_.push_back(capture);
  return capture;
}

void HttpMeter::AddStream(std::unique_ptr<HttpEventStream> stream) {
  streams_.push_back(std::move(stream));
}

void HttpMeter::OnLinkEvent(const LinkEvent& event) {
  if (event.sent && !event.frame.empty()) {
    ++counts_.replies[event.frame];
    // Any other reply clears last_ack_, so a token is paired with an ACK or NAK only when that was
    // the last frame sent before its record.
    last_ack_ = event.frame == "ack" || event.frame == "nak" ? event.frame : "";
  } else if (!event.sent && !event.frame.empty()) {
    ++counts_.requests[event.frame];
  }
  if (!streams_.empty()) Stream(TraceWriter::Record(event));
}

void HttpMeter::OnTokenEvent(const TokenEvent& event) {
  ++counts_.tokens[event.accepted ? "accepted" : "refused"];
  const std::string ack = std::exchange(last_ack_, "");
  for (const auto& weak : captures_) {
    const std::shared_ptr<TokenCapture> capture = weak.lock();
    // Captures are scanned in the order they were taken, and only the first unfilled one with the
    // same text takes the event. A second request for the same token waits for the next such
    // event.
    if (capture && !capture->event && capture->text == event.token) {
      capture->event = event;
      capture->ack = ack;
      break;
    }
  }
  if (!streams_.empty()) Stream(TraceWriter::Record(event));
}

void HttpMeter::Stream(const std::string& record) {
  // A stream whose Send fails, because its client is gone or fell too far behind, is dropped from
  // the list.
  std::erase_if(streams_, [&record](const auto& stream) { return !stream->Send(record); });
}

}  // namespace ardvane
