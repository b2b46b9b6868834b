/*
 * Builds and owns one simulated meter: its timers, its event dispatcher, the controls, the shared
 * MeterState whose settings paths point into the working directory, the settings store and the
 * rule objects, each handed references to the parts it works with. Host input arrives through
 * OnTimer, OnSerialBytes and OnLineChange; timer work, like control handlers, runs through
 * events_.Dispatch, whose handler bounds hold settings saves and release them when the handler
 * ends. Committed writes go to a journal first, and SaveTimer writes the files a moment later.
 * Start follows construction: it replays the journal, prepares the settings files, then runs
 * startup.
 */
#include "meter/meter.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "app/settings_file_set.h"
#include "app/startup.h"
#include "store/main_settings_defaults.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// How long the settings files may follow a commit: long enough for the answer to go out
// first, and for a head-end's next request not to wait for the saves.
constexpr int kDeferredSaveMs = 100;

// A meter state whose settings files live in workdir.
MeterState SettingsPaths(const std::string& workdir) {
  // Only the three file paths are set; every other field keeps MeterState's defaults.
  const std::filesystem::path dir(workdir);
  MeterState state;
  state.MainSettingsPath = (dir / kMainSettingsFileName).string();
  state.RegisterFilePath = (dir / kRegisterFileName).string();
  state.TidFilePath = (dir / kTidFileName).string();
  return state;
}

}  // namespace

// Each timer gets the host, its id and a name; OnTimer maps the id back to the component that
// handles it.
Meter::Meter(Host& host, const std::string& workdir)
    : CreditUpdateTimer(host, TimerId::kCreditUpdate, "CreditUpdateTimer", 3000, true),
      KeychangeTimer(host, TimerId::kKeychange, "KeychangeTimer", 30000),
      LoadTimer(host, TimerId::kLoad, "LoadTimer", 5000),
      LoadLightTimer(host, TimerId::kLoadLight, "LoadLightTimer", 10000),
      FlashTimer(host, TimerId::kFlash, "FlashTimer", 100),
      LockoutTimer(host, TimerId::kLockout, "LockoutTimer", 1000),
      InactivityTimer(host, TimerId::kInactivity, "InactivityTimer", 5000),
      TxLampTimer(host, TimerId::kTxLamp, "TxLampTimer", 100),
      RxLampTimer(host, TimerId::kRxLamp, "RxLampTimer", 100),
      SaveTimer(host, TimerId::kSave, "SaveTimer", kDeferredSaveMs),
      host_(host),
      events_(host),
      monitor_(host),
      controls_(RegisterListTexts()),
      state_(SettingsPaths(workdir)),
      settings_([this](const std::string& text) { host_.ShowMessage(text); }),
      main_(settings_, state_),
      registers_(controls_, state_, settings_),
      tid_history_(host_, controls_, state_, settings_),
      credit_display_(controls_, state_, CreditUpdateTimer, LoadTimer, InactivityTimer),
      tamper_switch_(controls_, main_, registers_),
      lockout_(controls_, state_, registers_, serial_link_, LockoutTimer),
      display_tests_(events_, controls_, state_, main_, CreditUpdateTimer),
      load_(controls_, state_, main_, registers_, credit_display_, LoadTimer, LoadLightTimer,
            FlashTimer),
      credit_transfer_(controls_, state_, main_, registers_, tid_history_, credit_display_),
      flags_and_controls_(controls_, state_, main_),
      management_(controls_, state_, main_, registers_, credit_display_, flags_and_controls_),
      key_change_completion_(controls_, state_, main_, registers_, tid_history_, KeychangeTimer),
      key_changes_(controls_, state_, registers_, KeychangeTimer, key_change_completion_),
      pipeline_(controls_, state_, registers_, tid_history_, display_tests_, management_,
                key_changes_, credit_transfer_),
      token_entry_(host_, controls_, state_, lockout_, pipeline_, monitor_, CreditUpdateTimer,
                   InactivityTimer),
      field_rules_(host_, controls_, state_, main_, registers_),
      page_commit_(controls_, state_, main_, field_rules_),
      presets_(host_, controls_, state_, main_, registers_, tid_history_, credit_display_,
               field_rules_, KeychangeTimer),
      settings_rules_(host_, controls_, state_, main_, registers_, presets_),
      tid_batch_test_(host_, controls_, state_, token_entry_, presets_, CreditUpdateTimer),
      sign_on_(host_, controls_, state_, serial_link_),
      register_access_(controls_, state_, registers_, presets_, token_entry_, serial_link_),
      register_listing_(controls_, state_, main_),
      link_lamps_(controls_, TxLampTimer, RxLampTimer),
      serial_link_(host_, events_, controls_, state_, settings_, main_, monitor_, sign_on_,
                   register_access_, register_listing_, link_lamps_) {
  // The writes of a handler make one save of each file, at its end, committed to the journal
  // whole before a byte goes out; the files then follow a moment later.
  events_.SetHandlerBounds([this] { settings_.HoldSaves(); }, [this] { settings_.ReleaseSaves(); });
  // The journal sits beside the settings files in the same working directory, so ReplayJournal in
  // Start finds what an earlier run there committed.
  settings_.SetJournal((std::filesystem::path(workdir) / SettingsJournal::kFileName).string());
  // A deferred save only switches SaveTimer on; the kSave case in OnTimer switches it off and
  // writes the committed settings, so the files are written from a timer event rather than inside
  // the handler that committed them.
  settings_.SetDeferredSave([this] { SaveTimer.SetEnabled(true); });
  // Control handlers go through events_.Dispatch, the same path as timer events, so their settings
  // writes are held the same way.
  controls_.registry.SetDispatcher(
      [this](const std::function<void()>& handler) { events_.Dispatch(handler); });
  WireControls();
  // The host is handed the meter only once every member and handler is set up; the destructor
  // detaches it again.
  host_.Attach(this);
}

