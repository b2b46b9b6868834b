#ifndef ARDVANE_PLATFORM_HTTP_METRICS_H_
#define ARDVANE_PLATFORM_HTTP_METRICS_H_

#include <map>
#include <string>

namespace ardvane {

class HttpMeter;

// The meters' counts and credit in the Prometheus text format (version 0.0.4).
std::string PrometheusText(const std::map<int, HttpMeter*>& meters);

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_METRICS_H_
