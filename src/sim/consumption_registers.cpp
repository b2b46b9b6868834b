#include "sim/consumption_registers.h"

#include <array>

#include "store/meter_types.h"

namespace ardvane {

namespace {

// By meter type selector position.
constexpr std::array<ConsumptionRegister, 8> kRegisters = {{
    {"2011", "E", "kWh"},
    {"2020", "W", "kL"},
    {"2021", "G", "m3"},
    {"2022", "T", "min"},
    {"2023", "E$", "$"},
    {"2024", "W$", "$"},
    {"2025", "G$", "$"},
    {"2026", "T$", "$"},
}};

}  // namespace

const ConsumptionRegister* ConsumptionRegisterOf(const std::string& meter_type) {
  const int position = MeterTypePosition(meter_type);
  return position < 0 ? nullptr : &kRegisters[position];
}

bool IsElectricityMeter(const std::string& meter_type) {
  return meter_type == "Electricity" || meter_type == "ElectCurrency";
}

}  // namespace ardvane
