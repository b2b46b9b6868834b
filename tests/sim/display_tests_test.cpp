/*
 * Drives test and display tokens through the token fixture and checks what the credit display
 * shows, for how long, and how the meter answers. An observer installed in SetUp logs each
 * credit-display change with the simulated time, and Run turns that log into text and duration
 * pairs after submitting one token. The main table sets support ticks and meter options per
 * request, then compares the shown texts, result, token status, serial answer, rejection count and
 * lockout register. Further tests cover the latch and full-display tests putting pictures back,
 * control-field byte choice, stored support ticks, and handlers that run or wait during a test's
 * wait.
 */
#include "sim/display_tests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crypto/token_block.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::MakeToken;

constexpr int kThreePhase = 1;
// Index into MeterTypeBox. The main loop resets the type to 0 before each case, and the water type
// turns test 3's text into "W Cons" in kL.
constexpr int kWater = 1;
// A 13-digit decoder reference. With it in DRNNumberBox the control field is read from D1-D3
// instead of D2-D4.
constexpr char kThirteenDigitDrn[] = "1234567890123";

// A test or display token whose control field is `control` on a meter with an 11-digit
// decoder reference number (D2-D4).
std::string TestToken(std::uint32_t control, int subclass = 0) {
  // Splits the 24-bit control field: its top two bytes form tid, and its low byte becomes the high
  // byte of the last field. For 0x20000 this gives tid 0x0200 and 0x0000, the same token as `low`
  // in the decoder reference test.
  const std::uint32_t tid = ((control >> 16) & 0xFF) << 8 | ((control >> 8) & 0xFF);
  return MakeToken(crypto::kTestClass, subclass, tid, (control & 0xFF) << 8);
}

