#include "store/register_catalog.h"

namespace ardvane {

const std::array<RegisterInfo, kRegisterCount>& RegisterCatalog() {
  // The list texts of 2007, 2008 and 2009 end with one space, as the meter shows them.
  // One register a line:
  // clang-format off
  static const std::array<RegisterInfo, kRegisterCount> catalog = {{
    {"2000", "2000   ProtocolVersion", "R", "02", StatusRule::kSupported, 0, true, 3},
    {"2001", "2001   TableID", "R", "1E0022", StatusRule::kSupported, 0, true, 4},
    {"2002", "2002   ServerStatus", "R", "00", StatusRule::kSupported, 0, true, 4},
    {"2003", "2003   SoftwareVersion", "R", nullptr, StatusRule::kSupported, 0, true, 3},
    {"2004", "2004   BinaryTokenEntry", "W", "", StatusRule::kSupported, 0, true, 0},
    {"2005", "2005   TokenLockoutTimeRemaining", "R", "0000", StatusRule::kSupported, 0, false, 2},
    {"2006", "2006   DecoderReferenceNumber(11 Digit)", "R", "00000000000", StatusRule::kSupported, 0, false, 1},
    {"2007", "2007   PrimaryTokenCarrierType ", "R", "02", StatusRule::kSupported, 0, false, 2},
    {"2008", "2008   EncryptionAlgorithm ", "R", "07", StatusRule::kSupported, 0, false, 3},
    {"2009", "2009   TariffIndex ", "R", "01", StatusRule::kSupported, 0, false, 4},
    {"200A", "200A   KeyRevisionKeyType", "R", "12", StatusRule::kSupported, 0, false, 3},
    {"200B", "200B   KeyExpiryNumber", "R", "FF", StatusRule::kSupported, 0, false, 3},
    {"200C", "200C   MaximumPowerLimit", "R", "03E8", StatusRule::kMeterTypes, 0x01, false, 3},
    {"200D", "200D   MaximumPhasePowerUnbalanceLimit", "R", "03E8", StatusRule::kPhaseImbalance, 0, false, 1},
    {"200E", "200E   TarrifRate", "R", "0064", StatusRule::kUnsupported, 0, false, 4},
    {"200F", "200F   WaterMeterFactor", "R", "0064", StatusRule::kMeterTypes, 0x02, false, 3},
    {"2010", "2010   AvailablekWhCredit", "R", "00000000", StatusRule::kMeterTypes, 0x01, false, 3},
    {"2011", "2011   CumulativekWhEnergyConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x01, false, 1},
    {"2012", "2012   LastCreditToken", "R", "", StatusRule::kSupported, 0, false, 3},
    {"2013", "2013   LastCreditTokenID", "R", "", StatusRule::kSupported, 0, false, 3},
    {"2014", "2014   TamperStatus", "R", "00", StatusRule::kSupported, 0, false, 3},
    {"2015", "2015   GPSCoordinates", "RW", "00315813009025525500", StatusRule::kSupported, 0, false, 3},
    {"2016", "2016   SupplyGroupCode", "RW", "123456", StatusRule::kSupported, 0, false, 3},
    {"2017", "2017   DecoderReferenceNumber (13 Digit)", "R", "", StatusRule::kUnsupported, 0, false, 1},
    {"2018", "2018   TIDBaseYear", "RW", "1993", StatusRule::kUnsupported, 0, false, 3},
    {"2019", "2019   AvailableElectricityCurrency", "R", "00000000", StatusRule::kMeterTypes, 0x10, false, 2},
    {"201A", "201A   AvailableWaterCurrency", "R", "00000000", StatusRule::kMeterTypes, 0x20, false, 2},
    {"201B", "201B   AvailableGasCurrency", "R", "00000000", StatusRule::kMeterTypes, 0x40, false, 3},
    {"201C", "201C   AvailableTimeCurrency", "R", "00000000", StatusRule::kMeterTypes, 0x80, false, 3},
    {"201D", "201D   AvailableWaterCredit", "R", "00000000", StatusRule::kMeterTypes, 0x02, false, 3},
    {"201E", "201E   AvailableGasCredit", "R", "00000000", StatusRule::kMeterTypes, 0x04, false, 3},
    {"201F", "201F   AvailableTimeCredit", "R", "00000000", StatusRule::kMeterTypes, 0x08, false, 3},
    {"2020", "2020   CumulativeWaterConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x02, false, 2},
    {"2021", "2021   CumulativeGasConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x04, false, 2},
    {"2022", "2022   CumulativeTimeConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x08, false, 2},
    {"2023", "2023   CumulativeElectricityCurrencyConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x10, false, 1},
    {"2024", "2024   CumulativeWaterCurrencyConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x20, false, 1},
    {"2025", "2025   CumulativeGasCurrencyConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x40, false, 1},
    {"2026", "2026   CumulativeTimeCurrencyConsumption", "R", "00000000", StatusRule::kMeterTypes, 0x80, false, 1},
    {"2027", "2027   PowerLimitingState", "R", "0000", StatusRule::kMeterTypes, 0x11, false, 3},
    {"2028", "2028   NumberOfKCTSupported", "R", "02", StatusRule::kSupported, 0, false, 2},
    {"2029", "2029   SetCTSDefault", "W", "02", StatusRule::kSupported, 0, false, 0},
    {"FFFE", "FFFE   TokenStatus", "R", "00", StatusRule::kSupported, 0, true, 4},
    {"FFFF", "FFFF   NumericTokenEntry", "W", "00", StatusRule::kSupported, 0, true, 0},
  }};
  // clang-format on
  return catalog;
}

int RegisterPosition(const std::string& id) {
  const auto& catalog = RegisterCatalog();
  for (int i = 0; i < kRegisterCount; ++i) {
    if (id == catalog[i].id) return i;
  }
  return -1;
}

std::vector<std::string> RegisterListTexts() {
  std::vector<std::string> texts;
  for (const RegisterInfo& info : RegisterCatalog()) texts.emplace_back(info.list_text);
  return texts;
}

}  // namespace ardvane
