#include "sim/display_tests.h"

#include <array>

#include "core/at_scope_end.h"
#include "core/controls.h"
#include "core/event_loop.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/consumption_registers.h"
#include "sim/token_result.h"
#include "store/main_settings.h"
#include "store/main_settings_defaults.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// Items of the test display list.
constexpr int kReaderItem = 0;
constexpr int kPowerLimitItem = 1;
constexpr int kTamperItem = 2;
constexpr int kLoadItem = 3;
constexpr int kImbalanceItem = 4;
constexpr int kSupplyGroupItem = 5;

// The tests with a tick of their own, in item order from 0; asked for alone while unticked,
// they are refused before any test runs.
constexpr std::array<std::uint32_t, 5> kTickedTests = {0x20, 0x40, 0x80, 0x100, 0x400};
// Control fields from here up to kAllTests - 1 name tests the meter does not have.
constexpr std::uint32_t kFirstUnknownControl = 0x40000;
constexpr int kTestCount = 18;
constexpr std::size_t kLongDrnLength = 13;

std::string HexAsDecimal(const std::string& text) { return std::to_string(HexOrThrow(text)); }

}  // namespace

DisplayTests::DisplayTests(EventLoop& events, Controls& ui, MeterState& state, MainSettings& main,
                           Timer& credit_update_timer)
    : events_(events),
      ui_(ui),
      state_(state),
      main_(main),
      credit_update_timer_(credit_update_timer) {}

TokenResult DisplayTests::ProcessRequest(const crypto::DataBlock& block) {
  const std::uint32_t control = ControlField(block);
  if (Refused(control)) return RefuseToken(ui_, state_, TokenOutcome::kFunctionError);
  TextControl& unit = ui_.UnitLabel;
  const std::string caption = unit.Text();
  unit.SetText("");
  AtScopeEnd restore_caption([&unit, &caption] { unit.SetText(caption); });
  RunRequest(control);
  return TokenResult::kAccepted;
}

void DisplayTests::RunDisplayTest(std::uint32_t control) {
  const MeterState& state = state_;
  const Controls& ui = ui_;
  const bool electricity = IsElectricityMeter(state.UUT_Values.MeterType);
  // The credit refresh stops for the length of the test, so that its text stays shown.
  credit_update_timer_.SetEnabled(false);
  AtScopeEnd resume_refresh([this] { credit_update_timer_.SetEnabled(true); });
  switch (control) {
    case 0x1:
      LatchTest();
      break;
    case 0x2:
      DisplayTest();
      break;
    case 0x4:
      ConsumptionTest();
      break;
    case 0x8:
      Show("4 KRN: " + state.UUT_Values.KRN);
      break;
    case 0x10:
      Show("5 TI " + state.UUT_Values.TI);
      break;
    case 0x20:
      if (Supported(kReaderItem)) Show("6 Reader Test");
      break;
    case 0x40:
      if (electricity && Supported(kPowerLimitItem)) {
        Show("7 PLim: " + HexAsDecimal(state.Register(kMaximumPowerLimit)) + " W");
      }
      break;
    case 0x80:
      if (state.TamperSupported && Supported(kTamperItem)) {
        Show("8 Tamper: " + state.Register(kTamperStatus));
      }
      break;
    case 0x100:
      if (electricity && Supported(kLoadItem)) {
        const std::int32_t load = ui.ConnectLoad.Checked() ? state.ConnectedLoad : 0;
        Show("9 Load: " + std::to_string(load) + " W");
      }
      break;
    case 0x200:
      Show("10 Ver 2.0");
      break;
    case 0x400:
      if (electricity && Supported(kImbalanceItem)) {
        if (state.UUT_Values.Phases != "3" || !ui.PhaseImbalanceBox.Checked()) {
          ShowTokenResult(ui_, state_, TokenOutcome::kFunctionError);
          break;
        }
        Show("11 PH Imb: " + HexAsDecimal(state.Register(kMaximumPhasePowerUnbalanceLimit)) + " W");
      }
      break;
    case 0x2000:
      Show("14 EA: " + state.UUT_Values.EA);
      break;
    case 0x4000:
      Show("15 KCT: " + state.Register(kNumberOfKctSupported));
      break;
    case 0x8000:
      if (Supported(kSupplyGroupItem)) Show("16 SGC: " + state.Register(kSupplyGroupCode));
      break;
    case 0x10000:
      Show("17 KEN: " + state.Register(kKeyExpiryNumber));
      break;
    case 0x20000: {
      const bool long_drn = ui.DRNNumberBox.Text().size() == kLongDrnLength;
      Show("18 DRN: " +
           state.Register(long_drn ? kDecoderReferenceNumber13 : kDecoderReferenceNumber11));
      break;
    }
    default:
      ShowTokenResult(ui_, state_, TokenOutcome::kFunctionError);
      break;
  }
}

