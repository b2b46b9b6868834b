/*
 * Exercises the load simulation through the token fixture. It covers connecting a load only when
 * there is credit and the lamp period derived from the loads of the selected phases. It also
 * covers the 5 s load tick, which takes counted lamp pulses off the credit and adds them to the
 * meter type's consumption register. Other cases check the overload and tamper cut-offs, the
 * phase-imbalance warning, credit reaching zero, and disconnecting without reading the load field,
 * all timed by advancing the host's simulated clock.
 */
#include "sim/load_simulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/token_fixture.h"

namespace ardvane {
namespace {

// Indices into PhasesBox and, below, MeterTypeBox. The type index follows the order of the
// registers in EachMeterTypeCountsInItsOwnRegister.
constexpr int kSinglePhase = 0;
constexpr int kThreePhase = 1;
constexpr int kWater = 1;
constexpr int kElectCurrency = 4;
// Load tick period in milliseconds. RunToLoadTick assumes the ticks fall on multiples of it on the
// simulated clock.
constexpr int kLoadTick = 5000;

// Formats as eight uppercase, zero-padded hex digits, the form the consumption registers hold; 255
// gives "000000FF".
std::string Hex8(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

class LoadSimulationTest : public testing::TokenFixture {
 protected:
  void SetUp() override {
    TokenFixture::SetUp();
    // A high limit, so the loads used here never trigger the overload cut-off unless a test lowers
    // it.
    state().PowerLimit = 100000;
  }
  // Single-phase meters use only l1, so l2 and l3 matter only with kThreePhase.
  void SetLoads(int phases, const char* l1, const char* l2 = "0", const char* l3 = "0") {
    ui().PhasesBox.Select(phases);
    ui().MeterLoadBox1.SetText(l1);
    ui().MeterLoadBox2.SetText(l2);
    ui().MeterLoadBox3.SetText(l3);
  }
  // The credit must be above zero for the checkbox to stay ticked.
  void Connect(int credit) {
    state().Credit = credit;
    ui().ConnectLoad.SetChecked(true);
  }
  // Runs to just before the next load tick; returns the pulses counted by then.
  int RunToLoadTick() {
    // Lands 1 ms before the next multiple of kLoadTick. At 12300 ms, into_tick is 2300 and the
    // advance is 2699, ending at 14999 ms with the pulses still uncollected.
    const std::int64_t into_tick = host_.clock.Now() % kLoadTick;
    host_.Advance(kLoadTick - into_tick - 1);
    return meter().Load().LoadPulseCount();
  }
};

TEST_F(LoadSimulationTest, LampPeriodFollowsTheLoadOfTheMetersPhases) {
  const struct {
    int phases;
    const char* l1;
    const char* l2;
    const char* l3;
    int interval;
  } cases[] = {
      {kSinglePhase, "1200", "0", "0", 4850},       {kSinglePhase, "6000", "0", "0", 50},
      {kSinglePhase, "6001", "0", "0", 100},        {kSinglePhase, "0", "0", "0", 6050},
      {kSinglePhase, "1200", "5000", "5000", 4850}, {kThreePhase, "1200", "800", "300", 3750},
      {kThreePhase, "2000", "2000", "2001", 100},
  };
  // The cases fit an interval of 6050 ms minus the summed load of the meter's phases, with loads
  // above 6000 W giving 100 ms. So 1200 gives 4850, three-phase 1200 + 800 + 300 = 2300 gives
  // 3750, exactly 6000 gives 50, and 6001 gives 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.l1) + "/" + c.l2 + "/" + c.l3);
    SetLoads(c.phases, c.l1, c.l2, c.l3);
    Connect(100);
    EXPECT_EQ(meter().LoadLightTimer.Interval(), c.interval);
    EXPECT_TRUE(meter().LoadTimer.Enabled());
    // Unticking the load stops the load tick.
    ui().ConnectLoad.SetChecked(false);
    EXPECT_FALSE(meter().LoadTimer.Enabled());
  }
}

TEST_F(LoadSimulationTest, LoadLabelNamesTheLoadOfTheMeterType) {
  const struct {
    int type;
    int phases;
    const char* label;
  } cases[] = {
      {0, kSinglePhase, "Meter Load (W) = 1200"},
      {kElectCurrency, kThreePhase, "Meter Load (W): Ph1 = 1200 Ph 2 = 800 Ph 3 = 300"},
      {kWater, kSinglePhase, "Water Load ON"},
      {5, kSinglePhase, "Water Load ON"},
      {2, kSinglePhase, "Gas Load ON"},
      {7, kSinglePhase, "Time Load ON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Types 0 and 4 show watts, 1 and 5 water, 2 gas and 7 time. The three-phase label lists each
    // phase.
    ui().MeterTypeBox.Select(c.type);
    SetLoads(c.phases, "1200", "800", "300");
    Connect(100);
    EXPECT_EQ(ui().LoadLabel.Text(), c.label);
    ui().ConnectLoad.SetChecked(false);
    EXPECT_FALSE(ui().LoadLabel.Visible());
  }
}

TEST_F(LoadSimulationTest, NoCreditLeavesTheLoadDisconnected) {
  for (int credit : {0, -5}) {
    SCOPED_TRACE(credit);
    state().ConnectedLoad = 1200;
    // Zero or negative credit unticks the box at once, clears ConnectedLoad and leaves the tick
    // and lamp off. The label text is still set but hidden.
    Connect(credit);
    EXPECT_FALSE(ui().ConnectLoad.Checked());
    EXPECT_FALSE(meter().LoadTimer.Enabled());
    EXPECT_FALSE(meter().LoadLightTimer.Enabled());
    EXPECT_EQ(state().ConnectedLoad, 0);
    EXPECT_EQ(ui().LoadLabel.Text(), "Meter Load (W) = 1200");
    EXPECT_FALSE(ui().LoadLabel.Visible());
  }
}

TEST_F(LoadSimulationTest, LampFlashesAndEachFlashIsTakenOffTheCredit) {
  state().Register(kCumulativeKwhEnergyConsumption) = "000000FF";
  Connect(1000);
  // With the load fields untouched the connected load is 1200 W, giving the 4850 ms lamp period
  // used below.
  EXPECT_EQ(state().ConnectedLoad, 1200);
  // The first load tick starts the lamp: one pulse 100 ms later, then one flash per period.
  host_.Advance(kLoadTick);
  EXPECT_TRUE(ui().LoadLabel.Visible());
  EXPECT_TRUE(ui().LatchOnImage.Visible());
  // At 5000 + 4850 = 9850 ms the lamp is lit. By 9950 ms it is out again and two pulses are
  // counted.
  host_.Advance(4850);
  EXPECT_TRUE(ui().LoadLight.Visible());
  host_.Advance(100);
  EXPECT_FALSE(ui().LoadLight.Visible());
  EXPECT_EQ(meter().Load().LoadPulseCount(), 2);

  // Each pass stops 1 ms before a load tick, reads the pending pulses, then crosses the tick. The
  // tick must take exactly those pulses off the credit, add them to the kWh register, save the
  // credit and register, update the credit box and reset the count.
  for (int tick = 0; tick < 20; ++tick) {
    const std::int32_t credit = state().Credit;
    const unsigned consumed =
        std::stoul(state().Register(kCumulativeKwhEnergyConsumption), nullptr, 16);
    const int pulses = RunToLoadTick();
    host_.Advance(1);
    EXPECT_EQ(state().Credit, credit - pulses);
    EXPECT_EQ(state().Register(kCumulativeKwhEnergyConsumption), Hex8(consumed + pulses));
    EXPECT_EQ(RegisterFileValue(kCumulativeKwhEnergyConsumption),
              state().Register(kCumulativeKwhEnergyConsumption));
    EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), std::to_string(state().Credit));
    EXPECT_EQ(ui().MeterCreditBox.Text(), std::to_string(state().Credit));
    EXPECT_EQ(meter().Load().LoadPulseCount(), 0);
  }
  EXPECT_LT(state().Credit, 1000);
  // Credit plus the units added since 0xFF equals the starting 1000, so no pulse is lost or taken
  // twice.
  EXPECT_EQ(state().Credit +
                std::stol(state().Register(kCumulativeKwhEnergyConsumption), nullptr, 16) - 0xFF,
            1000);
}

TEST_F(LoadSimulationTest, EveryLampIntervalConsumesOneUnitWhateverTheLoad) {
  // A minute of load ticks: one unit per lamp interval, plus at most the extra flash each of
  // the twelve load ticks starts. At 1200 W no lamp tick meets a running flash, so every load
  // tick's flash counts on its own.
  constexpr int kMinute = 60000;
  // Twelve load ticks in a minute.
  constexpr int kLoadTicks = kMinute / kLoadTick;
  const struct {
    const char* load;
    int interval;
    int least;
    int most;
  } cases[] = {
      {"1200", 4850, kMinute / 4850 + kLoadTicks, kMinute / 4850 + kLoadTicks},
      {"5950", 100, kMinute / 100, kMinute / 100 + kLoadTicks},
      {"6000", 50, kMinute / 50, kMinute / 50 + kLoadTicks},
      {"6001", 100, kMinute / 100, kMinute / 100 + kLoadTicks},
      {"20000", 100, kMinute / 100, kMinute / 100 + kLoadTicks},
  };
  constexpr int kCredit = 1000000;
  // Pulses taken off the credit, counted, or under way in a flash.
  const auto units = [this] {
    return kCredit - state().Credit + meter().Load().LoadPulseCount() +
           (meter().FlashTimer.Enabled() ? 1 : 0);
  };
  // At 1200 W, 60000 / 4850 = 12 lamp intervals plus 12 load-tick flashes give exactly 24 units.
  // At a 100 ms period the count lies between 600 and 612.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load);
    SetLoads(kSinglePhase, c.load);
    Connect(kCredit);
    ASSERT_EQ(meter().LoadLightTimer.Interval(), c.interval);
    // The first load tick starts the lamp.
    host_.Advance(kLoadTick);
    const int before = units();
    host_.Advance(kMinute);
    EXPECT_GE(units() - before, c.least);
    EXPECT_LE(units() - before, c.most);
    ui().ConnectLoad.SetChecked(false);
  }
}

