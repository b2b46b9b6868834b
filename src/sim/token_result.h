#ifndef ARDVANE_SIM_TOKEN_RESULT_H_
#define ARDVANE_SIM_TOKEN_RESULT_H_

#include <string>

namespace ardvane {

class Controls;
struct MeterState;

// Reports a token's outcome: the result text on the meter's display and the two-character
// code in TokenStatus (register FFFE, working copy).
void ShowTokenResult(Controls& ui, MeterState& state, const std::string& text,
                     const std::string& code);

// Reports a refused token and returns its result, 0.
int RefuseToken(Controls& ui, MeterState& state, const std::string& text, const std::string& code);

}  // namespace ardvane

#endif  // ARDVANE_SIM_TOKEN_RESULT_H_
