#ifndef ARDVANE_STORE_REGISTER_ID_H_
#define ARDVANE_STORE_REGISTER_ID_H_

#include <optional>
#include <string_view>

namespace ardvane {

// One register of the table, by its position in the catalog (0 to 43). Only the catalog makes
// one: its named constants, checked against the table when they are compiled, and the lookup
// of an identifier that a request names.
class RegisterId {
 public:
  constexpr int Position() const { return position_; }

  friend constexpr bool operator==(RegisterId, RegisterId) = default;

 private:
  constexpr explicit RegisterId(int position) : position_(position) {}

  friend constexpr std::optional<RegisterId> FindRegister(std::string_view text);

  int position_;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_REGISTER_ID_H_