// What the display showed, for how long: every text that stayed at least a moment.
struct ShownText {
  std::string text;
  std::int64_t ms;
  // The defaulted comparison lets EXPECT_EQ compare whole vectors of shown texts.
  bool operator==(const ShownText&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print mismatching
// ShownText values as text and milliseconds.
void PrintTo(const ShownText& shown, std::ostream* os) { *os << shown.text << " " << shown.ms; }

class DisplayTestsTest : public testing::TokenFixture {
 protected:
  void SetUp() override {
    TokenFixture::SetUp();
    // Records each change to the credit display together with the simulated time. Changes to other
    // controls are ignored.
    ui().registry.SetObserver([this](const Control& control) {
      if (&control == &ui().CreditDisplay) changes_.push_back({ui().CreditDisplay.Text(), Now()});
    });
  }

  // Time on the host's simulated clock in milliseconds; host_.Advance moves it forward.
  std::int64_t Now() { return host_.clock.Now(); }

  // Processes a token and returns the texts it showed and how long each stayed; the last
  // one, still shown, counts up to the token's end.
  std::vector<ShownText> Run(const std::string& token, TokenResult* result = nullptr) {
    // Only changes made while this token is processed count.
    changes_.clear();
    const TokenResult outcome = Submit(token);
    if (result) *result = outcome;
    std::vector<ShownText> shown;
    for (std::size_t i = 0; i < changes_.size(); ++i) {
      // Each text lasts until the next change, or until now for the last one. For example, changes
      // at 0 "a", 0 "b" and 1000 "c" with now at 2000 give "b" for 1000 ms and "c" for 1000 ms,
      // and "a" is dropped.
      const std::int64_t end = i + 1 < changes_.size() ? changes_[i + 1].ms : Now();
      // A text replaced at the same instant is left out, but the last one is kept even at 0 ms.
      // That is how an immediate refusal appears as {"Function Error", 0}.
      if (end > changes_[i].ms || i + 1 == changes_.size()) {
        shown.push_back({changes_[i].text, end - changes_[i].ms});
      }
    }
    return shown;
  }

  // Sets or clears every item of TestDisplayBox, the support ticks for the optional tests.
  void TickAll(bool ticked) {
    for (int i = 0; i < ui().TestDisplayBox.Count(); ++i) ui().TestDisplayBox.SetTicked(i, ticked);
  }

  // Filled by the SetUp observer. Here ms holds the time of the change, not a duration, until Run
  // converts it.
  std::vector<ShownText> changes_;
};

// A refusal comes only for an unticked optional test or an unknown test bit. Two tests at once, no
// test, tests 12 and 13, and imbalance on a single-phase meter are all accepted, yet they show
// "Function Error" and set status "08".
TEST_F(DisplayTestsTest, EachRequestShowsItsTextForItsTimeAndOnlyThePipelineRefuses) {
  struct Case {
    const char* what;
    std::uint32_t control;
    std::function<void(Meter&)> setup;
    TokenResult result;
    std::vector<ShownText> shown;
    const char* status;
  };
  // Setup for cases that need no support tick or meter option.
  const auto none = [](Meter&) {};
  // Builds a setup that ticks one TestDisplayBox item: 0 reader, 1 power limit, 2 tamper, 3 load,
  // 4 imbalance and 5 supply group. These are tests 6, 7, 8, 9, 11 and 16.
  const auto tick = [](int item) {
    return [item](Meter& t) { t.Ui().TestDisplayBox.SetTicked(item, true); };
  };
  // The code of the token before, which an accepted request keeps.
  const char* kept = "0A";
  // What a full run shows with nothing ticked on a single-phase electricity meter. Optional tests
  // 6 to 9, 11 and 16 are skipped, and 12 and 13 show nothing. Test 2 lasts 2000 ms and every
  // other text 1000 ms.
  const std::vector<ShownText> all_unticked = {{"1. Latch", 1000},
                                               {std::string(23, '8'), 2000},
                                               {"3 E Cons: 0000012C kWh", 1000},
                                               {"4 KRN: 1", 1000},
                                               {"5 TI 1", 1000},
                                               {"10 Ver 2.0", 1000},
                                               {"14 EA: 07", 1000},
                                               {"15 KCT: 02", 1000},
                                               {"17 KEN: FF", 1000},
                                               {"18 DRN: 00000000000", 1000}};
  const std::vector<Case> cases = {
      {"consumption", 0x4, none, TokenResult::kAccepted, {{"3 E Cons: 0000012C kWh", 1000}}, kept},
      {"key revision", 0x8, none, TokenResult::kAccepted, {{"4 KRN: 1", 1000}}, kept},
      {"tariff index", 0x10, none, TokenResult::kAccepted, {{"5 TI 1", 1000}}, kept},
      {"reader, unticked", 0x20, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"reader, ticked", 0x20, tick(0), TokenResult::kAccepted, {{"6 Reader Test", 1000}}, kept},
      {"power limit, unticked", 0x40, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"power limit", 0x40, tick(1), TokenResult::kAccepted, {{"7 PLim: 1000 W", 1000}}, kept},
      {"power limit on a water meter",
       0x40,
       [](Meter& t) {
         t.Ui().TestDisplayBox.SetTicked(1, true);
         // A ticked power limit test on a water meter is accepted yet shows nothing, so Run
         // returns an empty list.
         t.Ui().MeterTypeBox.Select(kWater);
       },
       TokenResult::kAccepted,
       {},
       kept},
      {"tamper, unticked", 0x80, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"tamper", 0x80, tick(2), TokenResult::kAccepted, {{"8 Tamper: 00", 1000}}, kept},
      {"load, unticked", 0x100, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"load, not connected",
       0x100,
       tick(3),
       TokenResult::kAccepted,
       {{"9 Load: 0 W", 1000}},
       kept},
      {"load, connected",
       0x100,
       [](Meter& t) {
         t.Ui().TestDisplayBox.SetTicked(3, true);
         t.State().Credit = 100;
         // With credit the load connects, and the load test then reports 1200 W instead of 0 W.
         t.Ui().ConnectLoad.SetChecked(true);
       },
       TokenResult::kAccepted,
       {{"9 Load: 1200 W", 1000}},
       kept},
      {"software version", 0x200, none, TokenResult::kAccepted, {{"10 Ver 2.0", 1000}}, kept},
      {"imbalance, unticked", 0x400, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"imbalance on a single-phase meter",
       0x400,
       tick(4),
       TokenResult::kAccepted,
       {{"Function Error", 0}},
       "08"},
      {"imbalance",
       0x400,
       [](Meter& t) {
         t.Ui().TestDisplayBox.SetTicked(4, true);
         t.Ui().PhasesBox.Select(kThreePhase);
         t.Ui().PhaseImbalanceBox.SetChecked(true);
         // Register value 01F4 is 500, shown as "500 W". The same tick on a single-phase meter
         // gives Function Error instead.
         t.State().Register(kMaximumPhasePowerUnbalanceLimit) = "01F4";
       },
       TokenResult::kAccepted,
       {{"11 PH Imb: 500 W", 1000}},
       kept},
      {"test 12", 0x800, none, TokenResult::kAccepted, {{"Function Error", 0}}, "08"},
      {"test 13", 0x1000, none, TokenResult::kAccepted, {{"Function Error", 0}}, "08"},
      {"two tests at once", 0x21, tick(0), TokenResult::kAccepted, {{"Function Error", 0}}, "08"},
      {"no test", 0, none, TokenResult::kAccepted, {{"Function Error", 0}}, "08"},
      {"algorithm", 0x2000, none, TokenResult::kAccepted, {{"14 EA: 07", 1000}}, kept},
      {"key change tokens", 0x4000, none, TokenResult::kAccepted, {{"15 KCT: 02", 1000}}, kept},
      {"supply group, unticked", 0x8000, none, TokenResult::kAccepted, {}, kept},
      {"supply group", 0x8000, tick(5), TokenResult::kAccepted, {{"16 SGC: 123456", 1000}}, kept},
      {"key expiry", 0x10000, none, TokenResult::kAccepted, {{"17 KEN: FF", 1000}}, kept},
      {"decoder reference",
       0x20000,
       none,
       TokenResult::kAccepted,
       {{"18 DRN: 00000000000", 1000}},
       kept},
      {"first unknown test", 0x40000, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      {"last unknown test", 0xFFFFFE, none, TokenResult::kRefused, {{"Function Error", 0}}, "08"},
      // Tests 12 and 13 leave "08", though the run is accepted.
      {"all tests", DisplayTests::kAllTests, none, TokenResult::kAccepted, all_unticked, "08"},
  };
  // Two refusals in a row before each token: a third is answered NAK and locks the meter out;
  // an accepted token is answered ACK and clears the count.
  ui().LockoutEnabledBox.SetChecked(true);
  // With the comm port enabled, the answer to each token is collected in host_.port.sent for the
  // check below.
  ui().CommPortEnabled.SetChecked(true);
  // Each lockout adds this much, so the first lockout leaves "0005" in kTokenLockoutTimeRemaining.
  state().LockoutTimeIncrement = 5;
  for (const Case& c : cases) {
    // Every case must behave the same for subclass 0 and subclass 1.
    for (int subclass : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + ", subclass " + std::to_string(subclass));
      // The setups change meter type, phases, load and ticks, so all of them are reset before each
      // run.
      ui().MeterTypeBox.Select(0);
      ui().PhasesBox.Select(0);
      ui().ConnectLoad.SetChecked(false);
      TickAll(false);
      // Test 3 shows this register text as stored, hence "0000012C" in the expected output.
      state().Register(kCumulativeKwhEnergyConsumption) = "0000012C";
      state().Register(kTokenStatus) = kept;
      state().RejectedTokenCount = 2;
      // Stored through Registers() so that the file value read back by RegisterFileValue also
      // starts at "0000".
      meter().Registers().Store(kTokenLockoutTimeRemaining, "0000");
      host_.port.sent.clear();
      c.setup(meter());
      // The all-tests case runs test 2, which changes the unit label, so the check below shows the
      // label is put back.
      ui().UnitLabel.SetText("kWh");
      ui().CreditDisplay.SetText("12.3");
      // No case expects this result, so a Run that never writes it fails.
      TokenResult result = TokenResult::kHistoryUnreadable;
      EXPECT_EQ(Run(TestToken(c.control, subclass), &result), c.shown);
      EXPECT_EQ(result, c.result);
      // The value kept ("0A") means the request left the previous status untouched.
      EXPECT_EQ(TokenStatus(), c.status);
      EXPECT_EQ(host_.port.sent, c.result == TokenResult::kAccepted ? "\x06" : "\x15");
      EXPECT_EQ(state().RejectedTokenCount, c.result == TokenResult::kAccepted ? 0 : 3);
      EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining),
                c.result == TokenResult::kAccepted ? "0000" : "0005");
      EXPECT_EQ(ui().UnitLabel.Text(), "kWh");
      // The credit refresh is running again after every request, whether accepted or refused.
      EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
    }
  }
}

