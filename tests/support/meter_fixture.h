#ifndef ARDVANE_TESTS_SUPPORT_METER_FIXTURE_H_
#define ARDVANE_TESTS_SUPPORT_METER_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "meter/meter.h"
#include "store/register_catalog.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace ardvane::testing {

// A meter on the fake host in a fresh working directory.
class MeterFixture : public ::testing::Test {
 protected:
  MeterFixture() : meter_(std::make_unique<Meter>(host_, dir_.Path().string())) {}

  Meter& meter() { return *meter_; }
  Controls& ui() { return meter_->Ui(); }
  MeterState& state() { return meter_->State(); }

  // A new meter on the same directory, as after a restart; the old one is gone.
  void Restart() {
    meter_.reset();
    meter_ = std::make_unique<Meter>(host_, dir_.Path().string());
  }

  std::string MainValue(const std::string& section, const std::string& key) {
    return meter_->ReadMain(section, key);
  }
  std::string RegisterFileValue(const std::string& id, const std::string& key = "Value") {
    return meter_->Settings().ReadSetting(state().RegisterFilePath, id, key);
  }
  std::string RegisterFileValue(RegisterId id, const std::string& key = "Value") {
    return RegisterFileValue(RegisterInfoOf(id).id, key);
  }

  FakeHost host_;
  TempDir dir_;

 private:
  std::unique_ptr<Meter> meter_;
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_METER_FIXTURE_H_