Meter::~Meter() {
  // A handler that waits is dropped while everything it works with is still there.
  events_.DropWaiting();
  // After this the host holds no pointer to the meter being destroyed.
  host_.Attach(nullptr);
}

// Returns 1 when the settings files cannot be prepared; otherwise whatever the startup run
// returns.
int Meter::Start(const FirstStartValues& first) {
  // What a killed run committed reaches the files before anything reads them.
  settings_.ReplayJournal();
  if (!SettingsFileSet(host_, state_, settings_, main_, registers_, tid_history_, first)
           .Prepare()) {
    return 1;
  }
  return Startup(host_, events_, controls_, state_, main_, registers_, credit_display_,
                 CreditUpdateTimer, KeychangeTimer)
      .Run();
}

void Meter::FormClose() {
  settings_.Flush();
  serial_link_.ClosePort();
}

// Plain pass-throughs to the main settings object; WriteMain returns whatever its Write returns.
std::string Meter::ReadMain(const std::string& section, const std::string& key) const {
  return main_.Read(section, key);
}

bool Meter::WriteMain(const std::string& section, const std::string& key,
                      const std::string& value) {
  return main_.Write(section, key, value);
}

void Meter::OnTimer(TimerId id) {
  // Wrapping the switch in Dispatch runs timer work inside the handler bounds, so its settings
  // writes are held and saved once at its end; an id with no case here does nothing.
  events_.Dispatch([this, id] {
    switch (id) {
      case TimerId::kCreditUpdate:
        credit_display_.CreditUpdateTimerTimer();
        break;
      case TimerId::kLockout:
        lockout_.LockoutTimerTimer();
        break;
      case TimerId::kKeychange:
        key_changes_.KeychangeTimerTimer();
        break;
      case TimerId::kInactivity:
        credit_display_.InactivityTimerTimer();
        break;
      case TimerId::kLoad:
        load_.LoadTimerTimer();
        break;
      case TimerId::kLoadLight:
        load_.LoadLightTimerTimer();
        break;
      case TimerId::kFlash:
        load_.FlashTimerTimer();
        break;
      case TimerId::kDelayLoop:
        // Delay-loop ticks go to the dispatcher itself rather than to a component.
        events_.DelayLoopTimerTimer();
        break;
      case TimerId::kTxLamp:
        link_lamps_.TxLampTimerTimer();
        break;
      case TimerId::kRxLamp:
        link_lamps_.RxLampTimerTimer();
        break;
      case TimerId::kSave:
        // Switched off first, so each deferred request leads to one save rather than one on every
        // tick.
        SaveTimer.SetEnabled(false);
        settings_.SaveCommitted();
        break;
    }
  });
}

