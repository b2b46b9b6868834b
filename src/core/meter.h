#ifndef ARDVANE_CORE_METER_H_
#define ARDVANE_CORE_METER_H_

#include <functional>
#include <string>
#include <string_view>

#include "app/cts_preset.h"
#include "app/meter_state.h"
#include "app/settings_field_rules.h"
#include "app/settings_page_commit.h"
#include "app/settings_rules.h"
#include "app/settings_store.h"
#include "comms/register_table.h"
#include "comms/serial_link.h"
#include "core/controls.h"
#include "core/host.h"
#include "core/link_monitor.h"
#include "core/timer.h"
#include "sim/credit_display.h"
#include "sim/display_tests.h"
#include "sim/load_simulation.h"
#include "sim/tamper_switch.h"
#include "sim/tid_batch_test.h"
#include "sim/token_lockout.h"
#include "token/key_change_tokens.h"
#include "token/management_tokens.h"
#include "token/tid_history.h"
#include "token/token_entry.h"
#include "token/token_pipeline.h"

namespace ardvane {

// The simulated meter: its state, the model of its window's controls, its timers and the
// subsystems that handle every user event, timer tick and serial frame. Everything runs on
// the host's one event thread.
class Meter : public HostEvents {
 public:
  // The settings files live in workdir.
  Meter(Host& host, const std::string& workdir);
  Meter(const Meter&) = delete;
  Meter& operator=(const Meter&) = delete;
  ~Meter() override;

  // Start-up: creates or loads the settings files, applies them and starts the periodic work.
  // Returns the exit status the program must end with (1 when a settings file cannot be
  // created), or 0 to run on.
  int Start();

  // The window closes: the serial port is closed. Nothing else is saved.
  void FormClose();

  // Runs a handler; a conversion error that ends it is shown in the error box. Nested
  // handlers (a rule run by a setter inside another handler) end their caller as well.
  void Dispatch(const std::function<void()>& handler);

  // HostEvents.
  void OnTimer(TimerId id) override;
  void OnSerialBytes(std::string_view bytes) override;

  // A message box with a fixed text.
  void ShowMessage(const std::string& text) { host_.ShowMessage(text); }

  Host& GetHost() { return host_; }
  // Where the link and the token driver report what they do.
  LinkMonitor& Monitor() { return monitor_; }
  Controls& Ui() { return controls_; }
  MeterState& State() { return state_; }
  SettingsStore& Settings() { return settings_; }
  RegisterTable& Registers() { return registers_; }
  TidHistory& Tids() { return tid_history_; }
  SettingsRules& Rules() { return settings_rules_; }
  SettingsFieldRules& FieldRules() { return field_rules_; }
  CtsPreset& Presets() { return presets_; }
  CreditDisplay& Display() { return credit_display_; }
  TamperSwitch& Tamper() { return tamper_switch_; }
  TokenLockout& Lockout() { return lockout_; }
  TokenEntry& Entry() { return token_entry_; }
  TokenPipeline& Pipeline() { return pipeline_; }
  ManagementTokens& Management() { return management_; }
  KeyChangeTokens& KeyChanges() { return key_changes_; }
  LoadSimulation& Load() { return load_; }
  DisplayTests& Tests() { return display_tests_; }
  SerialLink& Link() { return serial_link_; }

  // Waits for the given time while the event loop keeps running: timer ticks, keys and serial
  // frames are handled meanwhile, each as a handler of its own. A wait started during another
  // shares its timer, and its end ends the other as well.
  void DelayWithEvents(int milliseconds);
  // The tick that ends the wait.
  void DelayLoopTimerTimer();

  // Main settings file shorthands.
  std::string ReadMain(const std::string& section, const std::string& key) const;
  bool WriteMain(const std::string& section, const std::string& key, const std::string& value);

  // The timers, named as the window names them.
  Timer CreditUpdateTimer;
  Timer KeychangeTimer;
  Timer LoadTimer;
  Timer LoadLightTimer;
  Timer FlashTimer;
  Timer LockoutTimer;
  Timer DelayLoopTimer;
  Timer InactivityTimer;

 private:
  void WireControls();
  void WireTokenEntry();
  void PageChanged(Page from, Page to);

  Host& host_;
  LinkMonitor monitor_;
  Controls controls_;
  MeterState state_;
  SettingsStore settings_;
  RegisterTable registers_;
  TidHistory tid_history_;
  SettingsRules settings_rules_;
  SettingsFieldRules field_rules_;
  SettingsPageCommit page_commit_;
  CtsPreset presets_;
  CreditDisplay credit_display_;
  TamperSwitch tamper_switch_;
  TokenLockout lockout_;
  TokenEntry token_entry_;
  TokenPipeline pipeline_;
  ManagementTokens management_;
  KeyChangeTokens key_changes_;
  LoadSimulation load_;
  DisplayTests display_tests_;
  TidBatchTest tid_batch_test_;
  SerialLink serial_link_;
  int dispatch_depth_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_METER_H_
