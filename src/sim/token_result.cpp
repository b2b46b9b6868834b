#include "sim/token_result.h"

#include "meter/meter.h"

namespace ardvane {

void ShowTokenResult(Meter& meter, const std::string& text, const std::string& code) {
  meter.Ui().CreditDisplay.SetText(text);
  meter.State().Register("FFFE") = code;
}

int RefuseToken(Meter& meter, const std::string& text, const std::string& code) {
  ShowTokenResult(meter, text, code);
  return 0;
}

}  // namespace ardvane
