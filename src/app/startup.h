#ifndef ARDVANE_APP_STARTUP_H_
#define ARDVANE_APP_STARTUP_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/switch_control.h"
#include "core/text_numbers.h"
#include "store/settings_store.h"

namespace ardvane {

class Controls;
class CreditDisplay;
class EventLoop;
class Host;
class MainSettings;
struct MeterState;
class RegisterTable;
class Timer;

// The meter's start-up: creates the settings files when the main file is missing or of
// another layout version, loads the meter from them (the settings page's rules running as the
// selectors and switches take their stored values), opens the serial port when it is switched
// on, and starts the credit refresh.
class Startup {
 public:
  Startup(Host& host, EventLoop& events, Controls& ui, MeterState& state, MainSettings& main,
          RegisterTable& registers, CreditDisplay& display, Timer& credit_update_timer,
          Timer& keychange_timer);

  // Returns the exit status: 1 when a settings file cannot be created, else 0. A stored value
  // that does not convert stops the load there, with the error shown; the meter still runs.
  int Run();

 private:
  void OpenSerialPort();
  void LoadSettings();
  void FillFields();
  void SelectStored();
  // Sets a settings switch from its stored "1" or "0" and the matching flag with it; any
  // other text changes neither.
  void SetSupportSwitch(const std::string& key, SwitchControl& box, int& flag);
  // A stored text read as a number. One that does not convert ends the load with the
  // conversion error and a second line naming the file, section and key it came from.
  std::int32_t StoredNumber(const std::string& text, const SettingKey& where,
                            std::int32_t (*convert)(std::string_view) = DecimalOrThrow);
  // The same for a value of the main settings file, read here.
  std::int32_t StoredMain(const SettingKey& where,
                          std::int32_t (*convert)(std::string_view) = DecimalOrThrow);
  // Brings the credit register's file value in line with the stored credit.
  void AlignCreditRegister();

  Host& host_;
  EventLoop& events_;
  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  CreditDisplay& display_;
  Timer& credit_update_timer_;
  Timer& keychange_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_STARTUP_H_
