/*
 * Turns a line change into its trace name, its device-or-client class and its sentence for people.
 */
#include "core/line_change.h"

namespace ardvane {

const char* LineChangeName(LineChange::Kind kind) {
  switch (kind) {
    case LineChange::Kind::kConnected:
      return "connected";
    case LineChange::Kind::kClosed:
      return "closed";
    case LineChange::Kind::kHungUp:
      return "hung-up";
    case LineChange::Kind::kReopened:
      return "reopened";
  }
  // Reached only for a value outside the four kinds, which gets an empty name.
  return "";
}

bool IsDeviceChange(const LineChange& change) {
  return change.kind == LineChange::Kind::kHungUp || change.kind == LineChange::Kind::kReopened;
}

std::string DescribeLineChange(const LineChange& change) {
  switch (change.kind) {
    case LineChange::Kind::kConnected:
      return "Client " + change.peer + " connected";
    case LineChange::Kind::kClosed:
      // The reason follows a colon only when one is given; a client that left by itself gets just
      // "closed".
      return "Client " + change.peer + " closed" +
             (change.reason.empty() ? "" : ": " + change.reason);
    case LineChange::Kind::kHungUp:
      return "Serial device " + change.peer + " hung up; it is opened again when it returns";
    case LineChange::Kind::kReopened:
      return "Serial device " + change.peer + " opened again";
  }
  return "";
}

}  // namespace ardvane
