#ifndef ARDVANE_STORE_REGISTER_CATALOG_H_
#define ARDVANE_STORE_REGISTER_CATALOG_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/register_id.h"

namespace ardvane {

// Where a register keeps its value, and what a write over the link does with it.
enum class RegisterKind {
  kStored,             // Value in the register file, loaded into the working copy
  kWorking,            // in the working copy only; the file's Value is never read
  kBinaryTokenEntry,   // write-only: a token number in 17 hexadecimal digits, entered
  kPresetEntry,        // write-only: the number of a preset, applied
  kNumericTokenEntry,  // write-only: a token's 20 digits, entered
};

// How a register's default Status is decided when the defaults are written.
enum class StatusRule {
  kSupported,       // always "SE"
  kUnsupported,     // always "XX"
  kMeterTypes,      // "SE" for the meter types in the mask (bit n = selector position n)
  kPhaseImbalance,  // "SE" when phase imbalance support is on
};

// One of the registers: identifier, list text, access type, kind and defaults.
struct RegisterInfo {
  const char* id;
  const char* list_text;
  const char* type;
  RegisterKind kind;
  const char* default_value;  // nullptr: the firmware version text at that moment
  StatusRule status_rule;
  std::uint8_t meter_type_mask;
  // Always supported and enabled, ticks locked. The ticks of every other register follow the
  // Status keys of the register file.
  bool fixed;
  // Tabs after the name in the register listing (0: never listed), so that the values line up
  // at the listing's tab stops.
  int listing_tabs;
};

// The registers in table order: 2000 to 2029, FFFE, FFFF. The list texts of 2007, 2008 and
// 2009 end with one space, as the meter shows them. One register a line:
// clang-format off
inline constexpr auto kRegisterCatalog = std::to_array<RegisterInfo>({
    {"2000", "2000   ProtocolVersion", "R", RegisterKind::kStored, "02", StatusRule::kSupported, 0, true, 3},
    {"2001", "2001   TableID", "R", RegisterKind::kStored, "1E0022", StatusRule::kSupported, 0, true, 4},
    {"2002", "2002   ServerStatus", "R", RegisterKind::kWorking, "00", StatusRule::kSupported, 0, true, 4},
    {"2003", "2003   SoftwareVersion", "R", RegisterKind::kStored, nullptr, StatusRule::kSupported, 0, true, 3},
    {"2004", "2004   BinaryTokenEntry", "W", RegisterKind::kBinaryTokenEntry, "", StatusRule::kSupported, 0, true, 0},
    {"2005", "2005   TokenLockoutTimeRemaining", "R", RegisterKind::kStored, "0000", StatusRule::kSupported, 0, false, 2},
    {"2006", "2006   DecoderReferenceNumber(11 Digit)", "R", RegisterKind::kStored, "00000000000", StatusRule::kSupported, 0, false, 1},
    {"2007", "2007   PrimaryTokenCarrierType ", "R", RegisterKind::kStored, "02", StatusRule::kSupported, 0, false, 2},
    {"2008", "2008   EncryptionAlgorithm ", "R", RegisterKind::kStored, "07", StatusRule::kSupported, 0, false, 3},
    {"2009", "2009   TariffIndex ", "R", RegisterKind::kStored, "01", StatusRule::kSupported, 0, false, 4},
    {"200A", "200A   KeyRevisionKeyType", "R", RegisterKind::kStored, "12", StatusRule::kSupported, 0, false, 3},
    {"200B", "200B   KeyExpiryNumber", "R", RegisterKind::kStored, "FF", StatusRule::kSupported, 0, false, 3},
    {"200C", "200C   MaximumPowerLimit", "R", RegisterKind::kStored, "03E8", StatusRule::kMeterTypes, 0x01, false, 3},
    {"200D", "200D   MaximumPhasePowerUnbalanceLimit", "R", RegisterKind::kStored, "03E8", StatusRule::kPhaseImbalance, 0, false, 1},
    {"200E", "200E   TarrifRate", "R", RegisterKind::kStored, "0064", StatusRule::kUnsupported, 0, false, 4},
    {"200F", "200F   WaterMeterFactor", "R", RegisterKind::kStored, "0064", StatusRule::kMeterTypes, 0x02, false, 3},
    {"2010", "2010   AvailablekWhCredit", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x01, false, 3},
    {"2011", "2011   CumulativekWhEnergyConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x01, false, 1},
    {"2012", "2012   LastCreditToken", "R", RegisterKind::kStored, "", StatusRule::kSupported, 0, false, 3},
    {"2013", "2013   LastCreditTokenID", "R", RegisterKind::kStored, "", StatusRule::kSupported, 0, false, 3},
    {"2014", "2014   TamperStatus", "R", RegisterKind::kStored, "00", StatusRule::kSupported, 0, false, 3},
    {"2015", "2015   GPSCoordinates", "RW", RegisterKind::kStored, "00315813009025525500", StatusRule::kSupported, 0, false, 3},
    {"2016", "2016   SupplyGroupCode", "RW", RegisterKind::kStored, "123456", StatusRule::kSupported, 0, false, 3},
    {"2017", "2017   DecoderReferenceNumber (13 Digit)", "R", RegisterKind::kStored, "", StatusRule::kUnsupported, 0, false, 1},
    {"2018", "2018   TIDBaseYear", "RW", RegisterKind::kStored, "1993", StatusRule::kUnsupported, 0, false, 3},
    {"2019", "2019   AvailableElectricityCurrency", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x10, false, 2},
    {"201A", "201A   AvailableWaterCurrency", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x20, false, 2},
    {"201B", "201B   AvailableGasCurrency", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x40, false, 3},
    {"201C", "201C   AvailableTimeCurrency", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x80, false, 3},
    {"201D", "201D   AvailableWaterCredit", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x02, false, 3},
    {"201E", "201E   AvailableGasCredit", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x04, false, 3},
    {"201F", "201F   AvailableTimeCredit", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x08, false, 3},
    {"2020", "2020   CumulativeWaterConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x02, false, 2},
    {"2021", "2021   CumulativeGasConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x04, false, 2},
    {"2022", "2022   CumulativeTimeConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x08, false, 2},
    {"2023", "2023   CumulativeElectricityCurrencyConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x10, false, 1},
    {"2024", "2024   CumulativeWaterCurrencyConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x20, false, 1},
    {"2025", "2025   CumulativeGasCurrencyConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x40, false, 1},
    {"2026", "2026   CumulativeTimeCurrencyConsumption", "R", RegisterKind::kStored, "00000000", StatusRule::kMeterTypes, 0x80, false, 1},
    {"2027", "2027   PowerLimitingState", "R", RegisterKind::kStored, "0000", StatusRule::kMeterTypes, 0x11, false, 3},
    {"2028", "2028   NumberOfKCTSupported", "R", RegisterKind::kStored, "02", StatusRule::kSupported, 0, false, 2},
    {"2029", "2029   SetCTSDefault", "W", RegisterKind::kPresetEntry, "02", StatusRule::kSupported, 0, false, 0},
    {"FFFE", "FFFE   TokenStatus", "R", RegisterKind::kWorking, "00", StatusRule::kSupported, 0, true, 4},
    {"FFFF", "FFFF   NumericTokenEntry", "W", RegisterKind::kNumericTokenEntry, "00", StatusRule::kSupported, 0, true, 0},
});
// clang-format on

inline constexpr int kRegisterCount = static_cast<int>(kRegisterCatalog.size());

// The register an identifier names (letter case matters), or nullopt.
constexpr std::optional<RegisterId> FindRegister(std::string_view text) {
  for (int i = 0; i < kRegisterCount; ++i) {
    if (text == kRegisterCatalog[i].id) return RegisterId(i);
  }
  return std::nullopt;
}

// The register of an identifier, when compiled: an identifier that is not in the table does
// not compile.
consteval RegisterId CatalogRegister(std::string_view text) {
  const std::optional<RegisterId> id = FindRegister(text);
  if (!id) throw "not a register of the catalog";
  return *id;
}

constexpr const RegisterInfo& RegisterInfoOf(RegisterId id) {
  return kRegisterCatalog[id.Position()];
}

// The list texts in table order, as the two register lists show them.
std::vector<std::string> RegisterListTexts();

// The registers by name.
inline constexpr RegisterId kProtocolVersion = CatalogRegister("2000");
inline constexpr RegisterId kTableId = CatalogRegister("2001");
inline constexpr RegisterId kServerStatus = CatalogRegister("2002");
inline constexpr RegisterId kSoftwareVersion = CatalogRegister("2003");
inline constexpr RegisterId kBinaryTokenEntry = CatalogRegister("2004");
inline constexpr RegisterId kTokenLockoutTimeRemaining = CatalogRegister("2005");
inline constexpr RegisterId kDecoderReferenceNumber11 = CatalogRegister("2006");
inline constexpr RegisterId kPrimaryTokenCarrierType = CatalogRegister("2007");
inline constexpr RegisterId kEncryptionAlgorithm = CatalogRegister("2008");
inline constexpr RegisterId kTariffIndex = CatalogRegister("2009");
inline constexpr RegisterId kKeyRevisionKeyType = CatalogRegister("200A");
inline constexpr RegisterId kKeyExpiryNumber = CatalogRegister("200B");
inline constexpr RegisterId kMaximumPowerLimit = CatalogRegister("200C");
inline constexpr RegisterId kMaximumPhasePowerUnbalanceLimit = CatalogRegister("200D");
inline constexpr RegisterId kTariffRate = CatalogRegister("200E");
inline constexpr RegisterId kWaterMeterFactor = CatalogRegister("200F");
inline constexpr RegisterId kAvailableKwhCredit = CatalogRegister("2010");
inline constexpr RegisterId kCumulativeKwhEnergyConsumption = CatalogRegister("2011");
inline constexpr RegisterId kLastCreditToken = CatalogRegister("2012");
inline constexpr RegisterId kLastCreditTokenId = CatalogRegister("2013");
inline constexpr RegisterId kTamperStatus = CatalogRegister("2014");
inline constexpr RegisterId kGpsCoordinates = CatalogRegister("2015");
inline constexpr RegisterId kSupplyGroupCode = CatalogRegister("2016");
inline constexpr RegisterId kDecoderReferenceNumber13 = CatalogRegister("2017");
inline constexpr RegisterId kTidBaseYear = CatalogRegister("2018");
inline constexpr RegisterId kAvailableElectricityCurrency = CatalogRegister("2019");
inline constexpr RegisterId kAvailableWaterCurrency = CatalogRegister("201A");
inline constexpr RegisterId kAvailableGasCurrency = CatalogRegister("201B");
inline constexpr RegisterId kAvailableTimeCurrency = CatalogRegister("201C");
inline constexpr RegisterId kAvailableWaterCredit = CatalogRegister("201D");
inline constexpr RegisterId kAvailableGasCredit = CatalogRegister("201E");
inline constexpr RegisterId kAvailableTimeCredit = CatalogRegister("201F");
inline constexpr RegisterId kCumulativeWaterConsumption = CatalogRegister("2020");
inline constexpr RegisterId kCumulativeGasConsumption = CatalogRegister("2021");
inline constexpr RegisterId kCumulativeTimeConsumption = CatalogRegister("2022");
inline constexpr RegisterId kCumulativeElectricityCurrencyConsumption = CatalogRegister("2023");
inline constexpr RegisterId kCumulativeWaterCurrencyConsumption = CatalogRegister("2024");
inline constexpr RegisterId kCumulativeGasCurrencyConsumption = CatalogRegister("2025");
inline constexpr RegisterId kCumulativeTimeCurrencyConsumption = CatalogRegister("2026");
inline constexpr RegisterId kPowerLimitingState = CatalogRegister("2027");
inline constexpr RegisterId kNumberOfKctSupported = CatalogRegister("2028");
inline constexpr RegisterId kSetCtsDefault = CatalogRegister("2029");
inline constexpr RegisterId kTokenStatus = CatalogRegister("FFFE");
inline constexpr RegisterId kNumericTokenEntry = CatalogRegister("FFFF");

// The registers whose value is a number in hexadecimal digits: the lockout's seconds, limits,
// credit and consumption counters.
inline constexpr auto kHexNumberRegisters =
    std::to_array<RegisterId>({kTokenLockoutTimeRemaining,
                               kKeyExpiryNumber,
                               kMaximumPowerLimit,
                               kMaximumPhasePowerUnbalanceLimit,
                               kTariffRate,
                               kWaterMeterFactor,
                               kAvailableKwhCredit,
                               kCumulativeKwhEnergyConsumption,
                               kAvailableElectricityCurrency,
                               kAvailableWaterCurrency,
                               kAvailableGasCurrency,
                               kAvailableTimeCurrency,
                               kAvailableWaterCredit,
                               kAvailableGasCredit,
                               kAvailableTimeCredit,
                               kCumulativeWaterConsumption,
                               kCumulativeGasConsumption,
                               kCumulativeTimeConsumption,
                               kCumulativeElectricityCurrencyConsumption,
                               kCumulativeWaterCurrencyConsumption,
                               kCumulativeGasCurrencyConsumption,
                               kCumulativeTimeCurrencyConsumption,
                               kPowerLimitingState});

}  // namespace ardvane

#endif  // ARDVANE_STORE_REGISTER_CATALOG_H_
