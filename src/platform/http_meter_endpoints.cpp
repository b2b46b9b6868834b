/*
 * Serves one HTTP request addressed to one meter. Serve picks the handler from the matched route,
 * and each handler reads the meter's state, controls or registers and answers through the
 * exchange. Handlers that make the meter act (entering a token, writing a register, running a
 * script) may answer only after the meter's event handlers finish, through AnswerWhenOver or the
 * script feed's idle handler. Those callbacks therefore hold the exchange by shared pointer. Token
 * answers come from a capture taken from the HttpMeter before the token is entered.
 */
#include "platform/http_meter_endpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

#include "app/script_line_feed.h"
#include "app/script_runner.h"
#include "core/conversion_error.h"
#include "core/text_numbers.h"
#include "crypto/token_codec.h"
#include "meter/meter.h"
#include "platform/http_event_stream.h"
#include "platform/meter_runtime.h"
#include "store/register_catalog.h"
#include "trace/trace_writer.h"

namespace ardvane {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Reply = RegisterAccess::Outcome::Reply;

// Latin-1 maps every byte of the text to exactly one character.
QString Text(const std::string& text) { return QString::fromLatin1(text); }

// ServerStatus and TokenStatus as the link reads them: "00" before any request or token.
QString LinkStatus(const std::string& value) { return Text(value.empty() ? "00" : value); }

// The value as a number where the register's format says it is one, otherwise null.
QJsonValue Decoded(RegisterId id, const std::string& value) {
  const bool number_register = std::find(kHexNumberRegisters.begin(), kHexNumberRegisters.end(),
                                         id) != kHexNumberRegisters.end();
  // Only registers listed in kHexNumberRegisters are decoded. A value longer than 8 hex digits
  // cannot fit 32 bits, so it stays null without being parsed.
  if (!number_register || value.empty() || value.size() > 8) return QJsonValue::Null;
  // For example, "0000012C" is parsed as 0x0000012C, which is 300.
  const std::optional<std::int32_t> number = ParseHex("0x" + value);
  return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

// The register's name, its list text after the identifier.
QString RegisterName(RegisterId id) {
  const std::string text = RegisterInfoOf(id).list_text;
  // The identifier takes the first four characters; the name starts at the first non-space after
  // them. For example, "ABCD  Name " gives "Name".
  return Text(text.substr(text.find_first_not_of(' ', 4))).trimmed();
}

// The trace's token record, with the ACK or NAK sent for it.
QJsonObject TokenRecord(const HttpMeter::TokenCapture& capture) {
  if (!capture.event) return {{"error", "the meter did not process the token"}};
  // The trace writer's record text is parsed back into JSON, so the answer has the same fields as
  // the trace, plus ack.
  QJsonObject record =
      QJsonDocument::fromJson(QByteArray::fromStdString(TraceWriter::Record(*capture.event)))
          .object();
  record["ack"] = capture.ack.empty() ? QJsonValue(QJsonValue::Null) : Text(capture.ack);
  return record;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A token as the token box takes it: 20 digits, spaces allowed, 24 characters at most.
bool IsTokenText(const std::string& text) {
  // For example, "1234 5678 9012 3456 7890" has 24 characters and 20 digits, so it passes. The
  // same digits with five spaces make 25 characters and fail.
  return text.size() <= 24 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || IsDigit(c); }) &&
         std::count_if(text.begin(), text.end(), IsDigit) == 20;
}

// A field's text as a whole number, or null.
QJsonValue Number(const std::string& text) {
  const std::optional<std::int32_t> number = ParseDecimal(text);
  return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

// Lines of a script run through the meter's line runner, as a control client's are.
struct ScriptRun {
  std::ostringstream out;
  std::unique_ptr<ScriptLineFeed> feed;
  // The last error the feed reported; it stays empty while the lines succeed.
  std::string error;
  // Keeps the run until its last line is over.
  std::shared_ptr<ScriptRun> self;
};

QJsonArray OutputLines(const std::string& output) {
  QJsonArray lines;
  std::istringstream in(output);
  // Splits the output at newlines; a trailing newline does not add an empty last entry.
  for (std::string line; std::getline(in, line);) lines.append(Text(line));
  return lines;
}

}  // namespace

HttpMeterEndpoints::HttpMeterEndpoints(HttpMeter& meter, std::shared_ptr<HttpExchange> exchange)
    : meter_(meter), exchange_(std::move(exchange)) {}

Meter& HttpMeterEndpoints::GetMeter() { return meter_.Runtime().GetMeter(); }

// Each case returns the handler's result, so no break is needed. Any other action answers 404.
void HttpMeterEndpoints::Serve(const HttpMatch& match) {
  switch (match.route->action) {
    case HttpAction::kMeterState:
      return State();
    case HttpAction::kEnterToken:
      return EnterToken();
    case HttpAction::kRegisters:
      return Registers();
    case HttpAction::kReadRegister:
      return ReadRegister(match.register_id);
    case HttpAction::kWriteRegister:
      return WriteRegister(match.register_id);
    case HttpAction::kTids:
      return Tids();
    case HttpAction::kScript:
      return Script();
    case HttpAction::kEvents:
      return Events();
    default:
      return exchange_->Fail(Status::NotFound, "no such endpoint");
  }
}

// Credit is kept in tenths, so 125 is shown as 12.5.
QJsonObject HttpMeterEndpoints::Summary(HttpMeter& meter) {
  Meter& m = meter.Runtime().GetMeter();
  return {{"meter", meter.Number()},
          {"workdir", Text(meter.Runtime().WorkDirectory())},
          {"link", Text(meter.Runtime().LinkAddress())},
          {"drn", Text(m.State().UUT_Values.DRN)},
          {"credit", m.State().Credit / 10.0}};
}

void HttpMeterEndpoints::State() {
  Meter& meter = GetMeter();
  const Controls& ui = meter.Ui();
  const MeterState& state = meter.State();
  const KeyChangeState& key = state.KeyChange;
  const int type = ui.MeterTypeBox.Index();
  // The lockout register holds hex text; when that text does not parse, lockout_seconds is null.
  const std::optional<std::int32_t> lockout =
      ParseHex("0x" + state.Register(kTokenLockoutTimeRemaining));
  QJsonObject body = Summary(meter_);
  body["display"] = Text(ui.CreditDisplay.Text());
  body["credit_tenths"] = state.Credit;
  body["unit"] = Text(ui.UnitLabel.Text());
  body["token_status"] = LinkStatus(state.Register(kTokenStatus));
  body["server_status"] = LinkStatus(state.Register(kServerStatus));
  // A negative index means no meter type is selected, and it gives an empty string.
  body["meter_type"] = type >= 0 ? Text(ui.MeterTypeBox.Items().at(type)) : QString();
  body["ea"] = Text(state.UUT_Values.EA);
  body["ken"] = Text(state.UUT_Values.KEN);
  body["key_change"] = QJsonObject{{"kct1", key.Kct1Received != 0},
                                   {"kct2", key.Kct2Received != 0},
                                   {"kct3", key.Kct3Received != 0},
                                   {"kct4", key.Kct4Received != 0}};
  body["lockout_seconds"] = lockout ? QJsonValue(*lockout) : QJsonValue(QJsonValue::Null);
  body["load"] = QJsonObject{
      {"connected", ui.ConnectLoad.Checked()},
      {"cut_off", state.LoadDisconnected},
      {"phases_w", QJsonArray{Number(ui.MeterLoadBox1.Text()), Number(ui.MeterLoadBox2.Text()),
                              Number(ui.MeterLoadBox3.Text())}}};
  body["tamper"] = ui.TamperCheckBox.Checked();
  body["comm_port"] = QJsonObject{{"enabled", ui.CommPortEnabled.Checked()},
                                  {"address", Text(meter_.Runtime().LinkAddress())}};
  exchange_->Reply(body);
}

void HttpMeterEndpoints::EnterToken() {
  QJsonObject body;
  if (!exchange_->ReadObject(&body)) return;
  const std::string text = body["token"].toString().toStdString();
  // toString gives an empty string for a value that is not a string. The isString test is what
  // sends a missing or non-string token to this 400.
  if (!body["token"].isString() || !IsTokenText(text)) {
    return exchange_->Fail(Status::BadRequest,
                           "\"token\" wants 20 digits, spaces allowed (24 characters at most)");
  }
  Meter& meter = GetMeter();
  // The capture exists before the token is typed and sent, so it is already there when the click
  // raises the token event.
  auto capture = meter_.CaptureToken(text);
  meter.Ui().TokenEntryBox.Type(text);
  meter.Ui().SendToken.Click();
  // The answer waits for the meter's handlers to finish. If the capture still has no record by
  // then, the error body is answered with 409.
  AnswerWhenOver([capture] { return TokenRecord(*capture); });
}

void HttpMeterEndpoints::Registers() {
  Meter& meter = GetMeter();
  RegisterTable& registers = meter.Registers();
  QJsonArray list;
  for (const RegisterInfo& info : kRegisterCatalog) {
    const RegisterId id = *FindRegister(info.id);
    const bool working = info.kind == RegisterKind::kWorking;
    const std::string type = registers.FileType(id);
    // Working registers keep their value in the meter's state; all other registers keep it in the
    // register file.
    const std::string value = working ? meter.State().Register(id) : registers.FileValue(id);
    const bool readable = type != "W";
    list.append(
        QJsonObject{{"register", Text(info.id)},
                    {"name", RegisterName(id)},
                    {"type", Text(type)},
                    {"supported", registers.IsRegisterSupported(id)},
                    {"enabled", registers.IsRegisterEnabled(id)},
                    {"value", readable ? QJsonValue(working ? LinkStatus(value) : Text(value))
                                       : QJsonValue(QJsonValue::Null)},
                    {"decoded", Decoded(id, value)}});
  }
  exchange_->Reply(QJsonObject{{"registers", list}});
}

void HttpMeterEndpoints::ReadRegister(const std::string& text) {
  const std::optional<RegisterId> id = FindRegister(text);
  if (!id) return exchange_->Fail(Status::NotFound, "no register " + text);
  Meter& meter = GetMeter();
  auto outcome = std::make_shared<RegisterAccess::Outcome>();
  // The read goes through the meter's event dispatcher, and its outcome is read back straight
  // after Dispatch returns.
  meter.Events().Dispatch([&meter, outcome, text] { *outcome = meter.Access().Read(text); });
  QJsonObject body{{"register", Text(text)},
                   {"name", RegisterName(*id)},
                   {"server_status", LinkStatus(meter.State().Register(kServerStatus))}};
  if (outcome->reply == Reply::kData) {
    body["reply"] = "data";
    body["value"] = Text(outcome->value);
    body["decoded"] = Decoded(*id, outcome->value);
  } else {
    body["reply"] = "nak";
  }
  exchange_->Reply(body);
}

void HttpMeterEndpoints::WriteRegister(const std::string& text) {
  const std::optional<RegisterId> id = FindRegister(text);
  if (!id) return exchange_->Fail(Status::NotFound, "no register " + text);
  QJsonObject request;
  if (!exchange_->ReadObject(&request)) return;
  if (!request["value"].isString()) {
    return exchange_->Fail(Status::BadRequest, "\"value\" wants the register's text");
  }
  const std::string value = request["value"].toString().toStdString();
  // A token's record is the answer to a token written: the text the token box will hold.
  std::shared_ptr<HttpMeter::TokenCapture> capture;
  // A numeric token entry is captured by the value exactly as written, which is the text the token
  // box will hold.
  if (RegisterInfoOf(*id).kind == RegisterKind::kNumericTokenEntry) {
    capture = meter_.CaptureToken(value);
  }
  // A binary token entry's hex is captured as the digits it converts to. Hex that does not convert
  // is captured as an empty text.
  if (RegisterInfoOf(*id).kind == RegisterKind::kBinaryTokenEntry) {
    capture = meter_.CaptureToken(crypto::TokenHexToDigits(value).value_or(""));
  }
  Meter& meter = GetMeter();
  struct Write {
    RegisterAccess::Outcome outcome;
    std::string error;
  };
  auto write = std::make_shared<Write>();
  meter.Events().Dispatch([&meter, write, text, value] {
    // The catch runs inside the dispatched call, so the error is carried out through write->error
    // for the check below.
    try {
      write->outcome = meter.Access().Write(text, value);
    } catch (const ConversionError& error) {
      // Refused before anything changed: the request is at fault, not the meter.
      write->error = error.what();
    }
  });
  if (!write->error.empty()) {
    return exchange_->Fail(Status::BadRequest, "the value does not convert: " + write->error);
  }
  // id is copied by value because the optional is local, while this lambda may run after the
  // method has returned.
  AnswerWhenOver([&meter, write, capture, text, id = *id] {
    static const std::map<Reply, const char*> kReplies = {
        {Reply::kAck, "ack"}, {Reply::kNak, "nak"}, {Reply::kToken, "token"}};
    QJsonObject body{{"register", Text(text)},
                     {"name", RegisterName(id)},
                     {"reply", kReplies.at(write->outcome.reply)},
                     {"server_status", LinkStatus(meter.State().Register(kServerStatus))}};
    // When a token reply has no captured event, the answer still goes out with status 200, only
    // without the token field.
    if (write->outcome.reply == Reply::kToken && capture->event) {
      body["token"] = TokenRecord(*capture);
    }
    return body;
  });
}

void HttpMeterEndpoints::Tids() {
  const std::optional<std::vector<std::string>> entries = GetMeter().Tids().Entries();
  // A history that cannot be read answers 409 rather than an empty list.
  if (!entries) return exchange_->Fail(Status::Conflict, "the identifier history does not read");
  QJsonArray tids;
  // The history keeps identifiers only, not when each came.
  for (const std::string& tid : *entries) {
    tids.append(QJsonObject{{"tid", Text(tid)}, {"date", QJsonValue::Null}});
  }
  exchange_->Reply(QJsonObject{{"tids", tids}});
}

void HttpMeterEndpoints::Script() {
  QJsonObject body;
  if (!exchange_->ReadObject(&body)) return;
  if (!body["lines"].isArray()) {
    return exchange_->Fail(Status::BadRequest, "\"lines\" wants an array of script lines");
  }
  std::string script;
  std::ostringstream unused;
  // The checker only tests lines against the meter's controls; its output stream and exit callback
  // go nowhere.
  ScriptRunner checker(GetMeter().Ui(), unused, [](int) {});
  int number = 0;
  for (const QJsonValue& item : body["lines"].toArray()) {
    ++number;
    const std::string line = item.toString().toStdString();
    std::string reason;
    if (!item.isString()) {
      reason = "not a string";
    } else if (line.find_first_of("\r\n") != std::string::npos) {
      reason = "holds a line end";
    } else if (line.size() > ScriptLineFeed::kMaxLineLength) {
      reason = "longer than " + std::to_string(ScriptLineFeed::kMaxLineLength) + " characters";
    } else {
      reason = checker.CheckLine(line);
    }
    if (!reason.empty()) {
      return exchange_->Fail(Status::BadRequest, ScriptRunner::LineError(number, reason));
    }
    // Joining the lines with newlines lets the feed split them back exactly as they were received.
    script += line + "\n";
  }
  auto run = std::make_shared<ScriptRun>();
  // The run owns itself through self, so it outlives this method until the idle handler lets it
  // go.
  run->self = run;
  // The callbacks hold a raw pointer, so the feed stored inside the run does not keep the run
  // alive through its own callbacks.
  ScriptRun* raw = run.get();
  run->feed = std::make_unique<ScriptLineFeed>(meter_.Runtime().LineRunner(run->out),
                                               [raw](const std::string& error) {
                                                 raw->error = error;
                                                 return error.empty();
                                               });
  run->feed->SetIdleHandler([raw, exchange = exchange_] {
    // self is emptied by the first answer, so a later idle call returns here and answers nothing a
    // second time.
    if (!raw->self) return;
    QJsonObject answer{{"output", OutputLines(raw->out.str())}};
    if (raw->error.empty()) {
      exchange->Reply(answer);
    } else {
      answer["error"] = Text(raw->error);
      // A failed line answers 422, with the output gathered so far and the error.
      exchange->Reply(answer, Status::UnprocessableEntity);
    }
    // The feed is let go once the loop is back, not from inside its own call.
    QTimer::singleShot(0, [run = std::move(raw->self)] {});
  });
  // The local reference is dropped before the lines run, which leaves self as the run's only
  // owner.
  run.reset();
  raw->feed->Receive(script);
}

void HttpMeterEndpoints::Events() {
  // The stream writes the response head at once; the meter then keeps it and sends each later
  // record to it.
  meter_.AddStream(std::make_unique<HttpEventStream>(exchange_));
}

void HttpMeterEndpoints::AnswerWhenOver(std::function<QJsonObject()> answer) {
  auto reply = [exchange = exchange_, answer = std::move(answer)] {
    const QJsonObject body = answer();
    exchange->Reply(body, body.contains("error") ? Status::Conflict : Status::Ok);
  };
  // With no handler running, the answer goes out at once; otherwise it waits until the meter's
  // handlers end.
  if (!GetMeter().Events().Busy()) return reply();
  meter_.Runtime().WhenHandlersEnd(reply);
}

}  // namespace ardvane
