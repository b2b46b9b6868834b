/*
 * Renders each attached meter's counters and credit as Prometheus text. Three counter families are
 * built by AppendCounter from the maps in HttpMeter::Counts, and a credit gauge is read from each
 * meter's state. Meters come out in ascending number order because they come from a std::map, and
 * label values within a family follow the key order of their own map.
 */
#include "platform/http_metrics.h"

#include <cstdint>

#include "platform/http_meter.h"
#include "platform/meter_runtime.h"
#include "trace/trace_writer.h"

namespace ardvane {

namespace {

using CountsOf = const std::map<std::string, std::int64_t>& (*)(const HttpMeter::Counts&);

// One counter family: a line per meter and label value.
void AppendCounter(std::string& out, const std::map<int, HttpMeter*>& meters, const char* name,
                   const char* help, const char* label, CountsOf counts) {
  // The HELP and TYPE lines are written once per family even when no meter is attached or every
  // map is empty, so a family can appear with no samples.
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n";
  for (const auto& [number, meter] : meters) {
    for (const auto& [value, count] : counts(meter->GetCounts())) {
      // Example: meter 3 with tokens {"accepted": 5} gives
      // ardvane_tokens_total{meter="3",result="accepted"} 5. Label values are inserted as they
      // are, with no escaping.
      out += std::string(name) + "{meter=\"" + std::to_string(number) + "\"," + label + "=\"" +
             value + "\"} " + std::to_string(count) + "\n";
    }
  }
}

}  // namespace

std::string PrometheusText(const std::map<int, HttpMeter*>& meters) {
  std::string out;
  AppendCounter(
      out, meters, "ardvane_tokens_total", "Tokens processed, by result.", "result",
      [](const HttpMeter::Counts& c) -> const auto& { return c.tokens; });
  AppendCounter(
      out, meters, "ardvane_link_requests_total", "Requests on the link, by kind.", "kind",
      [](const HttpMeter::Counts& c) -> const auto& { return c.requests; });
  AppendCounter(
      out, meters, "ardvane_link_replies_total", "Replies on the link, by kind.", "kind",
      [](const HttpMeter::Counts& c) -> const auto& { return c.replies; });
  out += "# HELP ardvane_credit Credit in the display unit.\n# TYPE ardvane_credit gauge\n";
  for (const auto& [number, meter] : meters) {
    // The credit is written through TraceWriter::Tenths, one sample per meter whatever its counts
    // hold.
    out += "ardvane_credit{meter=\"" + std::to_string(number) + "\"} " +
           TraceWriter::Tenths(meter->Runtime().GetMeter().State().Credit) + "\n";
  }
  return out;
}

}  // namespace ardvane
