#ifndef ARDVANE_SIM_LOAD_SIMULATION_H_
#define ARDVANE_SIM_LOAD_SIMULATION_H_

#include <cstdint>

namespace ardvane {

class Controls;
class CreditDisplay;
class MainSettings;
struct MeterState;
class RegisterTable;
class Timer;

// The meter's load: while "Connect Load" is ticked, the pulse lamp flashes at a rate set by
// the load, each flash is one unit (a tenth of the display unit) of consumption, and every
// load tick takes the flashes off the credit and adds them to the meter type's cumulative
// consumption register. The load is cut off for tamper (when the meter disconnects in tamper)
// and, on an electricity meter, for overload, and disconnected when the credit runs out.
class LoadSimulation {
 public:
  LoadSimulation(Controls& ui, MeterState& state, MainSettings& main, RegisterTable& registers,
                 CreditDisplay& display, Timer& load_timer, Timer& load_light_timer,
                 Timer& flash_timer);

  // "Connect Load" changed, by the user or the program. Connecting needs credit above 0;
  // the first load tick comes 5 s later and starts the pulse lamp.
  void ConnectLoadClick();

  // Every 5 s while connected: the cut-off checks, the phase imbalance warning and the
  // consumption of the pulses counted since the last tick.
  void LoadTimerTimer();

  // The pulse lamp lights, and goes out 100 ms later (FlashTimerTimer), counting one pulse:
  // one unit every lamp interval, however short.
  void LoadLightTimerTimer();
  void FlashTimerTimer();

  // Pulses counted since the last load tick.
  int LoadPulseCount() const { return load_pulse_count_; }

 private:
  // The load in watts of each phase, from the load fields.
  struct PhaseLoads {
    std::int64_t l1 = 0;
    std::int64_t l2 = 0;
    std::int64_t l3 = 0;
  };
  PhaseLoads ReadPhaseLoads(bool all_phases) const;
  // Phase 1, or the sum of the three on a three-phase meter.
  std::int64_t TotalLoad(const PhaseLoads& loads) const;
  // The load label's text for the meter type.
  void SetLoadLabelText();
  // Takes the pulses off a credit above 0 and adds them to the consumption register.
  void Consume(std::int32_t credit);
  // Cut off for overload or tamper: latch open, lamp out and stopped; the load tick keeps
  // checking.
  void CutOff();
  // Not connected: every load timer stopped, lamp out, load captions hidden.
  void StopLoad();

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  CreditDisplay& display_;
  Timer& load_timer_;
  Timer& load_light_timer_;
  Timer& flash_timer_;
  int load_pulse_count_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_LOAD_SIMULATION_H_
