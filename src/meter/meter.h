#ifndef ARDVANE_METER_METER_H_
#define ARDVANE_METER_METER_H_

#include <string>
#include <string_view>

#include "app/cts_preset.h"
#include "app/settings_field_rules.h"
#include "app/settings_file_set.h"
#include "app/settings_page_commit.h"
#include "app/settings_rules.h"
#include "app/tid_batch_test.h"
#include "comms/link_lamps.h"
#include "comms/register_access.h"
#include "comms/register_listing.h"
#include "comms/serial_link.h"
#include "comms/sign_on.h"
#include "core/controls.h"
#include "core/event_loop.h"
#include "core/host.h"
#include "core/timer.h"
#include "sim/credit_display.h"
#include "sim/display_tests.h"
#include "sim/load_simulation.h"
#include "sim/tamper_switch.h"
#include "sim/token_lockout.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_table.h"
#include "store/settings_store.h"
#include "token/credit_transfer.h"
#include "token/flags_and_controls.h"
#include "token/key_change_completion.h"
#include "token/key_change_tokens.h"
#include "token/management_tokens.h"
#include "token/tid_history.h"
#include "token/token_entry.h"
#include "token/token_pipeline.h"
#include "trace/link_monitor.h"

namespace ardvane {

// The simulated meter, and the one place that knows all of it: it owns the state, the model of
// the window's controls, the timers and every subsystem, hands each subsystem the few
// collaborators it works with, and routes the host's timer ticks and serial bytes to their
// handlers. Everything runs on the host's one event thread.
class Meter : public HostEvents {
 public:
  // The settings files live in workdir.
  Meter(Host& host, const std::string& workdir);
  Meter(const Meter&) = delete;
  Meter& operator=(const Meter&) = delete;
  ~Meter() override;

  // Start-up: creates or loads the settings files, applies them and starts the periodic work.
  // Files created with the defaults take the first start values over them. Returns the exit
  // status the program must end with (1 when a settings file cannot be created), or 0 to run
  // on.
  int Start(const FirstStartValues& first = {});

  // The window closes: the serial port is closed. Nothing else is saved.
  void FormClose();

  // HostEvents.
  void OnTimer(TimerId id) override;
  void OnSerialBytes(std::string_view bytes) override;
  void OnLineChange(const LineChange& change) override;

  EventLoop& Events() { return events_; }
  // Where the link and the token driver report what they do.
  LinkMonitor& Monitor() { return monitor_; }
  Controls& Ui() { return controls_; }
  MeterState& State() { return state_; }
  SettingsStore& Settings() { return settings_; }
  RegisterTable& Registers() { return registers_; }
  TidHistory& Tids() { return tid_history_; }
  CtsPreset& Presets() { return presets_; }
  CreditDisplay& Display() { return credit_display_; }
  TokenEntry& Entry() { return token_entry_; }
  TokenPipeline& Pipeline() { return pipeline_; }
  LoadSimulation& Load() { return load_; }
  // The register rules of the link, for other doors to the same registers.
  RegisterAccess& Access() { return register_access_; }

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
  Timer InactivityTimer;
  Timer TxLampTimer;
  Timer RxLampTimer;
  // Saves the settings files a moment after a commit.
  Timer SaveTimer;

 private:
  void WireControls();
  void WireTokenEntry();
  void PageChanged(Page from, Page to);

  Host& host_;
  EventLoop events_;
  LinkMonitor monitor_;
  Controls controls_;
  MeterState state_;
  SettingsStore settings_;
  MainSettings main_;
  RegisterTable registers_;
  TidHistory tid_history_;
  CreditDisplay credit_display_;
  TamperSwitch tamper_switch_;
  TokenLockout lockout_;
  DisplayTests display_tests_;
  LoadSimulation load_;
  CreditTransfer credit_transfer_;
  FlagsAndControls flags_and_controls_;
  ManagementTokens management_;
  KeyChangeCompletion key_change_completion_;
  KeyChangeTokens key_changes_;
  TokenPipeline pipeline_;
  TokenEntry token_entry_;
  SettingsFieldRules field_rules_;
  SettingsPageCommit page_commit_;
  CtsPreset presets_;
  SettingsRules settings_rules_;
  TidBatchTest tid_batch_test_;
  SignOn sign_on_;
  RegisterAccess register_access_;
  RegisterListing register_listing_;
  LinkLamps link_lamps_;
  SerialLink serial_link_;
};

}  // namespace ardvane

#endif  // ARDVANE_METER_METER_H_
