#include "sim/load_simulation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/controls.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/consumption_registers.h"
#include "sim/credit_display.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

namespace {

constexpr int kThreePhase = 1;
// Above this load the pulse lamp flashes at its fastest.
constexpr std::int64_t kFastestLoad = 6000;
constexpr int kFastestLampInterval = 100;
constexpr std::int64_t kLampIntervalBase = 6050;

int LampInterval(std::int64_t total_load) {
  if (total_load > kFastestLoad) return kFastestLampInterval;
  return static_cast<int>(
      std::min<std::int64_t>(kLampIntervalBase - total_load, std::numeric_limits<int>::max()));
}

}  // namespace

LoadSimulation::LoadSimulation(Controls& ui, MeterState& state, MainSettings& main,
                               RegisterTable& registers, CreditDisplay& display, Timer& load_timer,
                               Timer& load_light_timer, Timer& flash_timer)
    : ui_(ui),
      state_(state),
      main_(main),
      registers_(registers),
      display_(display),
      load_timer_(load_timer),
      load_light_timer_(load_light_timer),
      flash_timer_(flash_timer) {}

void LoadSimulation::ConnectLoadClick() {
  // Disconnecting reads no load field, so a load text that does not convert cannot keep the
  // load running.
  if (!ui_.ConnectLoad.Checked()) {
    StopLoad();
    return;
  }
  const std::int64_t total = TotalLoad(ReadPhaseLoads(false));
  load_light_timer_.SetInterval(LampInterval(total));
  if (state_.Credit <= 0) {
    ui_.ConnectLoad.SetChecked(false);
    state_.ConnectedLoad = 0;
    load_timer_.SetEnabled(false);
    load_light_timer_.SetEnabled(false);
  } else {
    load_timer_.SetEnabled(true);
    state_.ConnectedLoad = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  SetLoadLabelText();
}

void LoadSimulation::LoadTimerTimer() {
  const std::int32_t credit = state_.Credit;
  const PhaseLoads loads = ReadPhaseLoads(true);
  const bool electricity = IsElectricityMeter(state_.UUT_Values.MeterType);
  if (ui_.DisconnectInTamper.Checked() && ui_.TamperCheckBox.Checked()) {
    CutOff();
    return;
  }
  if (electricity && TotalLoad(loads) > state_.PowerLimit) {
    ui_.OverLoadLabel.SetVisible(true);
    registers_.Store(kPowerLimitingState, "0001");
    CutOff();
    return;
  }
  ui_.OverLoadLabel.SetVisible(false);
  registers_.Store(kPowerLimitingState, "0000");
  state_.LoadDisconnected = false;
  flash_timer_.SetEnabled(true);
  load_light_timer_.SetEnabled(true);
  ui_.LoadLabel.SetVisible(true);
  if (electricity && ui_.PhaseImbalanceBox.Checked()) {
    const std::int64_t limit = HexOrThrow(state_.Register(kMaximumPhasePowerUnbalanceLimit));
    const bool imbalanced = std::abs(loads.l1 - loads.l2) > limit ||
                            std::abs(loads.l1 - loads.l3) > limit ||
                            std::abs(loads.l2 - loads.l3) > limit;
    ui_.PhaseImbLabel.SetVisible(imbalanced);
  }
  if (credit > 0) {
    Consume(credit);
  } else {
    // Out of credit; a credit below 0 (more pulses than credit are never charged, but a
    // negative credit can be stored) counts as out of credit too.
    load_timer_.SetEnabled(false);
    ui_.ConnectLoad.SetChecked(false);
    ui_.LoadLabel.SetVisible(false);
  }
  load_pulse_count_ = 0;
}

void LoadSimulation::LoadLightTimerTimer() {
  ui_.LoadLight.SetVisible(true);
  // A lamp interval no longer than the flash meets the last flash still running: that flash
  // counts its own pulse, so this interval's pulse is counted at once and the lamp stays lit.
  if (flash_timer_.Enabled() && load_light_timer_.Interval() <= flash_timer_.Interval()) {
    ++load_pulse_count_;
    return;
  }
  flash_timer_.SetEnabled(true);
}

void LoadSimulation::FlashTimerTimer() {
  ui_.LoadLight.SetVisible(false);
  flash_timer_.SetEnabled(false);
  ++load_pulse_count_;
}

LoadSimulation::PhaseLoads LoadSimulation::ReadPhaseLoads(bool all_phases) const {
  PhaseLoads loads;
  loads.l1 = DecimalOrThrow(ui_.MeterLoadBox1.Text());
  if (all_phases || ui_.PhasesBox.Index() == kThreePhase) {
    loads.l2 = DecimalOrThrow(ui_.MeterLoadBox2.Text());
    loads.l3 = DecimalOrThrow(ui_.MeterLoadBox3.Text());
  }
  return loads;
}

std::int64_t LoadSimulation::TotalLoad(const PhaseLoads& loads) const {
  if (ui_.PhasesBox.Index() != kThreePhase) return loads.l1;
  return loads.l1 + loads.l2 + loads.l3;
}

void LoadSimulation::SetLoadLabelText() {
  const int type = ui_.MeterTypeBox.Index();
  if (type < 0) return;
  switch (type % 4) {
    case 0:
      if (ui_.PhasesBox.Index() == kThreePhase) {
        ui_.LoadLabel.SetText("Meter Load (W): Ph1 = " + ui_.MeterLoadBox1.Text() + " Ph 2 = " +
                              ui_.MeterLoadBox2.Text() + " Ph 3 = " + ui_.MeterLoadBox3.Text());
      } else {
        ui_.LoadLabel.SetText("Meter Load (W) = " + ui_.MeterLoadBox1.Text());
      }
      break;
    case 1:
      ui_.LoadLabel.SetText("Water Load ON");
      break;
    case 2:
      ui_.LoadLabel.SetText("Gas Load ON");
      break;
    default:
      ui_.LoadLabel.SetText("Time Load ON");
      break;
  }
}

void LoadSimulation::Consume(std::int32_t credit) {
  // The credit stops at 0: pulses beyond it are not charged, so credit bought always equals
  // the credit left plus the consumption counted.
  const std::int32_t charged = std::min(load_pulse_count_, credit);
  state_.Credit = credit - charged;
  const std::string credit_text = std::to_string(state_.Credit);
  main_.Write("OPERATIONAL", "Credit", credit_text);
  ui_.MeterCreditBox.SetText(credit_text);
  ui_.LoadLabel.SetVisible(true);
  display_.ShowCredit();
  const ConsumptionRegister* consumption = ConsumptionRegisterOf(state_.UUT_Values.MeterType);
  if (consumption == nullptr) return;
  const auto total = static_cast<std::uint32_t>(HexOrThrow(state_.Register(consumption->id)));
  registers_.Store(consumption->id, ToHex(total + static_cast<std::uint32_t>(charged), 8));
}

void LoadSimulation::CutOff() {
  ui_.LatchOnImage.SetVisible(false);
  ui_.LatchOffImage.SetVisible(true);
  state_.LoadDisconnected = true;
  flash_timer_.SetEnabled(false);
  load_light_timer_.SetEnabled(false);
  // A flash cut short would leave the lamp lit on a meter that consumes nothing.
  ui_.LoadLight.SetVisible(false);
  ui_.LoadLabel.SetVisible(false);
}

void LoadSimulation::StopLoad() {
  load_timer_.SetEnabled(false);
  ui_.OverLoadLabel.SetVisible(false);
  ui_.LoadLabel.SetVisible(false);
  load_light_timer_.SetEnabled(false);
  ui_.LoadLight.SetVisible(false);
  flash_timer_.SetEnabled(false);
  ui_.PhaseImbLabel.SetVisible(false);
}

}  // namespace ardvane
