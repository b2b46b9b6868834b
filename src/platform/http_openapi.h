#ifndef ARDVANE_PLATFORM_HTTP_OPENAPI_H_
#define ARDVANE_PLATFORM_HTTP_OPENAPI_H_

#include <QByteArray>

namespace ardvane {

// The OpenAPI 3 document of the HTTP API, made from the route table that serves it.
QByteArray OpenApiDocument();

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_OPENAPI_H_
