#ifndef ARDVANE_STORE_METER_STATE_H_
#define ARDVANE_STORE_METER_STATE_H_

#include <array>
#include <cstdint>
#include <string>

#include "store/key_change_state.h"
#include "store/register_catalog.h"

namespace ardvane {

// The meter's twelve text values.
struct UutValues {
  std::string MeterType;
  std::string Phases;
  std::string TokenCarrierType;
  std::string KeyType;
  std::string EA;
  std::string KEN;
  std::string KRN;
  std::string TI;
  std::string MeterKey;
  std::string DRN;
  std::string SGC;
  std::string FirmwareVersion;
};

// The one record of the meter's settings and run-time values. Its persistent copy lives in
// the settings files; every change that must survive a restart is written there at once.
struct MeterState {
  // Fixed at start-up.
  std::string MainSettingsPath;
  std::string RegisterFilePath;
  std::string TidFilePath;

  UutValues UUT_Values;

  // Working copy of the register table: position i holds the value of register i
  // (2000 to 2029, FFFE, FFFF).
  std::array<std::string, kRegisterCount> UUT_Registers;

  std::int32_t Credit = 0;
  std::int32_t MaxCredit = 0;
  std::int32_t PowerLimit = 0;
  int TamperSupported = 0;
  int PhaseImbalanceSupported = 0;
  int LockoutEnabled = 0;
  int KENSupported = 0;
  std::int32_t LockoutTimeIncrement = 0;
  std::int32_t ConnectedLoad = 0;
  std::string UnitText;
  int CurrencyMeter = 0;
  int DRNValid = 0;
  std::int32_t RejectedTokenCount = 0;
  // The load is cut off for overload or tamper; the credit display then keeps the load switch
  // pictures as they are.
  bool LoadDisconnected = false;

  KeyChangeState KeyChange;

  // The working value of a register.
  std::string& Register(RegisterId id) { return UUT_Registers[id.Position()]; }
  const std::string& Register(RegisterId id) const { return UUT_Registers[id.Position()]; }

  void ClearKeyChangeState() { KeyChange = KeyChangeState{}; }
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_METER_STATE_H_
