/*
 * Runs a script on the meter settings page that checks each field's rule when the field is left
 * and applies a preset from the CTS defaults box.
 */
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "support/temp_dir.h"

namespace ardvane::testing {
namespace {

TEST(SettingsPageScriptTest, FieldRulesRunOnLeavingAndAPresetResetsTheMeter) {
  TempDir dir;
  const std::string script =
      "page MeterSettingsTab\n"
      "set TIBox 7\n"
      "leave TIBox\n"
      "print TIBox\n"
      "set KRNBox 0\n"
      "leave KRNBox\n"
      "select CTSDefaultsBox 1\n"
      "print MeterKeyBox\n"
      "page StartupTab\n"
      "print CreditDisplay\n";
  // TIBox 7 is shown as 07 after it is left, and KRN 0 is refused with a message. The preset sets
  // the meter key, and the credit display then reads 1000000.0.
  const RunResult run = RunArdvane(
      {"--headless", "--virtual-time", "--script", "-", "--workdir", dir.Path().string()}, script);
  EXPECT_EQ(run.status, 0) << run.err;
  // The bad KRN is reported by its field and again when the page is left.
  EXPECT_EQ(run.out,
            "TIBox=07\n"
            "message: KRN range is 1 to 9!\n"
            "MeterKeyBox=6E2F0A93C4B1D785\n"
            "message: KRN range is 1 to 9!\n"
            "CreditDisplay=1000000.0\n");
}

}  // namespace
}  // namespace ardvane::testing