// With every item ticked and a three-phase meter with imbalance enabled, the full run shows all
// sixteen supported texts in order. Tests 12 and 13 are still skipped, and the status ends as
// "08".
TEST_F(DisplayTestsTest, AllTestsRunInTurnSkippingTheUnsupported) {
  TickAll(true);
  ui().PhasesBox.Select(kThreePhase);
  ui().PhaseImbalanceBox.SetChecked(true);
  state().Register(kMaximumPhasePowerUnbalanceLimit) = "01F4";
  state().Register(kCumulativeKwhEnergyConsumption) = "00000000";
  TokenResult result = TokenResult::kHistoryUnreadable;
  const std::vector<ShownText> all = {{"1. Latch", 1000},
                                      {std::string(23, '8'), 2000},
                                      {"3 E Cons: 00000000 kWh", 1000},
                                      {"4 KRN: 1", 1000},
                                      {"5 TI 1", 1000},
                                      {"6 Reader Test", 1000},
                                      {"7 PLim: 1000 W", 1000},
                                      {"8 Tamper: 00", 1000},
                                      {"9 Load: 0 W", 1000},
                                      {"10 Ver 2.0", 1000},
                                      {"11 PH Imb: 500 W", 1000},
                                      {"14 EA: 07", 1000},
                                      {"15 KCT: 02", 1000},
                                      {"16 SGC: 123456", 1000},
                                      {"17 KEN: FF", 1000},
                                      {"18 DRN: 00000000000", 1000}};
  EXPECT_EQ(Run(TestToken(DisplayTests::kAllTests), &result), all);
  EXPECT_EQ(result, TokenResult::kAccepted);
  EXPECT_EQ(TokenStatus(), "08");

  // Unticking and switching to water drops the six optional tests. Test 3 then shows water
  // consumption in kL, read from the water register.
  TickAll(false);
  ui().MeterTypeBox.Select(kWater);
  const std::vector<ShownText> unticked = {{"1. Latch", 1000},
                                           {std::string(23, '8'), 2000},
                                           {"3 W Cons: 00000000 kL", 1000},
                                           {"4 KRN: 1", 1000},
                                           {"5 TI 1", 1000},
                                           {"10 Ver 2.0", 1000},
                                           {"14 EA: 07", 1000},
                                           {"15 KCT: 02", 1000},
                                           {"17 KEN: FF", 1000},
                                           {"18 DRN: 00000000000", 1000}};
  state().Register(kCumulativeWaterConsumption) = "00000000";
  // Subclass 1 gives the same texts as subclass 0.
  EXPECT_EQ(Run(TestToken(DisplayTests::kAllTests, 1), &result), unticked);
  EXPECT_EQ(result, TokenResult::kAccepted);
}

