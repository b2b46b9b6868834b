/*
 * Holds the single table of HTTP endpoints and matches a request's method and path against it.
 * MatchHttpRoute splits the path once, then tries the routes in table order. PathFits compares
 * segment by segment, reading {n} as a meter number and {id} as raw text. A path that fits some
 * route with another method sets path_known, which the server uses to tell "wrong method" from "no
 * endpoint". The first route that fits both path and method wins.
 */
#include "platform/http_routes.h"

#include <string_view>

#include "core/text_numbers.h"

namespace ardvane {

namespace {

// The segments of a path between its slashes.
std::vector<std::string_view> Segments(std::string_view path) {
  // Example: "/meters/3/" gives {"meters", "3", ""}, so a trailing slash adds an empty segment and
  // the path then fits no route. "" gives no segments at all, and "/" gives one empty segment.
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    if (path.front() == '/') path.remove_prefix(1);
    const std::size_t end = path.find('/');
    segments.push_back(path.substr(0, end));
    if (end == std::string_view::npos) break;
    // The slash is left in place so the next pass strips it. An empty run between two slashes
    // therefore becomes an empty segment.
    path.remove_prefix(end);
  }
  return segments;
}

// Whether path fits the route's pattern; the parameters go into *match.
bool PathFits(const char* pattern, const std::vector<std::string_view>& path, HttpMatch* match) {
  const std::vector<std::string_view> wanted = Segments(pattern);
  // Segment counts must be equal, so /meters never fits /meters/{n}, and /meters/{n} never fits
  // /meters/{n}/tokens.
  if (wanted.size() != path.size()) return false;
  // Parameters are collected in a local and copied out only when the whole path fits, so a failed
  // try leaves *match untouched.
  HttpMatch found;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] == "{n}") {
      const std::optional<std::int32_t> number = ParseDecimal(path[i]);
      // Zero, negatives and a leading plus are all refused here, so "0", "-1" and "+2" fit no
      // meter route.
      if (!number || *number < 1 || path[i].front() == '+') return false;
      found.meter = *number;
    } else if (wanted[i] == "{id}") {
      // Any non-empty text is taken as the register id; no range or hex check is made at this
      // point.
      if (path[i].empty()) return false;
      found.register_id = std::string(path[i]);
    } else if (wanted[i] != path[i]) {
      return false;
    }
  }
  *match = found;
  return true;
}

}  // namespace

const std::vector<HttpRoute>& HttpRoutes() {
  // The static table is built once, on the first call. Its order is both the match order and the
  // order of the OpenAPI paths.
  static const std::vector<HttpRoute> routes = {
      {"GET", "/healthz", HttpAction::kHealth, "Whether the program answers", "", "Health",
       "application/json"},
      {"GET", "/openapi.json", HttpAction::kOpenApi, "This document", "", "", "application/json"},
      {"GET", "/metrics", HttpAction::kMetrics,
       "Tokens by meter and result, link requests and replies by kind, credit per meter, in "
       "Prometheus text format",
       "", "", "text/plain"},
      {"GET", "/meters", HttpAction::kMeters,
       "The meters: number, work directory, link address, DRN and credit", "", "MeterList",
       "application/json"},
      {"GET", "/meters/{n}", HttpAction::kMeterState, "The state of meter n", "", "MeterState",
       "application/json"},
      {"POST", "/meters/{n}/tokens", HttpAction::kEnterToken,
       "Enters a token as the token box does; answers its record once it is processed",
       "TokenRequest", "TokenRecord", "application/json"},
      {"GET", "/meters/{n}/registers", HttpAction::kRegisters,
       "Every register with its type, flags and value; ServerStatus is left as it is", "",
       "RegisterList", "application/json"},
      {"GET", "/meters/{n}/registers/{id}", HttpAction::kReadRegister,
       "Reads a register as the link does, ServerStatus included", "", "RegisterReply",
       "application/json"},
      {"PUT", "/meters/{n}/registers/{id}", HttpAction::kWriteRegister,
       "Writes a register as the link does; FFFF and 2004 enter a token", "RegisterWrite",
       "RegisterReply", "application/json"},
      {"GET", "/meters/{n}/tids", HttpAction::kTids, "The token identifier history, newest first",
       "", "TidList", "application/json"},
      {"POST", "/meters/{n}/script", HttpAction::kScript,
       "Runs front-panel script lines, every one checked before the first runs", "ScriptRequest",
       "ScriptReply", "application/json"},
      {"GET", "/meters/{n}/events", HttpAction::kEvents,
       "Server-Sent Events: one trace record each, from the moment of the request", "", "",
       "text/event-stream"},
  };
  return routes;
}

HttpMatch MatchHttpRoute(const std::string& method, const std::string& path) {
  const std::vector<std::string_view> segments = Segments(path);
  HttpMatch result;
  for (const HttpRoute& route : HttpRoutes()) {
    HttpMatch match;
    if (!PathFits(route.path, segments, &match)) continue;
    // path_known is set as soon as any route fits the path. result is returned only if no route
    // fits both path and method.
    result.path_known = true;
    if (method != route.method) continue;
    match.route = &route;
    // The returned match carries the meter number and register id that PathFits filled in for this
    // route.
    match.path_known = true;
    return match;
  }
  return result;
}

}  // namespace ardvane