TEST_F(LoadSimulationTest, EachMeterTypeCountsInItsOwnRegister) {
  const RegisterId registers[] = {kCumulativeKwhEnergyConsumption,
                                  kCumulativeWaterConsumption,
                                  kCumulativeGasConsumption,
                                  kCumulativeTimeConsumption,
                                  kCumulativeElectricityCurrencyConsumption,
                                  kCumulativeWaterCurrencyConsumption,
                                  kCumulativeGasCurrencyConsumption,
                                  kCumulativeTimeCurrencyConsumption};
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    ui().MeterTypeBox.Select(type);
    // All eight registers start at zero, so any unit landing in the wrong one shows up.
    for (RegisterId id : registers) state().Register(id) = "00000000";
    Connect(1000);
    // Two ticks, so at least one batch of pulses has been taken.
    host_.Advance(2 * kLoadTick);
    const int consumed = 1000 - state().Credit;
    EXPECT_GT(consumed, 0);
    for (RegisterId id : registers) {
      // Only the register at the type's index grows, and by exactly the credit used.
      EXPECT_EQ(state().Register(id), Hex8(id == registers[type] ? consumed : 0))
          << RegisterInfoOf(id).id;
    }
    ui().ConnectLoad.SetChecked(false);
  }
}

TEST_F(LoadSimulationTest, OverloadCutsOffAnElectricityMeterAndTamperAnyMeterSetToDisconnect) {
  const struct {
    const char* what;
    int type;
    const char* load;
    bool tamper;
    bool disconnect_in_tamper;
    bool cut_off;
    const char* power_limiting;
  } cases[] = {
      {"load at the limit", 0, "1000", false, false, false, "0000"},
      {"one watt over", 0, "1001", false, false, true, "0001"},
      {"currency meter over", kElectCurrency, "1001", false, false, true, "0001"},
      {"water meter far over", kWater, "999999", false, false, false, "0000"},
      {"tamper, no disconnect", 0, "500", true, false, false, "0000"},
      {"tamper, disconnect", kWater, "500", true, true, true, "0000"},
  };
  // With a limit of 1000 W, a load of 1000 is kept, while 1001 is cut off with limiting state 0001
  // and the overload label shown. A water meter is not cut off by load. Tamper cuts off only when
  // DisconnectInTamper is set, and then on a water meter too, while the limiting state stays 0000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui().MeterTypeBox.Select(c.type);
    SetLoads(kSinglePhase, c.load);
    ui().TamperCheckBox.SetChecked(c.tamper);
    ui().DisconnectInTamper.SetChecked(c.disconnect_in_tamper);
    state().PowerLimit = 1000;
    Connect(100);
    host_.Advance(kLoadTick);
    EXPECT_EQ(state().LoadDisconnected, c.cut_off);
    EXPECT_EQ(ui().LatchOffImage.Visible(), c.cut_off);
    EXPECT_EQ(ui().LatchOnImage.Visible(), !c.cut_off);
    EXPECT_EQ(meter().LoadLightTimer.Enabled(), !c.cut_off);
    EXPECT_EQ(ui().LoadLabel.Visible(), !c.cut_off);
    // The load tick keeps running even while cut off, which lets a later tick reconnect.
    EXPECT_TRUE(meter().LoadTimer.Enabled());
    EXPECT_EQ(ui().OverLoadLabel.Visible(), std::string(c.power_limiting) == "0001");
    EXPECT_EQ(state().Register(kPowerLimitingState), c.power_limiting);
    EXPECT_EQ(RegisterFileValue(kPowerLimitingState), c.power_limiting);
    ui().ConnectLoad.SetChecked(false);
    EXPECT_FALSE(ui().OverLoadLabel.Visible());
  }
}

