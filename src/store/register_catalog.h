#ifndef ARDVANE_STORE_REGISTER_CATALOG_H_
#define ARDVANE_STORE_REGISTER_CATALOG_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ardvane {

// How a register's default Status is decided when the defaults are written.
enum class StatusRule {
  kSupported,       // always "SE"
  kUnsupported,     // always "XX"
  kMeterTypes,      // "SE" for the meter types in the mask (bit n = selector position n)
  kPhaseImbalance,  // "SE" when phase imbalance support is on
};

// One of the 44 registers: identifier, list text, access type and defaults.
struct RegisterInfo {
  const char* id;
  const char* list_text;
  const char* type;
  const char* default_value;  // nullptr: the firmware version text at that moment
  StatusRule status_rule;
  std::uint8_t meter_type_mask;
  bool fixed;  // always supported and enabled, ticks locked
  // Tabs after the name in the register listing (0: never listed), so that the values line up
  // at the listing's tab stops.
  int listing_tabs;
};

inline constexpr int kRegisterCount = 44;

// The registers in table order: 2000 to 2029, FFFE, FFFF.
const std::array<RegisterInfo, kRegisterCount>& RegisterCatalog();

// The position 0 to 43 of an identifier (letter case matters), or -1.
int RegisterPosition(const std::string& id);

// The 44 list texts in table order, as the two register lists show them.
std::vector<std::string> RegisterListTexts();

}  // namespace ardvane

#endif  // ARDVANE_STORE_REGISTER_CATALOG_H_
