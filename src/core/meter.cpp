/*
 * Builds the meter's timers and parts, points its settings paths at the working directory, and
 * routes control handlers and timer ticks through Dispatch. Dispatch runs the outermost handler
 * and shows a ConversionError that ends it in the error box; nested handlers run directly, so the
 * error ends their caller too. DelayWithEvents lets the host run events until the delay timer's
 * tick turns it off. Controls are wired to the parts' handlers before the meter attaches to the
 * host.
 */
#include "core/meter.h"

#include <filesystem>
#include <utility>

#include "app/main_settings_defaults.h"
#include "core/conversion_error.h"

namespace ardvane {

Meter::Meter(Host& host, const std::string& workdir)
    : CreditUpdateTimer(host, TimerId::kCreditUpdate, "CreditUpdateTimer", 3000, true),
      KeychangeTimer(host, TimerId::kKeychange, "KeychangeTimer", 30000),
      LoadTimer(host, TimerId::kLoad, "LoadTimer", 5000),
      LoadLightTimer(host, TimerId::kLoadLight, "LoadLightTimer", 10000),
      FlashTimer(host, TimerId::kFlash, "FlashTimer", 100),
      LockoutTimer(host, TimerId::kLockout, "LockoutTimer", 1000),
      DelayLoopTimer(host, TimerId::kDelayLoop, "DelayLoopTimer", 1000),
      InactivityTimer(host, TimerId::kInactivity, "InactivityTimer", 5000),
      host_(host),
      monitor_(host),
      settings_([this](const std::string& text) { host_.ShowMessage(text); }),
      registers_(*this),
      tid_history_(*this),
      settings_rules_(*this),
      field_rules_(*this),
      page_commit_(*this),
      presets_(*this),
      credit_display_(*this),
      tamper_switch_(*this),
      lockout_(*this),
      token_entry_(*this),
      pipeline_(*this),
      management_(*this),
      key_changes_(*this),
      load_(*this),
      display_tests_(*this),
      tid_batch_test_(*this),
      serial_link_(*this) {
  // The three files are joined onto workdir with the platform's separator.
  std::filesystem::path dir(workdir);
  state_.MainSettingsPath = (dir / kMainSettingsFileName).string();
  state_.RegisterFilePath = (dir / kRegisterFileName).string();
  state_.TidFilePath = (dir / kTidFileName).string();
  // What the registry dispatches runs through Meter::Dispatch, as timer ticks do.
  controls_.registry.SetDispatcher([this](const std::function<void()>& h) { Dispatch(h); });
  WireControls();
  // Attached last, once every handler is wired, so no host event reaches a half-built meter.
  host_.Attach(this);
}

// Detaching keeps the host from calling a destroyed meter.
Meter::~Meter() { host_.Attach(nullptr); }

void Meter::FormClose() { serial_link_.ClosePort(); }

void Meter::Dispatch(const std::function<void()>& handler) {
  // A nested handler runs directly; a ConversionError it throws passes to the outermost Dispatch
  // and ends that handler as well.
  if (dispatch_depth_ > 0) {
    handler();
    return;
  }
  ++dispatch_depth_;
  try {
    handler();
  } catch (const ConversionError& error) {
    // The depth goes back to zero before the box is shown, so a handler that runs while it is open
    // counts as outermost.
    --dispatch_depth_;
    host_.ShowError(error.what());
    return;
  }
  --dispatch_depth_;
}

void Meter::DelayWithEvents(int milliseconds) {
  // A timer without an interval never ticks: such a wait would never end.
  if (milliseconds <= 0) return;
  DelayLoopTimer.SetInterval(milliseconds);
  DelayLoopTimer.SetEnabled(true);
  // The events handled meanwhile are outermost handlers: an error shown in one ends that one
  // only, not the handler that waits.
  const int depth = std::exchange(dispatch_depth_, 0);
  while (DelayLoopTimer.Enabled()) host_.ProcessEvents();
  // Restores the waiting handler's depth, so a handler it calls after the wait runs nested again.
  dispatch_depth_ = depth;
}

// Turning the timer off is what ends the loop in DelayWithEvents; the timer ticks again only if a
// new wait enables it.
void Meter::DelayLoopTimerTimer() { DelayLoopTimer.SetEnabled(false); }

std::string Meter::ReadMain(const std::string& section, const std::string& key) const {
  return settings_.ReadSetting(state_.MainSettingsPath, section, key);
}

bool Meter::WriteMain(const std::string& section, const std::string& key,
                      const std::string& value) {
  return settings_.WriteSetting(state_.MainSettingsPath, section, key, value);
}

void Meter::OnTimer(TimerId id) {
  // Every tick runs as one handler, the delay tick included.
  Dispatch([this, id] {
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
        DelayLoopTimerTimer();
        break;
    }
  });
}

// Serial bytes go straight to the link, not through Dispatch.
void Meter::OnSerialBytes(std::string_view bytes) { serial_link_.Receive(bytes); }

void Meter::WireControls() {
  Controls& ui = controls_;
  ui.Pages.SetChangeHandler([this](Page from, Page to) { PageChanged(from, to); });
  // The handler lives in a member of controls_, so the captured reference outlives every call.
  ui.ClearComms.SetClickHandler([&ui] { ui.CommsBox.Clear(); });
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
  // BackKey shares the digit path, sending TokenEntry::kBackSpace instead of a digit.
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
    // The char is copied in by an init-capture, since a structured binding cannot be captured
    // directly before C++20.
    key->SetClickHandler([this, c = c] { token_entry_.KeypadKey(c); });
  }
  ui.SendToken.SetClickHandler([this] { token_entry_.SendTokenClick(); });
  // A carriage return in the token entry box is the "Enter Token" click.
  ui.TokenEntryBox.SetReturnHandler([&ui] { ui.SendToken.Click(); });
}

void Meter::PageChanged(Page from, Page to) {
  // Committing depends only on the page left, focusing only on the page entered: going straight
  // from settings to the panel does both, commit first.
  if (from == Page::kMeterSettings) page_commit_.CommitSettingsPage();
  // The meter panel gives the token entry box the focus, so a typed token and a carriage
  // return are entered at once.
  if (to == Page::kMeterPanel) controls_.Pages.SetFocus("TokenEntryBox");
}

}  // namespace ardvane