TEST_F(LoadSimulationTest, PulsesCountedBeforeACutAreTakenAtTheFirstNormalTick) {
  Connect(1000);
  // By 9950 ms the first tick and one flash have counted 2 pulses that are not yet taken.
  host_.Advance(kLoadTick + 4850 + 100);
  ASSERT_EQ(meter().Load().LoadPulseCount(), 2);
  state().PowerLimit = 1000;
  ui().LoadLight.SetVisible(true);
  // Two ticks over the lowered limit: the load is cut off, the lamp turned off, the credit
  // untouched and the pulses kept.
  host_.Advance(2 * kLoadTick);
  EXPECT_TRUE(state().LoadDisconnected);
  EXPECT_FALSE(ui().LoadLight.Visible());
  EXPECT_EQ(state().Credit, 1000);
  EXPECT_EQ(meter().Load().LoadPulseCount(), 2);
  state().PowerLimit = 100000;
  // With the limit raised again, the next tick reconnects, takes both pulses (1000 to 998) and
  // resets the limiting state.
  host_.Advance(kLoadTick);
  EXPECT_FALSE(state().LoadDisconnected);
  EXPECT_EQ(state().Credit, 998);
  EXPECT_EQ(state().Register(kPowerLimitingState), "0000");
}

TEST_F(LoadSimulationTest, CreditStopsAtZeroAndTheLoadIsDisconnected) {
  // A load of 6001 W gives the 100 ms period, so two ticks would use far more than the 3 units of
  // credit.
  SetLoads(kSinglePhase, "6001");
  state().Register(kCumulativeKwhEnergyConsumption) = "00000000";
  Connect(3);
  host_.Advance(2 * kLoadTick);
  // Credit stops at 0, and the register gains only the 3 units that were taken.
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(state().Register(kCumulativeKwhEnergyConsumption), "00000003");
  // The tick after the credit reaches zero unticks the load, stops every load timer, and shows
  // "0.0" with the latch open.
  host_.Advance(kLoadTick);
  EXPECT_FALSE(ui().ConnectLoad.Checked());
  for (const Timer* timer : {&meter().LoadTimer, &meter().LoadLightTimer, &meter().FlashTimer}) {
    EXPECT_FALSE(timer->Enabled()) << timer->Name();
  }
  EXPECT_FALSE(ui().LoadLight.Visible());
  EXPECT_FALSE(ui().LoadLabel.Visible());
  EXPECT_EQ(ui().CreditDisplay.Text(), "0.0");
  EXPECT_TRUE(ui().LatchOffImage.Visible());
  EXPECT_EQ(state().Credit, 0);
}

