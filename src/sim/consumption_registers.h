#ifndef ARDVANE_SIM_CONSUMPTION_REGISTERS_H_
#define ARDVANE_SIM_CONSUMPTION_REGISTERS_H_

#include <string>

#include "store/register_catalog.h"

namespace ardvane {

// The cumulative consumption register of a meter type, with the short name and unit the
// consumption display test shows it with.
struct ConsumptionRegister {
  RegisterId id;
  const char* label;
  const char* unit;
};

// The register of a meter type name ("Electricity", "WaterCurrency", ...); nullptr for a name
// that is not a meter type.
const ConsumptionRegister* ConsumptionRegisterOf(const std::string& meter_type);

// "Electricity" and "ElectCurrency": the meter types with a power limit, a load display and
// phase imbalance.
bool IsElectricityMeter(const std::string& meter_type);

}  // namespace ardvane

#endif  // ARDVANE_SIM_CONSUMPTION_REGISTERS_H_