// Before the token the pictures may both be hidden or either one shown. During "1. Latch" the off
// picture shows unless it showed before. Afterwards exactly one picture shows, matching the off
// picture's state before the token.
TEST_F(DisplayTestsTest, LatchTestShowsTheOtherPictureForASecond) {
  const struct {
    bool off_before;
    bool on_before;
    bool off_during;
    bool off_after;
  } cases[] = {{false, false, true, false}, {false, true, true, false}, {true, false, false, true}};
  // The pictures while the test's text is shown.
  bool off_during = false;
  bool on_during = false;
  // Samples both pictures at the moment the latch text appears.
  ui().registry.SetObserver([&](const Control& control) {
    if (&control != &ui().CreditDisplay || ui().CreditDisplay.Text() != "1. Latch") return;
    off_during = ui().LatchOffImage.Visible();
    on_during = ui().LatchOnImage.Visible();
  });
  for (const auto& c : cases) {
    ui().CreditDisplay.SetText("12.3");
    ui().LatchOffImage.SetVisible(c.off_before);
    ui().LatchOnImage.SetVisible(c.on_before);
    EXPECT_EQ(Process(TestToken(0x1)), TokenResult::kAccepted);
    EXPECT_EQ(off_during, c.off_during);
    EXPECT_EQ(on_during, !c.off_during);
    EXPECT_EQ(ui().LatchOffImage.Visible(), c.off_after);
    EXPECT_EQ(ui().LatchOnImage.Visible(), !c.off_after);
  }
}

