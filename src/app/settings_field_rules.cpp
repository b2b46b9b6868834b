/*
 * Holds the rules that check and store each text field of the settings page. Wire attaches one
 * exit handler per field, and each handler reads the field's text, shows a message through the
 * host when the text does not read or is out of range, and otherwise writes the main settings
 * file, the meter state and, for some fields, a register. Most whole-number fields go through
 * StoreInteger, which calls ReadInteger and writes only after a successful read. The returned
 * FieldOutcome separates unreadable text from a value out of range, which the page commit uses to
 * decide whether to stop.
 */
#include "app/settings_field_rules.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "core/controls.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "crypto/decoder_key.h"
#include "sim/token_lockout.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

namespace {

// These bounds span every int32, so fields checked with them can only fail as unreadable, and
// their empty range message is never shown.
constexpr std::int32_t kAnyLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kAnyHigh = std::numeric_limits<std::int32_t>::max();
// Register 2005 holds the lockout time as four hexadecimal digits.
constexpr std::int32_t kLongestLockout = 0xFFFF;

constexpr char kTimeUnreadable[] = "Invalid time value - Integers only please";

// The cast to unsigned char keeps std::isdigit defined for bytes above 127; an empty string gives
// true, but the DRN rule checks length first.
bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Only references are kept, so the host, controls, state, settings file and register table must
// outlive this object.
SettingsFieldRules::SettingsFieldRules(Host& host, Controls& ui, MeterState& state,
                                       MainSettings& main, RegisterTable& registers)
    : host_(host), ui_(ui), state_(state), main_(main), registers_(registers) {}

// Each handler captures this, so the rules object must outlive the controls; the returned outcome
// is dropped when a rule runs from its handler.
void SettingsFieldRules::Wire() {
  ui_.MeterKeyBox.SetExitHandler([this] { MeterKeyBoxExit(); });
  ui_.KENBox.SetExitHandler([this] { KENBoxExit(); });
  ui_.KRNBox.SetExitHandler([this] { KRNBoxExit(); });
  ui_.TIBox.SetExitHandler([this] { TIBoxExit(); });
  ui_.DRNNumberBox.SetExitHandler([this] { DRNNumberBoxExit(); });
  ui_.LockoutTimeIncrement.SetExitHandler([this] { LockoutTimeIncrementExit(); });
  ui_.FirmwareVersion.SetExitHandler([this] { FirmwareVersionExit(); });
  ui_.MaxCreditBox.SetExitHandler([this] { MaxCreditBoxExit(); });
  ui_.MeterCreditBox.SetExitHandler([this] { MeterCreditBoxExit(); });
  ui_.LockoutTimeBox.SetExitHandler([this] { LockoutTimeBoxExit(); });
  ui_.KCTTimeoutBox.SetExitHandler([this] { KCTTimeoutBoxExit(); });
  ui_.MeterLoadBox1.SetExitHandler([this] { MeterLoadBoxExit(1); });
  ui_.MeterLoadBox2.SetExitHandler([this] { MeterLoadBoxExit(2); });
  ui_.MeterLoadBox3.SetExitHandler([this] { MeterLoadBoxExit(3); });
}

// The key is upper-cased before checking and storing, while the field keeps the text as typed. An
// EA the state does not parse is treated as EA 07, which wants 16 digits. Length is checked before
// the digits, so a key of the wrong length reports kOutOfRange even when its digits are also bad;
// the page commit stops only on that outcome.
FieldOutcome SettingsFieldRules::MeterKeyBoxExit() {
  const std::string key = ToUpper(ui_.MeterKeyBox.Text());
  const crypto::EncryptionAlgorithm algorithm =
      crypto::ParseEncryptionAlgorithm(state_.UUT_Values.EA)
          .value_or(crypto::EncryptionAlgorithm::kSta);
  const std::size_t length = algorithm == crypto::EncryptionAlgorithm::kSta ? 16 : 32;
  if (key.size() != length) {
    host_.ShowMessage("Incorrect key length!");
    return FieldOutcome::kOutOfRange;
  }
  if (!crypto::ParseDecoderKey(algorithm, key)) {
    host_.ShowMessage("Invalid key value - Hex values only please");
    return FieldOutcome::kUnreadable;
  }
  main_.Write("ALGOS", "MeterKey", key);
  state_.UUT_Values.MeterKey = key;
  return FieldOutcome::kStored;
}

FieldOutcome SettingsFieldRules::KENBoxExit() {
  return StoreKen(ui_.HEXKEN.Checked(),
                  "Invalid KEN value - 1 to 255 Decimal or FF Hex only please",
                  "KEN range is 1 to 255 Decimal or 1 - ff Hex!");
}

// However the KEN is typed, it is stored as two hex digits: decimal "10" reads as 10 and is stored
// as ToHex(10, 2).
FieldOutcome SettingsFieldRules::StoreKen(bool hex, const std::string& unreadable_message,
                                          const std::string& range_message) {
  const std::string& text = ui_.KENBox.Text();
  std::optional<std::int32_t> ken = hex ? ParseHex(text) : ParseDecimal(text);
  if (!ken) {
    host_.ShowMessage(unreadable_message);
    return FieldOutcome::kUnreadable;
  }
  if (*ken < 1 || *ken > 255) {
    host_.ShowMessage(range_message);
    return FieldOutcome::kOutOfRange;
  }
  const std::string stored = ToHex(static_cast<std::uint32_t>(*ken), 2);
  main_.Write("ALGOS", "KEN", stored);
  state_.UUT_Values.KEN = stored;
  return FieldOutcome::kStored;
}

// The file keeps the text as typed while the state takes the number rewritten: "07" is written to
// the file as "07" and to the state as "7".
FieldOutcome SettingsFieldRules::KRNBoxExit() {
  std::int32_t krn = 0;
  FieldOutcome outcome = StoreInteger(
      ui_.KRNBox,
      {"Invalid KRN value - Integers from 1 to 9 only please", 1, 9, "KRN range is 1 to 9!"},
      "ALGOS", "KRN", &krn);
  if (outcome == FieldOutcome::kStored) state_.UUT_Values.KRN = std::to_string(krn);
  return outcome;
}

FieldOutcome SettingsFieldRules::TIBoxExit() {
  TextControl& field = ui_.TIBox;
  // The padding changes the field itself, so the file receives "05" for a typed "5", while the
  // state receives std::to_string(5), "5".
  if (field.Text().size() == 1) field.SetText("0" + field.Text());
  std::int32_t ti = 0;
  FieldOutcome outcome = StoreInteger(
      field,
      {"Invalid TI value - Integers from 01 to 99 only please", 1, 99, "TI range is 01 to 99!"},
      "ALGOS", "TI", &ti);
  if (outcome == FieldOutcome::kStored) state_.UUT_Values.TI = std::to_string(ti);
  return outcome;
}

// DRNValid is cleared first, so every failure below leaves it at 0; the page commit writes the
// meter number only while it is 1.
FieldOutcome SettingsFieldRules::DRNNumberBoxExit() {
  state_.DRNValid = 0;
  const std::string drn = ui_.DRNNumberBox.Text();
  if (drn.size() != 11 && drn.size() != 13) {
    host_.ShowMessage("DRN Number length incorrect - 11 or 13 digits only allowed.");
    return FieldOutcome::kOutOfRange;
  }
  if (!AllDigits(drn)) {
    host_.ShowMessage("Invalid DRN Number - decimal values only please");
    return FieldOutcome::kUnreadable;
  }
  // The check digit is computed from every digit but the last and compared with the last digit's
  // numeric value.
  if (LuhnCheckDigit(drn.substr(0, drn.size() - 1)) != drn.back() - '0') {
    host_.ShowMessage("Luhn check failed! Please re-enter DRN number.");
    return FieldOutcome::kUnreadable;
  }
  // An 11-digit number is register 2006's, a 13-digit one register 2017's; the other empties.
  const bool short_number = drn.size() == 11;
  // Both registers are written every time, so switching between an 11- and a 13-digit number
  // empties the one no longer used.
  registers_.Store(kDecoderReferenceNumber11, short_number ? drn : "");
  registers_.Store(kDecoderReferenceNumber13, short_number ? "" : drn);
  state_.UUT_Values.DRN = drn;
  main_.Write("OPERATIONAL", "MeterNumber", drn);
  state_.DRNValid = 1;
  return FieldOutcome::kStored;
}

// The number goes straight into the state through the pointer, and only when the read succeeds.
FieldOutcome SettingsFieldRules::LockoutTimeIncrementExit() {
  return StoreInteger(ui_.LockoutTimeIncrement,
                      {"Invalid LockoutTime Increment value - Integers from 1 to 99 only please", 1,
                       100, "time range range is 1 to 100!"},
                      "ALGOS", "LOCKOUTTIMEINC", &state_.LockoutTimeIncrement);
}

// The version is not checked, so this rule always returns kStored and writes the same text to the
// file, the state and the software version register.
FieldOutcome SettingsFieldRules::FirmwareVersionExit() {
  const std::string version = ui_.FirmwareVersion.Text();
  main_.Write("SUPPORT", "FIRMWAREVERSION", version);
  state_.UUT_Values.FirmwareVersion = version;
  registers_.Store(kSoftwareVersion, version);
  return FieldOutcome::kStored;
}

FieldOutcome SettingsFieldRules::MaxCreditBoxExit() {
  return StoreInteger(ui_.MaxCreditBox,
                      {"Invalid credit value - Integers only please", kAnyLow, kAnyHigh, ""},
                      "SUPPORT", "MaxCredit", &state_.MaxCredit);
}

// Any int32 reads; only text that is not a whole number fails.
FieldOutcome SettingsFieldRules::MeterCreditBoxExit() {
  // The credit display shows the new credit at its next refresh.
  return StoreInteger(
      ui_.MeterCreditBox,
      {"Invalid credit value - Integers only please (in 100wH)", kAnyLow, kAnyHigh, ""},
      "OPERATIONAL", "Credit", &state_.Credit);
}

// The file receives the field's text as typed, while the register receives the number formatted by
// TokenLockout::RegisterText.
FieldOutcome SettingsFieldRules::LockoutTimeBoxExit() {
  std::int32_t seconds = 0;
  FieldOutcome outcome = ReadLockoutTime(seconds);
  if (outcome != FieldOutcome::kStored) return outcome;
  main_.Write("OPERATIONAL", "LockoutTime", ui_.LockoutTimeBox.Text());
  registers_.Store(kTokenLockoutTimeRemaining, TokenLockout::RegisterText(seconds));
  return outcome;
}

FieldOutcome SettingsFieldRules::ReadLockoutTime(std::int32_t& seconds) {
  // A negative time would leave register 2005 a count that never runs down to 0, locking the
  // meter for good; a longer one would not fit the register's four digits.
  return ReadInteger(ui_.LockoutTimeBox.Text(),
                     {kTimeUnreadable, 0, kLongestLockout, "Lockout time range is 0 to 65535!"},
                     seconds);
}

// A null value pointer means only the settings file is written.
FieldOutcome SettingsFieldRules::KCTTimeoutBoxExit() {
  // The next key change set takes its time-out from the field.
  return StoreInteger(ui_.KCTTimeoutBox, {kTimeUnreadable, kAnyLow, kAnyHigh, ""}, "OPERATIONAL",
                      "KCTTimeout", nullptr);
}

// Phase must be 1 to 3 to index the array. Every phase writes its own MeterLoad key, but all three
// store into state_.ConnectedLoad, so the phase stored last sets it.
FieldOutcome SettingsFieldRules::MeterLoadBoxExit(int phase) {
  TextControl* fields[] = {&ui_.MeterLoadBox1, &ui_.MeterLoadBox2, &ui_.MeterLoadBox3};
  return StoreInteger(
      *fields[phase - 1],
      {"Invalid load value - Integers only please (in Watts)", kAnyLow, kAnyHigh, ""},
      "OPERATIONAL", "MeterLoad" + std::to_string(phase), &state_.ConnectedLoad);
}

// The text is written rather than the parsed number, so "007" stays "007" in the file. Nothing is
// written and value is left unchanged unless the read succeeds.
FieldOutcome SettingsFieldRules::StoreInteger(const TextControl& field, const IntegerCheck& check,
                                              const std::string& section, const std::string& key,
                                              std::int32_t* value) {
  std::int32_t number = 0;
  FieldOutcome outcome = ReadInteger(field.Text(), check, number);
  if (outcome != FieldOutcome::kStored) return outcome;
  main_.Write(section, key, field.Text());
  if (value) *value = number;
  return outcome;
}

// On failure the message for that failure is shown and value is left as the caller set it.
FieldOutcome SettingsFieldRules::ReadInteger(const std::string& text, const IntegerCheck& check,
                                             std::int32_t& value) {
  std::optional<std::int32_t> number = ParseDecimal(text);
  if (!number) {
    host_.ShowMessage(check.unreadable_message);
    return FieldOutcome::kUnreadable;
  }
  if (*number < check.low || *number > check.high) {
    host_.ShowMessage(check.range_message);
    return FieldOutcome::kOutOfRange;
  }
  value = *number;
  return FieldOutcome::kStored;
}

}  // namespace ardvane
