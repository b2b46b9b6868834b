/*
 * Loads the meter's settings into the controls and meter state at start-up. Run hands LoadSettings
 * to the event loop, shows the home page and starts the credit refresh timer. LoadSettings works
 * in a fixed order: the port switch and port, the text fields, numbers converted from those
 * fields, the stored selector and switch positions, and then the register table, whose credit
 * register is first aligned with the stored credit. A value that fails StoredNumber throws, so the
 * steps after it do not run.
 */
#include "app/startup.h"

#include <utility>
#include <vector>

#include "app/settings_rules.h"
#include "core/controls.h"
#include "core/conversion_error.h"
#include "core/event_loop.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/credit_display.h"
#include "store/main_settings.h"
#include "store/main_settings_defaults.h"
#include "store/meter_state.h"
#include "store/meter_types.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

namespace {

constexpr char kPortFailed[] = "Comport not set up!Please select a comport in the setup menu.";
// Only the ports from COM1 to COM99 that the host reports as existing are listed.
constexpr int kHighestPort = 99;
// The register that follows the credit of every meter type.
constexpr RegisterId kCreditRegister = kAvailableKwhCredit;

// The position of text in texts, or -1.
int PositionOf(const std::vector<std::string>& texts, const std::string& text) {
  // The first match wins, so PositionOf({"1", "3"}, "3") is 1.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Startup::Startup(Host& host, EventLoop& events, Controls& ui, MeterState& state, MainSettings& main,
                 RegisterTable& registers, CreditDisplay& display, Timer& credit_update_timer,
                 Timer& keychange_timer)
    : host_(host),
      events_(events),
      ui_(ui),
      state_(state),
      main_(main),
      registers_(registers),
      display_(display),
      credit_update_timer_(credit_update_timer),
      keychange_timer_(keychange_timer) {}

int Startup::Run() {
  events_.Dispatch([this] { LoadSettings(); });
  // The introduction page shows once; its tab is hidden, so it cannot be reached again.
  ui_.Pages.Show(Page::kHome);
  ui_.Pages.SetHomeTabVisible(false);
  credit_update_timer_.Begin();
  return 0;
}

void Startup::LoadSettings() {
  // Only the exact text "1" turns the port on. An empty or any other stored value leaves it off,
  // and the status bar says so.
  ui_.CommPortEnabled.SetChecked(main_.Read("OPERATIONAL", "CommPortEnabled") == "1");
  if (!ui_.CommPortEnabled.Checked()) {
    ui_.StatusBar1.SetPanel(StatusBarControl::kPortPanel, " ComPort disabled");
  }
  std::vector<std::string> ports;
  for (int n = 1; n <= kHighestPort; ++n) {
    if (host_.Port().Exists(n)) ports.push_back("COM" + std::to_string(n));
  }
  ui_.ComPortBox.SetItems(ports);
  // The port list is filled before the port is opened, so that OpenSerialPort can select the
  // stored port's name in it.
  if (ui_.CommPortEnabled.Checked()) OpenSerialPort();

  // StoredMain reads the text as a decimal number and throws on anything else. An unreadable
  // RegisterRead therefore stops the load before the text fields are filled.
  ui_.RegisterReadControl.Select(StoredMain({"SUPPORT", "RegisterRead"}));
  FillFields();
  // The lockout increment, KCT timeout, credit and maximum credit are read from the boxes that
  // FillFields has just filled, so FillFields must run first. A failure still names the settings
  // key that the box came from.
  state_.LockoutTimeIncrement =
      StoredNumber(ui_.LockoutTimeIncrement.Text(), {"ALGOS", "LOCKOUTTIMEINC"});
  ui_.TamperCheckBox.SetChecked(main_.Read("OPERATIONAL", "TamperState") == "01");
  ui_.DisconnectInTamper.SetChecked(main_.Read("SUPPORT", "DisconnectInTamper") == "1");
  ui_.KENSupportedBox.SetChecked(main_.Read("SUPPORT", "KENSupported") == "1");
  keychange_timer_.SetInterval(
      StoredNumber(ui_.KCTTimeoutBox.Text(), {"OPERATIONAL", "KCTTimeout"}) * 1000);
  // PowerLimit is stored as hex, so "1F4" gives 500.
  state_.PowerLimit = StoredMain({"OPERATIONAL", "PowerLimit"}, HexOrThrow);

  UutValues& values = state_.UUT_Values;
  values.KRN = ui_.KRNBox.Text();
  values.TI = ui_.TIBox.Text();
  values.KEN = ui_.KENBox.Text();
  values.MeterKey = ui_.MeterKeyBox.Text();
  values.DRN = ui_.DRNNumberBox.Text();
  values.FirmwareVersion = ui_.FirmwareVersion.Text();
  state_.Credit = StoredNumber(ui_.MeterCreditBox.Text(), {"OPERATIONAL", "Credit"});
  state_.MaxCredit = StoredNumber(ui_.MaxCreditBox.Text(), {"SUPPORT", "MaxCredit"});

  SelectStored();
  registers_.LockFixedRegisters();
  // Needs state_.Credit, which is read above. It runs before the register values are loaded from
  // the table.
  AlignCreditRegister();
  registers_.LoadRegisterValues();
  registers_.LoadRegisterFlags();
  state_.ClearKeyChangeState();
  display_.ShowCredit();
}

void Startup::OpenSerialPort() {
  SerialPort& port = host_.Port();
  port.Close();
  // Both numbers must parse as decimal before the port is opened. A number that parses is still
  // selected in its box below, even when opening fails.
  std::optional<std::int32_t> number = ParseDecimal(main_.Read("SETUP", "Comport"));
  std::optional<std::int32_t> baud = ParseDecimal(main_.Read("SETUP", "BAUD"));
  if (number && baud && port.Open(*number, *baud)) {
    ui_.StatusBar1.SetPanel(StatusBarControl::kPortPanel, " ComPort: " + std::to_string(*number));
    ui_.StatusBar1.SetPanel(StatusBarControl::kBaudPanel, " BAUD: " + std::to_string(*baud));
  } else {
    host_.ShowMessage(kPortFailed);
  }
  ui_.StatusBar1.SetPanel(StatusBarControl::kConnectionPanel, " Not Connected ");
  if (number) ui_.ComPortBox.SelectText("COM" + std::to_string(*number));
  if (baud) ui_.BaudBox.SelectText(std::to_string(*baud));
}

void Startup::FillFields() {
  const std::vector<std::pair<TextControl*, SettingKey>> fields = {
      {&ui_.MeterKeyBox, {"ALGOS", "MeterKey"}},
      {&ui_.LockoutTimeBox, {"OPERATIONAL", "LockoutTime"}},
      {&ui_.KCTTimeoutBox, {"OPERATIONAL", "KCTTimeout"}},
      {&ui_.MaxCreditBox, {"SUPPORT", "MaxCredit"}},
      {&ui_.MeterCreditBox, {"OPERATIONAL", "Credit"}},
      {&ui_.DRNNumberBox, {"OPERATIONAL", "MeterNumber"}},
      {&ui_.KENBox, {"ALGOS", "KEN"}},
      {&ui_.KRNBox, {"ALGOS", "KRN"}},
      {&ui_.TIBox, {"ALGOS", "TI"}},
      {&ui_.LockoutTimeIncrement, {"ALGOS", "LOCKOUTTIMEINC"}},
      {&ui_.FirmwareVersion, {"SUPPORT", "FirmwareVersion"}},
      {&ui_.MeterLoadBox1, {"OPERATIONAL", "MeterLoad1"}},
      {&ui_.MeterLoadBox2, {"OPERATIONAL", "MeterLoad2"}},
      {&ui_.MeterLoadBox3, {"OPERATIONAL", "MeterLoad3"}},
  };
  std::vector<SettingKey> keys;
  for (const auto& field : fields) keys.push_back(field.second);
  // One read covers every key. The loop below relies on values holding one text per key, in key
  // order.
  std::vector<std::string> values = main_.ReadAll(keys);
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].first->SetText(values[i]);
}

