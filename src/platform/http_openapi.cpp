/*
 * Builds the OpenAPI 3.1 document served at /openapi.json from the same route table that
 * dispatches requests, so a route added to HttpRoutes shows up here with no other change. Each
 * route becomes one operation, keyed by its lowercase method under its path. Operation adds the
 * path parameters for {n} and {id}, a request body when the route names a request schema, a 200
 * answer with the route's media type and schema, and a shared 4XX answer carrying the Error
 * schema. The component schemas come from the fixed JSON text kSchemas, which is parsed each time
 * the document is built, and a bearer security scheme is declared beside them.
 */
#include "platform/http_openapi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "platform/http_routes.h"

namespace ardvane {

namespace {

// The bodies the endpoints take and give.
constexpr char kSchemas[] = R"({
  "Error": {"type": "object", "required": ["error"],
            "properties": {"error": {"type": "string"}}},
  "Health": {"type": "object", "properties": {"ok": {"type": "boolean"},
             "meters": {"type": "integer"}}},
  "MeterList": {"type": "object", "properties": {"meters": {"type": "array", "items": {
    "type": "object", "properties": {
      "meter": {"type": "integer"}, "workdir": {"type": "string"},
      "link": {"type": "string"}, "drn": {"type": "string"},
      "credit": {"type": "number"}}}}}},
  "MeterState": {"type": "object", "properties": {
    "meter": {"type": "integer"}, "workdir": {"type": "string"},
    "display": {"type": "string"}, "credit": {"type": "number"},
    "credit_tenths": {"type": "integer"}, "unit": {"type": "string"},
    "token_status": {"type": "string"}, "server_status": {"type": "string"},
    "meter_type": {"type": "string"}, "ea": {"type": "string"}, "drn": {"type": "string"},
    "ken": {"type": "string"}, "key_change": {"type": "object"},
    "lockout_seconds": {"type": ["integer", "null"]},
    "load": {"type": "object", "properties": {"connected": {"type": "boolean"},
             "cut_off": {"type": "boolean"},
             "phases_w": {"type": "array", "items": {"type": ["integer", "null"]}}}},
    "tamper": {"type": "boolean"},
    "comm_port": {"type": "object", "properties": {"enabled": {"type": "boolean"},
                  "address": {"type": "string"}}}}},
  "TokenRequest": {"type": "object", "required": ["token"], "properties": {
    "token": {"type": "string", "description": "20 digits, spaces allowed"}}},
  "TokenRecord": {"type": "object", "properties": {
    "token": {"type": "string"}, "source": {"type": "string"},
    "class": {"type": "integer"}, "subclass": {"type": "integer"}, "tid": {"type": "string"},
    "display": {"type": "string"}, "token_status": {"type": "string"},
    "accepted": {"type": "boolean"}, "credit": {"type": "number"},
    "ack": {"type": ["string", "null"], "enum": ["ack", "nak", null]}}},
  "RegisterList": {"type": "object", "properties": {"registers": {"type": "array", "items": {
    "type": "object", "properties": {
      "register": {"type": "string"}, "name": {"type": "string"}, "type": {"type": "string"},
      "supported": {"type": "boolean"}, "enabled": {"type": "boolean"},
      "value": {"type": ["string", "null"]}, "decoded": {"type": ["integer", "null"]}}}}}},
  "RegisterWrite": {"type": "object", "required": ["value"],
                    "properties": {"value": {"type": "string"}}},
  "RegisterReply": {"type": "object", "properties": {
    "register": {"type": "string"}, "reply": {"type": "string",
                 "enum": ["data", "ack", "nak", "token"]},
    "value": {"type": "string"}, "decoded": {"type": ["integer", "null"]},
    "server_status": {"type": "string"}, "token": {"$ref": "#/components/schemas/TokenRecord"}}},
  "TidList": {"type": "object", "properties": {"tids": {"type": "array", "items": {
    "type": "object", "properties": {"tid": {"type": "string"},
                                     "date": {"type": ["string", "null"]}}}}}},
  "ScriptRequest": {"type": "object", "required": ["lines"], "properties": {
    "lines": {"type": "array", "items": {"type": "string"}}}},
  "ScriptReply": {"type": "object", "properties": {
    "output": {"type": "array", "items": {"type": "string"}}}}
})";

// Every path parameter is marked required and typed as a string, {n} included. Its numeric rule
// appears only in the description text, and PathFits is what enforces it.
QJsonObject Parameter(const char* name, const char* description) {
  return {{"name", name},
          {"in", "path"},
          {"required", true},
          {"description", description},
          {"schema", QJsonObject{{"type", "string"}}}};
}

QJsonObject Content(const char* media_type, const char* schema) {
  QJsonObject body;
  // An empty schema name leaves the body without a schema. This happens for the 200 answers of
  // /openapi.json, /metrics and /meters/{n}/events, which are described only by their media type.
  if (*schema != '\0') {
    body["schema"] = QJsonObject{{"$ref", QString("#/components/schemas/") + schema}};
  }
  // Example: Content("application/json", "Health") gives {"application/json": {"schema": {"$ref":
  // "#/components/schemas/Health"}}}.
  return {{media_type, body}};
}

QJsonObject Operation(const HttpRoute& route) {
  const QString path = route.path;
  QJsonArray parameters;
  // A path may hold both parameters; /meters/{n}/registers/{id} lists n first, then id.
  if (path.contains("{n}")) parameters.append(Parameter("n", "the meter's number, from 1"));
  if (path.contains("{id}")) parameters.append(Parameter("id", "a register: 2000 to FFFF"));
  // Every operation gets the same two answers. The whole 4XX range is one entry whose body is the
  // Error schema.
  QJsonObject operation{
      {"summary", route.summary},
      {"responses",
       QJsonObject{
           {"200", QJsonObject{{"description", "done"},
                               {"content", Content(route.media_type, route.response_schema)}}},
           {"4XX", QJsonObject{{"description", "refused"},
                               {"content", Content("application/json", "Error")}}}}}};
  if (!parameters.isEmpty()) operation["parameters"] = parameters;
  // Only routes that name a request schema get a body: the token, register-write and script
  // routes.
  if (*route.request_schema != '\0') {
    operation["requestBody"] = QJsonObject{
        {"required", true}, {"content", Content("application/json", route.request_schema)}};
  }
  return operation;
}

}  // namespace

QByteArray OpenApiDocument() {
  QJsonObject paths;
  for (const HttpRoute& route : HttpRoutes()) {
    // Routes that share a path, such as GET and PUT on /meters/{n}/registers/{id}, are merged into
    // one path item. toObject gives a copy, so the item is extended with the new method and then
    // written back under the path.
    QJsonObject item = paths[route.path].toObject();
    item[QString(route.method).toLower()] = Operation(route);
    paths[route.path] = item;
  }
  // The version string comes from the ARDVANE_VERSION macro. The schemas object is taken from
  // kSchemas as parsed at this call.
  const QJsonObject document{
      {"openapi", "3.1.0"},
      {"info", QJsonObject{{"title", "Ardvane"}, {"version", ARDVANE_VERSION}}},
      {"paths", paths},
      {"components",
       QJsonObject{
           {"schemas", QJsonDocument::fromJson(kSchemas).object()},
           {"securitySchemes",
            QJsonObject{{"bearer", QJsonObject{{"type", "http"}, {"scheme", "bearer"}}}}}}}};
  // Compact output: no indentation and no newlines.
  return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

}  // namespace ardvane
