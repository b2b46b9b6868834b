/*
 * Runs the display tests a test token asks for. ProcessRequest takes the 24-bit control field from
 * the token block, refuses some requests outright, blanks the unit caption and passes the field to
 * RunRequest, which runs one test or all eighteen bits in turn. Each test goes through
 * RunDisplayTest, which stops the credit refresh while it runs and shows its text with Show,
 * waiting with the event loop running. Scope guards put back the caption and the refresh, and the
 * optional tests follow the ticks of the test display list.
 */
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
// The supply group item has no entry in kTickedTests, so test 16 asked for alone while unticked is
// accepted and simply shows nothing.
constexpr int kSupplyGroupItem = 5;

// The tests with a tick of their own, in item order from 0; asked for alone while unticked,
// they are refused before any test runs.
constexpr std::array<std::uint32_t, 5> kTickedTests = {0x20, 0x40, 0x80, 0x100, 0x400};
// Control fields from here up to kAllTests - 1 name tests the meter does not have.
constexpr std::uint32_t kFirstUnknownControl = 0x40000;
// Bits 0 to 17, that is 0x1 up to 0x20000 for test 18.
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
  // Refusal comes before the caption is touched, so a refused token leaves the unit label as it
  // was.
  if (Refused(control)) return RefuseToken(ui_, state_, TokenOutcome::kFunctionError);
  TextControl& unit = ui_.UnitLabel;
  // The caption is copied before it is blanked and restored only after RunRequest returns, so it
  // stays blank across a whole run of tests.
  const std::string caption = unit.Text();
  unit.SetText("");
  AtScopeEnd restore_caption([&unit, &caption] { unit.SetText(caption); });
  RunRequest(control);
  return TokenResult::kAccepted;
}

void DisplayTests::RunDisplayTest(std::uint32_t control) {
  const bool electricity = IsElectricityMeter(state_.UUT_Values.MeterType);
  // The credit refresh stops for the length of the test, so that its text stays shown.
  credit_update_timer_.SetEnabled(false);
  // The refresh is re-enabled at the end of each test whatever its state before, so in a full run
  // it is stopped and restarted once per test.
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
      Show("4 KRN: " + state_.UUT_Values.KRN);
      break;
    case 0x10:
      Show("5 TI " + state_.UUT_Values.TI);
      break;
    case 0x20:
      if (Supported(kReaderItem)) Show("6 Reader Test");
      break;
    case 0x40:
      if (electricity && Supported(kPowerLimitItem)) {
        Show("7 PLim: " + HexAsDecimal(state_.Register(kMaximumPowerLimit)) + " W");
      }
      break;
    case 0x80:
      if (state_.TamperSupported && Supported(kTamperItem)) {
        Show("8 Tamper: " + state_.Register(kTamperStatus));
      }
      break;
    case 0x100:
      if (electricity && Supported(kLoadItem)) {
        // The load shown is 0 while Connect Load is unticked, whatever ConnectedLoad holds.
        const std::int32_t load = ui_.ConnectLoad.Checked() ? state_.ConnectedLoad : 0;
        Show("9 Load: " + std::to_string(load) + " W");
      }
      break;
    case 0x200:
      Show("10 Ver 2.0");
      break;
    case 0x400:
      if (electricity && Supported(kImbalanceItem)) {
        // Test 11 needs a three-phase meter with imbalance ticked; otherwise it shows Function
        // Error, even in a full run.
        if (state_.UUT_Values.Phases != "3" || !ui_.PhaseImbalanceBox.Checked()) {
          ShowTokenResult(ui_, state_, TokenOutcome::kFunctionError);
          break;
        }
        Show("11 PH Imb: " + HexAsDecimal(state_.Register(kMaximumPhasePowerUnbalanceLimit)) +
             " W");
      }
      break;
    case 0x2000:
      Show("14 EA: " + state_.UUT_Values.EA);
      break;
    case 0x4000:
      Show("15 KCT: " + state_.Register(kNumberOfKctSupported));
      break;
    case 0x8000:
      if (Supported(kSupplyGroupItem)) Show("16 SGC: " + state_.Register(kSupplyGroupCode));
      break;
    case 0x10000:
      Show("17 KEN: " + state_.Register(kKeyExpiryNumber));
      break;
    case 0x20000: {
      const bool long_drn = ui_.DRNNumberBox.Text().size() == kLongDrnLength;
      Show("18 DRN: " +
           state_.Register(long_drn ? kDecoderReferenceNumber13 : kDecoderReferenceNumber11));
      break;
    }
    default:
      // Tests 12 and 13 (0x800, 0x1000) and any field with several bits set below 0x40000 land
      // here; ProcessRequest still returns accepted.
      ShowTokenResult(ui_, state_, TokenOutcome::kFunctionError);
      break;
  }
}

