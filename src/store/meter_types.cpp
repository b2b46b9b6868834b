/*
 * Finds a meter type name's selector position by exact, case-sensitive match against kMeterTypes.
 */
#include "store/meter_types.h"

namespace ardvane {

int MeterTypePosition(const std::string& name) {
  for (std::size_t i = 0; i < kMeterTypes.size(); ++i) {
    if (name == kMeterTypes[i].name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace ardvane
