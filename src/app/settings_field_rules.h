#ifndef ARDVANE_APP_SETTINGS_FIELD_RULES_H_
#define ARDVANE_APP_SETTINGS_FIELD_RULES_H_

#include <cstdint>
#include <string>

namespace ardvane {

class Controls;
class Host;
class MainSettings;
struct MeterState;
class RegisterTable;
class TextControl;

// How a field rule ended.
enum class FieldOutcome {
  kStored,      // the value was valid and is stored
  kUnreadable,  // the text does not read as the field's kind of value; nothing stored
  kOutOfRange,  // the value is outside the field's range (or the key has the wrong length)
};

// The rules of the settings page's text fields. Each runs when the keyboard focus leaves its
// field: it checks the text, shows the failure's message and stores nothing, or stores the
// value in the main settings file, the meter state and, where the value has one, its
// register. The field keeps the text as typed.
class SettingsFieldRules {
 public:
  SettingsFieldRules(Host& host, Controls& ui, MeterState& state, MainSettings& main,
                     RegisterTable& registers);

  // Attaches the rules to their fields.
  void Wire();

  // 16 (EA 07) or 32 (EA 11) hexadecimal digits, stored upper-cased.
  FieldOutcome MeterKeyBoxExit();
  // 1 to 255, typed in hexadecimal or decimal as the "HEX" switch shows it.
  FieldOutcome KENBoxExit();
  FieldOutcome KRNBoxExit();
  // One digit is first given a leading "0" in the field.
  FieldOutcome TIBoxExit();
  // 11 or 13 digits whose last is the Luhn check digit of the others.
  FieldOutcome DRNNumberBoxExit();
  FieldOutcome LockoutTimeIncrementExit();
  FieldOutcome FirmwareVersionExit();
  FieldOutcome MaxCreditBoxExit();
  FieldOutcome MeterCreditBoxExit();
  FieldOutcome LockoutTimeBoxExit();
  FieldOutcome KCTTimeoutBoxExit();
  // Phase 1, 2 or 3.
  FieldOutcome MeterLoadBoxExit(int phase);

  // The KEN field read as hexadecimal or decimal; the messages name the forms accepted.
  FieldOutcome StoreKen(bool hex, const std::string& unreadable_message,
                        const std::string& range_message);

  // Reads the lockout time remaining field in seconds: a whole number that four hexadecimal
  // digits hold, or the failure's message is shown.
  FieldOutcome ReadLockoutTime(std::int32_t& seconds);

 private:
  // What a field of whole numbers accepts and the messages of its failures.
  struct IntegerCheck {
    const char* unreadable_message;
    std::int32_t low;
    std::int32_t high;
    const char* range_message;
  };

  // Reads text as a whole number within the field's range into value, or shows the
  // failure's message.
  FieldOutcome ReadInteger(const std::string& text, const IntegerCheck& check, std::int32_t& value);
  // Reads the field as ReadInteger does, then stores its text under section and key, and the
  // number in value when one is given.
  FieldOutcome StoreInteger(const TextControl& field, const IntegerCheck& check,
                            const std::string& section, const std::string& key,
                            std::int32_t* value);

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SETTINGS_FIELD_RULES_H_