// Serial input goes straight to serial_link_, without the Dispatch wrapping that OnTimer uses.
void Meter::OnSerialBytes(std::string_view bytes) { serial_link_.Receive(bytes); }

void Meter::OnLineChange(const LineChange& change) { serial_link_.LineChanged(change); }

void Meter::WireControls() {
  Controls& ui = controls_;
  // Page changes feed PageChanged, which commits the settings page when it is left.
  ui.Pages.SetChangeHandler([this](Page from, Page to) { PageChanged(from, to); });
  // Clearing the comms box needs no component, so the handler captures the controls directly.
  ui.ClearComms.SetClickHandler([&ui] { ui.CommsBox.Clear(); });
  // Settings rules, field rules and the serial link attach their own handlers.
  settings_rules_.Wire();
  field_rules_.Wire();
  serial_link_.Wire();
  ui.TamperCheckBox.SetChangeHandler([this] { tamper_switch_.TamperCheckBoxClick(); });
  ui.ConnectLoad.SetChangeHandler([this] { load_.ConnectLoadClick(); });
  ui.TestDisplayBox.SetClickCheckHandler(
      [this](int index) { display_tests_.TestDisplayBoxClickCheck(index); });
  ui.TIDTestButton.SetClickHandler([this] { tid_batch_test_.TIDTestButtonClick(); });
  WireTokenEntry();
  ui.Button1.SetClickHandler([this] { tid_history_.Button1Click(); });
  ui.DisplayTIDStack.SetClickHandler([this] { tid_history_.DisplayTIDStackClick(); });
  ui.SupportedRegistersBox.SetClickCheckHandler(
      [this](int index) { registers_.SupportedRegistersBoxClickCheck(index); });
  ui.EnabledRegistersBox.SetClickCheckHandler(
      [this](int index) { registers_.EnabledRegistersBoxClickCheck(index); });
}

void Meter::WireTokenEntry() {
  Controls& ui = controls_;
  // Each keypad button paired with the character it sends; BackKey sends TokenEntry::kBackSpace.
  const std::pair<ButtonControl*, char> keys[] = {{&ui.OneKey, '1'},
                                                  {&ui.TwoKey, '2'},
                                                  {&ui.ThreeKey, '3'},
                                                  {&ui.FourKey, '4'},
                                                  {&ui.FiveKey, '5'},
                                                  {&ui.SixKey, '6'},
                                                  {&ui.SevenKey, '7'},
                                                  {&ui.EightKey, '8'},
                                                  {&ui.NineKey, '9'},
                                                  {&ui.ZeroKey, '0'},
                                                  {&ui.BackKey, TokenEntry::kBackSpace}};
  for (const auto& [key, c] : keys) {
    // The init-capture copies the character into each handler, since the table is a local that is
    // gone once wiring ends.
    key->SetClickHandler([this, c = c] { token_entry_.KeypadKey(c); });
  }
  ui.SendToken.SetClickHandler([this] { token_entry_.SendTokenClick(); });
  // A carriage return in the token entry box is the "Enter Token" click.
  ui.TokenEntryBox.SetReturnHandler([&ui] { ui.SendToken.Click(); });
}

void Meter::PageChanged(Page from, Page to) {
  // Leaving the meter settings page commits it, whatever page comes next.
  if (from == Page::kMeterSettings) page_commit_.CommitSettingsPage();
  // The meter panel gives the token entry box the focus, so a typed token and a carriage
  // return are entered at once.
  if (to == Page::kMeterPanel) controls_.Pages.SetFocus("TokenEntryBox");
}

}  // namespace ardvane
