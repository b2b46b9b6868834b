/*
 * Finds a meter type's cumulative consumption register, label and unit by using the type's
 * selector position as an index into a fixed table, and names the two electricity meter types.
 */
#include "sim/consumption_registers.h"

#include <array>

#include "store/meter_types.h"

namespace ardvane {

namespace {

// By meter type selector position.
constexpr std::array<ConsumptionRegister, 8> kRegisters = {{
    {kCumulativeKwhEnergyConsumption, "E", "kWh"},
    {kCumulativeWaterConsumption, "W", "kL"},
    {kCumulativeGasConsumption, "G", "m3"},
    {kCumulativeTimeConsumption, "T", "min"},
    {kCumulativeElectricityCurrencyConsumption, "E$", "$"},
    {kCumulativeWaterCurrencyConsumption, "W$", "$"},
    {kCumulativeGasCurrencyConsumption, "G$", "$"},
    {kCumulativeTimeCurrencyConsumption, "T$", "$"},
}};

}  // namespace

// Any position from 0 up indexes the table directly, so its entries must keep the selector's
// order.
const ConsumptionRegister* ConsumptionRegisterOf(const std::string& meter_type) {
  const int position = MeterTypePosition(meter_type);
  return position < 0 ? nullptr : &kRegisters[position];
}

bool IsElectricityMeter(const std::string& meter_type) {
  return meter_type == "Electricity" || meter_type == "ElectCurrency";
}

}  // namespace ardvane
