#ifndef ARDVANE_PLATFORM_HTTP_METER_ENDPOINTS_H_
#define ARDVANE_PLATFORM_HTTP_METER_ENDPOINTS_H_

#include <QJsonObject>
#include <memory>
#include <string>

#include "platform/http_exchange.h"
#include "platform/http_meter.h"
#include "platform/http_routes.h"

namespace ardvane {

class Meter;

// One request to /meters/N/...: it becomes the call that a script line or a link request
// makes on meter N (the token box and "Enter Token", the link's register rules, the script
// runner), and its answer the JSON of what the meter did. Every body is checked whole before
// anything acts, so a refused request changed nothing.
class HttpMeterEndpoints {
 public:
  HttpMeterEndpoints(HttpMeter& meter, std::shared_ptr<HttpExchange> exchange);

  void Serve(const HttpMatch& match);

  // The meter's line in /meters: number, work directory, link address, DRN and credit.
  static QJsonObject Summary(HttpMeter& meter);

 private:
  void State();
  void EnterToken();
  void Registers();
  void ReadRegister(const std::string& id);
  void WriteRegister(const std::string& id);
  void Tids();
  void Script();
  void Events();

  // Answers once the handlers the request started are over; answer builds the body then.
  void AnswerWhenOver(std::function<QJsonObject()> answer);

  Meter& GetMeter();

  HttpMeter& meter_;
  std::shared_ptr<HttpExchange> exchange_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_METER_ENDPOINTS_H_
