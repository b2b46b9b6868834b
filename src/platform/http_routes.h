#ifndef ARDVANE_PLATFORM_HTTP_ROUTES_H_
#define ARDVANE_PLATFORM_HTTP_ROUTES_H_

#include <optional>
#include <string>
#include <vector>

namespace ardvane {

// What an endpoint of the HTTP API does.
enum class HttpAction {
  kHealth,
  kOpenApi,
  kMetrics,
  kMeters,
  kMeterState,
  kEnterToken,
  kRegisters,
  kReadRegister,
  kWriteRegister,
  kTids,
  kScript,
  kEvents,
};

// One endpoint: the one table of them serves the requests and the OpenAPI document alike.
struct HttpRoute {
  const char* method;
  // Segments in braces are parameters: {n} a meter's number, {id} a register.
  const char* path;
  HttpAction action;
  const char* summary;
  // The OpenAPI schema of the JSON body it takes ("" for none) and of its answer.
  const char* request_schema;
  const char* response_schema;
  // The answer's media type.
  const char* media_type;
};

// A request's path matched against the table.
struct HttpMatch {
  // nullptr when no route has the path, or none has it for the method (method_allowed false).
  const HttpRoute* route = nullptr;
  bool path_known = false;
  int meter = 0;
  std::string register_id;
};

// Every endpoint, in the order the OpenAPI document lists them.
const std::vector<HttpRoute>& HttpRoutes();

// The route for method and path; a {n} segment matches a decimal meter number from 1.
HttpMatch MatchHttpRoute(const std::string& method, const std::string& path);

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_ROUTES_H_
