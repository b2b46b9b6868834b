#ifndef ARDVANE_TOOLS_TOKEN_CONTROL_FIELD_H_
#define ARDVANE_TOOLS_TOKEN_CONTROL_FIELD_H_

#include <cstddef>

namespace ardvane::tools {

// Index of the first of the three bytes of a test token's 24-bit control
// field: D2 on a meter with an 11-digit decoder reference number, D1 with 13.
constexpr std::size_t ControlFieldOffset(int drn_digits) { return drn_digits == 13 ? 1 : 2; }

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_CONTROL_FIELD_H_