void Startup::SelectStored() {
  // An unknown meter type gives -1 and leaves the selector unchanged. Phases, token carrier and EA
  // below work the same way.
  int type = MeterTypePosition(main_.Read("METERTYPE", "MeterType"));
  if (type >= 0) ui_.MeterTypeBox.Select(type);
  int phases = PositionOf({"1", "3"}, main_.Read("METERTYPE", "Phases"));
  if (phases >= 0) ui_.PhasesBox.Select(phases);

  SetSupportSwitch("Tamper", ui_.TamperBox, state_.TamperSupported);
  SetSupportSwitch("LockoutEnabled", ui_.LockoutEnabledBox, state_.LockoutEnabled);
  SetSupportSwitch("PhaseImbalance", ui_.PhaseImbalanceBox, state_.PhaseImbalanceSupported);

  std::string carrier = main_.Read("SUPPORT", "TCT");
  // Carriers "01", "02" and "08" select positions 0, 1 and 2. Only a known carrier is copied into
  // the token values.
  int carrier_position = PositionOf({"01", "02", "08"}, carrier);
  if (carrier_position >= 0) {
    ui_.TokenCarrierBox.Select(carrier_position);
    state_.UUT_Values.TokenCarrierType = carrier;
  }
  // The selector starts at two tokens: a stored NTOK of "2" selects position 0, and "4" selects
  // position 2.
  ui_.NoOfKCTBox.Select(StoredMain({"SUPPORT", "NTOK"}) - 2);
  std::string key_type = main_.Read("ALGOS", "KeyType");
  // The key type text read above is converted here rather than read again. Its number is used
  // directly as the selector position, so "2" selects position 2, while the unconverted text goes
  // into the token values.
  ui_.KeyTypeBox.Select(StoredNumber(key_type, {"ALGOS", "KeyType"}));
  state_.UUT_Values.KeyType = key_type;
  std::string ea = main_.Read("ALGOS", "EA");
  int ea_position = PositionOf({"07", "11"}, ea);
  if (ea_position >= 0) {
    ui_.EATypeBox.Select(ea_position);
    state_.UUT_Values.EA = ea;
  }

  // Test entries are only ticked, never unticked. A stored "1" ticks the entry at that key's
  // position in TestSupportKeys.
  std::vector<SettingKey> test_keys;
  for (const std::string& key : TestSupportKeys()) test_keys.push_back({"SUPPORT", key});
  const std::vector<std::string> tests = main_.ReadAll(test_keys);
  for (std::size_t i = 0; i < tests.size(); ++i) {
    if (tests[i] == "1") ui_.TestDisplayBox.SetTicked(static_cast<int>(i), true);
  }
}