TEST_F(DisplayTestsTest, DisplayTestLightsEverythingAndPutsItBack) {
  std::vector<PictureControl*> pictures = {
      &ui().LatchOnImage, &ui().LatchOffImage, &ui().TamperImage, &ui().ElectricityImage,
      &ui().GasImage,     &ui().WaterImage,    &ui().TimeImage,   &ui().CurrencyImage};
  std::vector<bool> before;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Every third picture (indices 0, 3 and 6) starts visible, so restoring them by hiding or
    // showing all would fail.
    pictures[i]->SetVisible(i % 3 == 0);
    before.push_back(i % 3 == 0);
  }
  ui().UnitLabel.SetText("kWh");
  ui().CreditDisplay.SetText("12.3");
  bool all_lit = false;
  ui().registry.SetObserver([&](const Control& control) {
    // At the moment the 23 eights appear, checks that the unit label reads 888, the overload label
    // shows and every picture is lit.
    if (&control != &ui().CreditDisplay || ui().CreditDisplay.Text() != std::string(23, '8')) {
      return;
    }
    all_lit = ui().UnitLabel.Text() == "888" && ui().OverLoadLabel.Visible();
    for (PictureControl* picture : pictures) all_lit = all_lit && picture->Visible();
  });
  const std::int64_t start = Now();
  EXPECT_EQ(Process(TestToken(0x2)), TokenResult::kAccepted);
  // The display test takes exactly 2000 ms of simulated time.
  EXPECT_EQ(Now() - start, 2000);
  EXPECT_TRUE(all_lit);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i]->Visible(), before[i]) << pictures[i]->Name();
  }
  EXPECT_FALSE(ui().OverLoadLabel.Visible());
  EXPECT_EQ(ui().UnitLabel.Text(), "kWh");
  EXPECT_EQ(ui().CreditDisplay.Text(), "12.3");
}

