#include "app/script_line_feed.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/controls.h"
#include "store/register_catalog.h"

namespace ardvane {
namespace {

// Lines fed in pieces, their output and how each ended ("" or "line N: reason").
class ScriptLineFeedTest : public ::testing::Test {
 protected:
  ScriptLineFeedTest()
      : feed_(
            [this](const std::string& line) {
              waits_ = false;
              ScriptLineFeed::LineRun run{runner_.RunLine(line)};
              if (waits_) {
                run.after = [this](std::function<void()> resume) {
                  if (wait_ends_at_once_) {
                    resume();
                  } else {
                    resume_ = std::move(resume);
                  }
                };
              }
              return run;
            },
            [this](const std::string& error) {
              ends_.push_back(error);
              outputs_.push_back(out_.str());
              out_.str("");
              return error.empty() || !stop_at_error_;
            }) {}

  // A wait ends later, when the test calls resume_ (or at once).
  void Wait(int /*ms*/) { waits_ = true; }

  Controls controls_{RegisterListTexts()};
  std::ostringstream out_;
  std::vector<std::string> ends_;
  std::vector<std::string> outputs_;
  bool waits_ = false;
  bool wait_ends_at_once_ = false;
  std::function<void()> resume_;
  bool stop_at_error_ = false;
  ScriptRunner runner_{controls_, out_, [this](int ms) { Wait(ms); }};
  ScriptLineFeed feed_;
};

TEST_F(ScriptLineFeedTest, EachLineRunsOnceItIsCompleteAndAnInvalidOneEndsNothing) {
  feed_.Receive("set TokenEntryBox 12");
  EXPECT_TRUE(ends_.empty());
  feed_.Receive("34\r\nprint TokenEntryBox\nfrobnicate X\n# a comment\nprint Credit");
  EXPECT_EQ(ends_, (std::vector<std::string>{"", "", "line 3: unknown action 'frobnicate'", ""}));
  EXPECT_EQ(outputs_[1], "TokenEntryBox=1234\n");
  feed_.Receive("Display\n");
  EXPECT_EQ(outputs_.back(), "CreditDisplay=0\n");
  // The end of the input runs a last line without its line end.
  feed_.Receive("print TokenEntryBox");
  feed_.End();
  EXPECT_EQ(ends_.size(), 6u);
  EXPECT_EQ(outputs_.back(), "TokenEntryBox=1234\n");
}

TEST_F(ScriptLineFeedTest, LinesAfterAWaitRunOnceItEndsAndTheFeedNeverBlocks) {
  feed_.Receive("set TokenEntryBox 5\nwait 10\nset TokenEntryBox 6\n");
  // The feed came back during the wait, which has not ended; a line that arrives meanwhile
  // queues behind it.
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_FALSE(feed_.Idle());
  feed_.Receive("print TokenEntryBox\n");
  EXPECT_EQ(ends_.size(), 1u);
  std::exchange(resume_, nullptr)();
  EXPECT_EQ(ends_.size(), 4u);
  EXPECT_EQ(outputs_[3], "TokenEntryBox=6\n");
  EXPECT_TRUE(feed_.Idle());
  // A wait that ends at once (simulated time) goes straight on.
  wait_ends_at_once_ = true;
  feed_.Receive("wait 5\nprint TokenEntryBox\n");
  EXPECT_EQ(ends_.size(), 6u);
  EXPECT_TRUE(feed_.Idle());
}

TEST_F(ScriptLineFeedTest, AnOverlongLineIsInvalidAndAStoppedFeedDropsTheRest) {
  stop_at_error_ = true;
  feed_.Receive("print " + std::string(ScriptLineFeed::kMaxLineLength, 'A'));
  feed_.Receive("A\nset TokenEntryBox 7\n");
  EXPECT_EQ(ends_, std::vector<std::string>{"line 1: longer than 4096 characters"});
  feed_.Receive("set TokenEntryBox 8\n");
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_EQ(controls_.TokenEntryBox.Text(), "");
}

}  // namespace
}  // namespace ardvane