std::int32_t Startup::StoredNumber(const std::string& text, const SettingKey& where,
                                   std::int32_t (*convert)(std::string_view)) {
  try {
    return convert(text);
  } catch (const ConversionError& error) {
    throw ConversionError(std::string(error.what()) + "\nIt is the value of " + where.key +
                          " in section [" + where.section + "] of " + state_.MainSettingsPath +
                          ".");
  }
}

std::int32_t Startup::StoredMain(const SettingKey& where,
                                 std::int32_t (*convert)(std::string_view)) {
  return StoredNumber(main_.Read(where.section, where.key), where, convert);
}

void Startup::AlignCreditRegister() {
  // Credit and register are saved one after the other: a run killed between the two saves
  // leaves the register behind, and the link would report the stale value.
  const std::string credit = ToHex(static_cast<std::uint32_t>(state_.Credit), 8);
  // The register is written only when its file value differs, so a start-up where the two already
  // match stores nothing.
  if (registers_.FileValue(kCreditRegister) != credit) {
    registers_.StoreValue(kCreditRegister, credit);
  }
}

void Startup::SetSupportSwitch(const std::string& key, SwitchControl& box, int& flag) {
  std::string stored = main_.Read("SUPPORT", key);
  if (stored != "1" && stored != "0") return;
  box.SetChecked(stored == "1");
  flag = stored == "1" ? 1 : 0;
}

}  // namespace ardvane
