/*
 * Checks how the credit display renders the stored credit in tenths and keeps the latch pictures
 * in step. ShowCredit formats the text and sets the pictures, a cut-off load leaves the pictures
 * alone, and the periodic refresh after Start redraws the text and drops the load when the credit
 * is exactly zero.
 */
#include "sim/credit_display.h"

#include <gtest/gtest.h>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class CreditDisplayTest : public testing::MeterFixture {};

TEST_F(CreditDisplayTest, ShowsTenthsWithOneDecimalPlace) {
  const struct {
    int credit;
    int currency;
    const char* shown;
    bool latch_open;
  } cases[] = {
      {1234, 0, "123.4", false}, {1234, 1, "123.4", false}, {5, 0, "0.5", false},
      {5, 1, ".5", false},       {0, 0, "0.0", true},       {0, 1, "0.0", true},
      {10, 0, "1.0", false},     {9, 0, "0.9", false},
  };
  // With CurrencyMeter 1 a value under one unit loses its leading zero (5 gives ".5"), though zero
  // still reads "0.0". The latch opens only at zero credit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    state().Credit = c.credit;
    state().CurrencyMeter = c.currency;
    meter().Display().ShowCredit();
    EXPECT_EQ(ui().CreditDisplay.Text(), c.shown);
    EXPECT_EQ(ui().LatchOffImage.Visible(), c.latch_open);
    EXPECT_EQ(ui().LatchOnImage.Visible(), !c.latch_open);
  }
}

TEST_F(CreditDisplayTest, CutOffLoadKeepsTheLatchPictures) {
  state().LoadDisconnected = true;
  ui().LatchOffImage.SetVisible(true);
  meter().Display().ShowCredit("250", 0);
  EXPECT_EQ(ui().CreditDisplay.Text(), "25.0");
  EXPECT_TRUE(ui().LatchOffImage.Visible());
  EXPECT_FALSE(ui().LatchOnImage.Visible());
}

TEST_F(CreditDisplayTest, RefreshShowsTheCreditAndDisconnectsAtExactlyZero) {
  ASSERT_EQ(meter().Start(), 0);
  for (int credit : {-1, 0}) {
    SCOPED_TRACE(credit);
    state().Credit = 100;
    ui().ConnectLoad.SetChecked(false);
    ui().ConnectLoad.SetChecked(true);
    state().Credit = credit;
    ui().UnitLabel.SetText("");
    // Advancing 3000 ms lets the refresh run. A credit of -1 shows as "-.1" and keeps the load
    // connected, so only zero disconnects.
    host_.Advance(3000);
    EXPECT_EQ(ui().CreditDisplay.Text(), credit == 0 ? "0.0" : "-.1");
    EXPECT_EQ(ui().UnitLabel.Text(), "kWh");
    EXPECT_EQ(ui().ConnectLoad.Checked(), credit != 0);
    EXPECT_EQ(meter().LoadTimer.Enabled(), credit != 0);
  }
}

}  // namespace
}  // namespace ardvane
