#include "sim/token_result.h"

#include "core/controls.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

void ShowTokenResult(Controls& ui, MeterState& state, const std::string& text,
                     const std::string& code) {
  ui.CreditDisplay.SetText(text);
  state.Register(kTokenStatus) = code;
}

int RefuseToken(Controls& ui, MeterState& state, const std::string& text, const std::string& code) {
  ShowTokenResult(ui, state, text, code);
  return 0;
}

}  // namespace ardvane
