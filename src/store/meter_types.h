#ifndef ARDVANE_STORE_METER_TYPES_H_
#define ARDVANE_STORE_METER_TYPES_H_

#include <array>
#include <string>

#include "store/register_catalog.h"

namespace ardvane {

// One of the eight meter types, by its position on the meter type selector.
struct MeterTypeInfo {
  const char* name;     // as MeterType stores it
  const char* caption;  // the meter panel's caption
  const char* unit;     // the display unit
  // The register of the meter type's credit.
  RegisterId credit_register;
};

// By selector position; positions 4 to 7 are the currency meters of the types 0 to 3.
inline constexpr std::array<MeterTypeInfo, 8> kMeterTypes = {{
    {"Electricity", "Electricity Meter (kWh)", "kWh", kAvailableKwhCredit},
    {"Water", "Water Meter (kL)", "kL", kAvailableWaterCredit},
    {"Gas", "Gas Meter (m3)", "m3", kAvailableGasCredit},
    {"Time", "Time Meter (min)", "min", kAvailableTimeCredit},
    {"ElectCurrency", "Elec Currency Meter", "$", kAvailableElectricityCurrency},
    {"WaterCurrency", "Water Currency Meter", "$", kAvailableWaterCurrency},
    {"GasCurrency", "Gas Currency Meter", "$", kAvailableGasCurrency},
    {"TimeCurrency", "Time Currency Meter", "$", kAvailableTimeCurrency},
}};
inline constexpr int kCurrencyTypes = 4;

// The selector position of a meter type name, or -1.
int MeterTypePosition(const std::string& name);

}  // namespace ardvane

#endif  // ARDVANE_STORE_METER_TYPES_H_
