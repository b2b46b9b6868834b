#ifndef ARDVANE_TOKEN_CREDIT_TRANSFER_H_
#define ARDVANE_TOKEN_CREDIT_TRANSFER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "crypto/token_block.h"
#include "sim/token_result.h"

namespace ardvane {

class Controls;
class CreditDisplay;
class MainSettings;
struct MeterState;
class RegisterTable;
class TidHistory;

// Credit transfer tokens (class 0): decodes the amount, guards the maximum credit, adds the
// amount to the credit and stores it in the settings and register files.
class CreditTransfer {
 public:
  CreditTransfer(Controls& ui, MeterState& state, MainSettings& main, RegisterTable& registers,
                 TidHistory& tids, CreditDisplay& display);

  // A credit token for the meter's type whose identifier is new. Accepted (also after "Credit
  // Overflow", which leaves the credit and the history as they were), or history unreadable
  // when the identifier could not be stored in the history (the credit is then not added).
  TokenResult Apply(const crypto::DataBlock& block);

 private:
  // An amount transferred: its value in tenths of the unit and the text the display shows.
  struct Amount {
    std::int64_t value = 0;
    std::string text;
  };

  // Unit tokens (subclass 0-3): the 16-bit amount.
  static Amount UnitAmount(const crypto::DataBlock& block);
  // Currency tokens (subclass 4-7): the 20-bit amount in ten-thousandths, rounded to tenths,
  // with its sign; nullopt when the amount does not fit a credit.
  static std::optional<Amount> CurrencyAmount(const crypto::DataBlock& block);

  // The credit after the transfer, or nullopt when it would exceed the maximum credit or not
  // fit the credit's 32 bits.
  std::optional<std::int32_t> CreditAfter(std::int64_t amount) const;

  // Stores the credit in the settings page, the main settings file and the credit registers
  // of the meter type.
  void StoreCredit(int subclass);

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  TidHistory& tids_;
  CreditDisplay& display_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_CREDIT_TRANSFER_H_
