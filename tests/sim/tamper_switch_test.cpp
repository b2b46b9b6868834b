/*
 * Checks that clicking the tamper check box updates four things together: the tamper image, the
 * OPERATIONAL TamperState setting, the tamper status register in the register file and the
 * in-memory register. It also checks that a box left checked is restored after a restart.
 */
#include "sim/tamper_switch.h"

#include <gtest/gtest.h>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class TamperSwitchTest : public testing::MeterFixture {
 protected:
  // The meter is started before each test body; EXPECT does not abort, so the body still runs if
  // Start returns nonzero.
  TamperSwitchTest() { EXPECT_EQ(meter().Start(), 0); }
};

TEST_F(TamperSwitchTest, SwitchStoresTheTamperStateWhateverTheSupport) {
  // Clearing the support box shows that the stored tamper state does not depend on tamper support.
  ui().TamperBox.SetChecked(false);
  for (bool tampered : {true, false}) {
    SCOPED_TRACE(tampered);
    const char* stored = tampered ? "01" : "00";
    // Each click toggles the box, on in the first pass and off in the second, so the expected
    // values follow the loop variable.
    ui().TamperCheckBox.Click();
    EXPECT_EQ(ui().TamperImage.Visible(), tampered);
    EXPECT_EQ(MainValue("OPERATIONAL", "TamperState"), stored);
    EXPECT_EQ(RegisterFileValue(kTamperStatus), stored);
    EXPECT_EQ(state().Register(kTamperStatus), stored);
  }
}

TEST_F(TamperSwitchTest, TamperedMeterStartsTamperedAfterARestart) {
  ui().TamperCheckBox.SetChecked(true);
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(ui().TamperCheckBox.Checked());
  EXPECT_TRUE(ui().TamperImage.Visible());
  EXPECT_EQ(state().Register(kTamperStatus), "01");
}

}  // namespace
}  // namespace ardvane