TEST_F(LoadSimulationTest, PhaseImbalanceShowsAWarningOnly) {
  const struct {
    int type;
    const char* limit;
    bool shown;
  } cases[] = {{0, "01F4", true}, {0, "0384", false}, {0, "0383", true}, {kWater, "01F4", false}};
  // For loads 1200, 800 and 300, the warning shows with limit 01F4 (500) or 0383 (899) but not
  // with 0384 (900), and it never shows on a water meter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    ui().MeterTypeBox.Select(c.type);
    SetLoads(kThreePhase, "1200", "800", "300");
    ui().PhaseImbalanceBox.SetChecked(true);
    state().Register(kMaximumPhasePowerUnbalanceLimit) = c.limit;
    Connect(100);
    host_.Advance(kLoadTick);
    EXPECT_EQ(ui().PhaseImbLabel.Visible(), c.shown);
    EXPECT_FALSE(state().LoadDisconnected);
    ui().ConnectLoad.SetChecked(false);
    EXPECT_FALSE(ui().PhaseImbLabel.Visible());
  }
}

TEST_F(LoadSimulationTest, DisconnectingReadsNoLoadField) {
  Connect(100);
  host_.Advance(kLoadTick);
  // "12a" would not convert, so the lack of errors shows that unticking does not read the field.
  ui().MeterLoadBox1.SetText("12a");
  ui().ConnectLoad.SetChecked(false);
  EXPECT_TRUE(host_.errors.empty());
  EXPECT_FALSE(meter().LoadTimer.Enabled());
  EXPECT_FALSE(meter().LoadLightTimer.Enabled());
}

}  // namespace
}  // namespace ardvane
