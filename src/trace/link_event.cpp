#include "trace/link_event.h"

namespace ardvane {

const char* TokenSourceName(TokenSource source) {
  switch (source) {
    case TokenSource::kKeypad:
      return "keypad";
    case TokenSource::kTokenBox:
      return "token-box";
    case TokenSource::kLink:
      return "link";
    case TokenSource::kBatchTest:
      return "batch-test";
  }
  return "";
}

}  // namespace ardvane
