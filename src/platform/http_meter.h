#ifndef ARDVANE_PLATFORM_HTTP_METER_H_
#define ARDVANE_PLATFORM_HTTP_METER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_event_stream.h"
#include "trace/link_observer.h"

namespace ardvane {

class HttpServer;
class MeterRuntime;

// A meter as the HTTP server reaches it, from the meter's start to its end: it watches the
// meter's link monitor for the token records that requests wait for, the counts of
// /metrics and the records of its event streams.
class HttpMeter : public LinkObserver {
 public:
  // What the meter did since it started, for /metrics.
  struct Counts {
    // Tokens by result: "accepted", "refused".
    std::map<std::string, std::int64_t> tokens;
    // Requests on the link by kind ("read", "write", "sign-on", "break"), replies by kind
    // ("data", "ack", "nak", "sign-on").
    std::map<std::string, std::int64_t> requests;
    std::map<std::string, std::int64_t> replies;
  };

  // A token that a request entered: its record once the driver processed it, and the ACK or
  // NAK sent for it ("" for none).
  struct TokenCapture {
    std::string text;
    std::optional<TokenEvent> event;
    std::string ack;
  };

  // number: from 1; the server reaches the meter from now until it ends.
  HttpMeter(HttpServer& server, MeterRuntime& runtime, int number);
  ~HttpMeter() override;
  HttpMeter(const HttpMeter&) = delete;
  HttpMeter& operator=(const HttpMeter&) = delete;

  int Number() const { return number_; }
  MeterRuntime& Runtime() { return runtime_; }
  const Counts& GetCounts() const { return counts_; }

  // The record of the next token of that text (as the token box holds it) the driver
  // processes.
  std::shared_ptr<TokenCapture> CaptureToken(const std::string& text);
  // Streams every record from now on to the client until it goes.
  void AddStream(std::unique_ptr<HttpEventStream> stream);

  void OnLinkEvent(const LinkEvent& event) override;
  void OnTokenEvent(const TokenEvent& event) override;

 private:
  void Stream(const std::string& record);

  HttpServer& server_;
  MeterRuntime& runtime_;
  int number_;
  Counts counts_;
  std::vector<std::weak_ptr<TokenCapture>> captures_;
  std::vector<std::unique_ptr<HttpEventStream>> streams_;
  // The ACK or NAK when it was the last byte the meter sent: a token's record follows its own.
  std::string last_ack_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_METER_H_
