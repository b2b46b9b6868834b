#include "core/event_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/at_scope_end.h"
#include "core/conversion_error.h"
#include "store/settings_store.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace ardvane {
namespace {

// An event loop on the fake host whose timer ticks are handlers of their own, as a meter
// routes them; the handler bounds are counted.
class EventLoopTest : public ::testing::Test, public HostEvents {
 protected:
  EventLoopTest() {
    host_.Attach(this);
    loop_.SetHandlerBounds([this] { ++begun_; }, [this] { ++ended_; });
  }
  ~EventLoopTest() override { host_.Attach(nullptr); }

  void OnTimer(TimerId id) override {
    if (id == TimerId::kDelayLoop) loop_.Dispatch([this] { loop_.DelayLoopTimerTimer(); });
  }
  void OnSerialBytes(std::string_view) override {}
  void OnLineChange(const LineChange&) override {}

  // A handler that notes its start, waits ms with events running, then notes its end.
  void Waiter(const std::string& name, int ms) {
    loop_.Dispatch([this, name, ms] {
      log_.push_back(name + " starts at " + std::to_string(host_.clock.Now()));
      loop_.DelayWithEvents(ms);
      log_.push_back(name + " ends at " + std::to_string(host_.clock.Now()));
    });
  }

  testing::FakeHost host_;
  EventLoop loop_{host_};
  std::vector<std::string> log_;
  int begun_ = 0;
  int ended_ = 0;
};

TEST_F(EventLoopTest, HandlerThatWaitsIsSetAsideAndTakenUpWhenItsTimeIsUp) {
  bool idle = false;
  Waiter("A", 2000);
  // The dispatch came back at once: the host's events go on meanwhile.
  EXPECT_TRUE(loop_.Busy());
  loop_.WhenIdle([&idle] { idle = true; });
  loop_.Dispatch([this] { log_.push_back("key at " + std::to_string(host_.clock.Now())); });
  host_.Advance(1999);
  EXPECT_FALSE(idle);
  host_.Advance(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"A starts at 0", "key at 0", "A ends at 2000"}));
  EXPECT_TRUE(idle);
  EXPECT_FALSE(loop_.Busy());
  // Every part of a handler runs between the bounds: A before and after its wait, the key,
  // the tick that ended the wait.
  EXPECT_EQ(begun_, ended_);
}

TEST_F(EventLoopTest, WaitStartedDuringAnotherSharesTheTimerAndEndsTheOuterOne) {
  Waiter("A", 1000);
  host_.Advance(500);
  // B's interval restarts the one timer.
  Waiter("B", 1500);
  host_.Advance(1499);
  EXPECT_EQ(log_.size(), 2u);
  host_.Advance(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"A starts at 0", "B starts at 500", "B ends at 2000",
                                            "A ends at 2000"}));
  EXPECT_FALSE(loop_.Busy());
}

TEST_F(EventLoopTest, AnyExceptionEndsItsHandlerOnlyAndTheBoundsStillClose) {
  const std::vector<std::function<void()>> throwers = {
      [] { throw ConversionError("'x' is not a valid integer value"); },
      [] { throw std::out_of_range("vector::_M_range_check"); },
      [] { throw 42; },
  };
  for (const auto& thrower : throwers) loop_.Dispatch(thrower);
  EXPECT_EQ(host_.errors, (std::vector<std::string>{"'x' is not a valid integer value",
                                                    "vector::_M_range_check", "Unexpected error"}));
  EXPECT_EQ(begun_, 3);
  EXPECT_EQ(ended_, 3);
  // A handler that throws after its wait is reported when it is taken up.
  loop_.Dispatch([this] {
    loop_.DelayWithEvents(100);
    throw std::runtime_error("after the wait");
  });
  host_.Advance(100);
  EXPECT_EQ(host_.errors.back(), "after the wait");
  EXPECT_EQ(begun_, ended_);
}

TEST_F(EventLoopTest, HandlerThatThrowsLeavesLaterWritesSaved) {
  testing::TempDir dir;
  const std::string path = dir.File("settings.INI");
  SettingsStore settings([this](const std::string& text) { host_.messages.push_back(text); });
  loop_.SetHandlerBounds([&settings] { settings.HoldSaves(); },
                         [&settings] { settings.ReleaseSaves(); });
  loop_.Dispatch([&] {
    settings.WriteSetting(path, "A", "x", "1");
    throw std::logic_error("broken");
  });
  loop_.Dispatch([&] { settings.WriteSetting(path, "A", "y", "2"); });
  EXPECT_EQ(host_.errors, std::vector<std::string>{"broken"});
  EXPECT_EQ(testing::ReadFileText(path), "[A]\nx=1\ny=2\n");
}

TEST_F(EventLoopTest, DroppedWaitUnwindsTheHandlerWithoutRunningTheRest) {
  bool unwound = false;
  bool went_on = false;
  loop_.Dispatch([&] {
    AtScopeEnd end([&unwound] { unwound = true; });
    loop_.DelayWithEvents(1000);
    went_on = true;
  });
  loop_.DropWaiting();
  EXPECT_TRUE(unwound);
  EXPECT_FALSE(went_on);
  EXPECT_FALSE(loop_.Busy());
  host_.Advance(2000);
  EXPECT_FALSE(went_on);
}

}  // namespace
}  // namespace ardvane