void DisplayTests::TestDisplayBoxClickCheck(int index) {
  const std::vector<std::string>& keys = TestSupportKeys();
  if (index < 0 || index >= static_cast<int>(keys.size())) return;
  main_.Write("SUPPORT", keys[index], Supported(index) ? "1" : "0");
}

std::uint32_t DisplayTests::ControlField(const crypto::DataBlock& block) const {
  const std::size_t first = ui_.DRNNumberBox.Text().size() == kLongDrnLength ? 1 : 2;
  return (std::uint32_t{block[first]} << 16) | (std::uint32_t{block[first + 1]} << 8) |
         block[first + 2];
}

void DisplayTests::Show(const std::string& text, int wait_ms) {
  ui_.CreditDisplay.SetText(text);
  events_.DelayWithEvents(wait_ms);
}

void DisplayTests::LatchTest() {
  Controls& ui = ui_;
  const bool open = !ui.LatchOffImage.Visible();
  ui.LatchOffImage.SetVisible(open);
  ui.LatchOnImage.SetVisible(!open);
  Show("1. Latch");
  ui.LatchOffImage.SetVisible(!open);
  ui.LatchOnImage.SetVisible(open);
}

void DisplayTests::DisplayTest() {
  Controls& ui = ui_;
  const std::array<PictureControl*, 8> pictures = {
      &ui.LatchOnImage, &ui.LatchOffImage, &ui.TamperImage, &ui.ElectricityImage,
      &ui.GasImage,     &ui.WaterImage,    &ui.TimeImage,   &ui.CurrencyImage};
  std::array<bool, pictures.size()> shown{};
  for (std::size_t i = 0; i < pictures.size(); ++i) shown[i] = pictures[i]->Visible();
  const bool overload_shown = ui.OverLoadLabel.Visible();
  const std::string unit = ui.UnitLabel.Text();
  const std::string text = ui.CreditDisplay.Text();

  for (PictureControl* picture : pictures) picture->SetVisible(true);
  ui.UnitLabel.SetText("888");
  ui.OverLoadLabel.SetVisible(true);
  Show(std::string(23, '8'), 2000);

  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i]->SetVisible(shown[i]);
  ui.OverLoadLabel.SetVisible(overload_shown);
  ui.UnitLabel.SetText(unit);
  ui.CreditDisplay.SetText(text);
}

void DisplayTests::ConsumptionTest() {
  const MeterState& state = state_;
  const ConsumptionRegister* consumption = ConsumptionRegisterOf(state.UUT_Values.MeterType);
  if (consumption == nullptr) return;
  Show(std::string("3 ") + consumption->label + " Cons: " + state.Register(consumption->id) + " " +
       consumption->unit);
}

bool DisplayTests::Supported(int item) const { return ui_.TestDisplayBox.Ticked(item); }

bool DisplayTests::Refused(std::uint32_t control) const {
  for (std::size_t item = 0; item < kTickedTests.size(); ++item) {
    if (control == kTickedTests[item] && !Supported(static_cast<int>(item))) return true;
  }
  return control >= kFirstUnknownControl && control < kAllTests;
}

void DisplayTests::RunRequest(std::uint32_t control) {
  if (control != kAllTests) {
    RunDisplayTest(control);
    return;
  }
  // Every test in turn; one without a case (12, 13) or without its condition does not stop
  // the run.
  for (int n = 0; n < kTestCount; ++n) RunDisplayTest(std::uint32_t{1} << n);
}

}  // namespace ardvane