void DisplayTests::TestDisplayBoxClickCheck(int index) {
  // The list index must match the order of TestSupportKeys; the stored value is the tick as it
  // stands after the click.
  const std::vector<std::string>& keys = TestSupportKeys();
  if (index < 0 || index >= static_cast<int>(keys.size())) return;
  main_.Write("SUPPORT", keys[index], Supported(index) ? "1" : "0");
}

std::uint32_t DisplayTests::ControlField(const crypto::DataBlock& block) const {
  // Three bytes are read high byte first, starting at block[1] with a 13-digit DRN and at block[2]
  // otherwise; bytes 00 00 04 give 0x4, the consumption test.
  const std::size_t first = ui_.DRNNumberBox.Text().size() == kLongDrnLength ? 1 : 2;
  return (std::uint32_t{block[first]} << 16) | (std::uint32_t{block[first + 1]} << 8) |
         block[first + 2];
}

void DisplayTests::Show(const std::string& text, int wait_ms) {
  ui_.CreditDisplay.SetText(text);
  events_.DelayWithEvents(wait_ms);
}

void DisplayTests::LatchTest() {
  // The latch pictures are flipped for a second and then set from the latch-off picture alone, so
  // afterwards exactly one of the two is visible.
  const bool open = !ui_.LatchOffImage.Visible();
  ui_.LatchOffImage.SetVisible(open);
  ui_.LatchOnImage.SetVisible(!open);
  Show("1. Latch");
  ui_.LatchOffImage.SetVisible(!open);
  ui_.LatchOnImage.SetVisible(open);
}

void DisplayTests::DisplayTest() {
  const std::array<PictureControl*, 8> pictures = {
      &ui_.LatchOnImage, &ui_.LatchOffImage, &ui_.TamperImage, &ui_.ElectricityImage,
      &ui_.GasImage,     &ui_.WaterImage,    &ui_.TimeImage,   &ui_.CurrencyImage};
  std::array<bool, pictures.size()> shown{};
  for (std::size_t i = 0; i < pictures.size(); ++i) shown[i] = pictures[i]->Visible();
  const bool overload_shown = ui_.OverLoadLabel.Visible();
  // This saves the unit caption that ProcessRequest has already blanked, so the blank is restored
  // here and the real caption later by ProcessRequest.
  const std::string unit = ui_.UnitLabel.Text();
  const std::string text = ui_.CreditDisplay.Text();

  for (PictureControl* picture : pictures) picture->SetVisible(true);
  ui_.UnitLabel.SetText("888");
  ui_.OverLoadLabel.SetVisible(true);
  Show(std::string(23, '8'), 2000);

  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i]->SetVisible(shown[i]);
  ui_.OverLoadLabel.SetVisible(overload_shown);
  ui_.UnitLabel.SetText(unit);
  ui_.CreditDisplay.SetText(text);
}

void DisplayTests::ConsumptionTest() {
  const ConsumptionRegister* consumption = ConsumptionRegisterOf(state_.UUT_Values.MeterType);
  if (consumption == nullptr) return;
  Show(std::string("3 ") + consumption->label + " Cons: " + state_.Register(consumption->id) + " " +
       consumption->unit);
}

bool DisplayTests::Supported(int item) const { return ui_.TestDisplayBox.Ticked(item); }

bool DisplayTests::Refused(std::uint32_t control) const {
  for (std::size_t item = 0; item < kTickedTests.size(); ++item) {
    // Only an exact match is refused: in a full run (0xFFFFFF) each unticked optional test is
    // skipped inside RunDisplayTest instead.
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