TEST_F(DisplayTestsTest, DecoderReferenceLengthPicksTheControlFieldBytes) {
  // D1-D4 = 00 02 00 00: tests from D2-D4 on an 11-digit meter, from D1-D3 on a 13-digit one.
  // D1-D4 = 02 00 00 00: no test (accepted, "Function Error") on an 11-digit meter.
  const std::string low = MakeToken(crypto::kTestClass, 0, 0x000200, 0x0000);
  const std::string high = MakeToken(crypto::kTestClass, 0, 0x020000, 0x0000);
  // The 13-digit value that test 18 shows. DRNNumberBox decides, per case, which length the meter
  // uses.
  state().Register(kDecoderReferenceNumber13) = kThirteenDigitDrn;
  const std::string long_drn = std::string("18 DRN: ") + kThirteenDigitDrn;
  const struct {
    const char* drn;
    const std::string& token;
    std::string shown;
  } cases[] = {{"00000000000", low, "18 DRN: 00000000000"},
               {"00000000000", high, "Function Error"},
               {kThirteenDigitDrn, low, "10 Ver 2.0"},
               {kThirteenDigitDrn, high, long_drn}};
  // On a 13-digit meter, low reads D1-D3 = 00 02 00, which selects bit 0x200 (test 10). High reads
  // 02 00 00, which selects 0x20000 (test 18).
  for (const auto& c : cases) {
    ui().DRNNumberBox.SetText(c.drn);
    EXPECT_EQ(Process(c.token), TokenResult::kAccepted);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(DisplayTestsTest, SupportTicksAreStoredAndSurviveARestart) {
  // Item i of TestDisplayBox is saved under keys[i] in the SUPPORT section as "1" or "0".
  const char* keys[] = {"Test6Supported", "Test7Supported",  "Test8Supported",
                        "Test9Supported", "Test11Supported", "Test16Supported"};
  for (int item = 0; item < 6; ++item) {
    SCOPED_TRACE(keys[item]);
    EXPECT_TRUE(ui().TestDisplayBox.UserTick(item, true));
    EXPECT_EQ(MainValue("SUPPORT", keys[item]), "1");
    EXPECT_TRUE(ui().TestDisplayBox.UserTick(item, false));
    EXPECT_EQ(MainValue("SUPPORT", keys[item]), "0");
  }
  ui().TestDisplayBox.UserTick(4, true);
  ui().TestDisplayBox.UserTick(5, true);
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  // After a restart the box is reloaded from the stored keys, one character per item, so ticking
  // items 4 and 5 gives "000011".
  EXPECT_EQ(ui().TestDisplayBox.ScriptValue(), "000011");
}

TEST_F(DisplayTestsTest, EventsDuringTheWaitAreHandlersOfTheirOwn) {
  // The load ticks during an all-tests run: the first consumes, the second finds a load field
  // that does not convert, which ends that tick only.
  TickAll(true);
  state().Credit = 1000;
  ui().MeterLoadBox1.SetText("6001");
  state().PowerLimit = 100000;
  ui().ConnectLoad.SetChecked(true);
  host_.Advance(4000);
  // Breaks the load field as soon as test 6 appears, while the run is still waiting between texts.
  ui().registry.SetObserver([this](const Control& control) {
    if (&control == &ui().CreditDisplay && ui().CreditDisplay.Text() == "6 Reader Test") {
      ui().MeterLoadBox1.SetText("x");
    }
  });
  EXPECT_EQ(Process(TestToken(DisplayTests::kAllTests)), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "18 DRN: 00000000000");
  // The load ticks at 15 s and 20 s.
  EXPECT_EQ(host_.errors.size(), 2u);
  // A credit below 1000 shows that a tick before the field changed still took pulses.
  EXPECT_LT(state().Credit, 1000);
  EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
  // Once the run returns, the wait's own timer is left stopped.
  EXPECT_FALSE(meter().Events().DelayLoopTimer.Enabled());
}

TEST_F(DisplayTestsTest, ValueThatDoesNotConvertEndsTheTestAndTheDisplayResumes) {
  ui().TestDisplayBox.SetTicked(1, true);
  state().Register(kMaximumPowerLimit) = "NULL";
  ui().UnitLabel.SetText("kWh");
  // Dispatch runs Process as an event handler, so the failure to convert "NULL" in the power limit
  // register is expected as exactly one entry in host_.errors. The test then checks that the unit
  // label and the refresh timer are back.
  meter().Events().Dispatch([this] { Process(TestToken(0x40)); });
  EXPECT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(ui().UnitLabel.Text(), "kWh");
  EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
}

TEST_F(DisplayTestsTest, NestedWaitSharesTheTimerAndEndsTheOuterOne) {
  // The pulse lamp lights 9850 ms after the load is connected; a handler that then waits half
  // a second stands for a second test token arriving during the display test's wait.
  state().Credit = 1000;
  state().PowerLimit = 100000;
  ui().ConnectLoad.SetChecked(true);
  ui().registry.SetObserver([this](const Control& control) {
    // Once the load lamp lights, this handler waits 500 ms inside the display test's 2000 ms wait.
    if (&control == &ui().LoadLight && ui().LoadLight.Visible())
      meter().Events().DelayWithEvents(500);
  });
  // The lamp lights at 9850 ms: the first load tick at 5000 ms starts it, and the period at 1200 W
  // is 4850 ms.
  host_.Advance(9000);
  EXPECT_EQ(Process(TestToken(0x2)), TokenResult::kAccepted);
  // Started at 9000 ms, the display test would end at 11000 ms. It returns at 10350 ms instead,
  // when the nested 500 ms wait ends.
  EXPECT_EQ(Now(), 9850 + 500);
  EXPECT_FALSE(meter().Events().DelayLoopTimer.Enabled());

  // A zero wait returns at once and leaves the timer off.
  meter().Events().DelayWithEvents(0);
  EXPECT_EQ(Now(), 9850 + 500);
  EXPECT_FALSE(meter().Events().DelayLoopTimer.Enabled());
}

}  // namespace
}  // namespace ardvane
