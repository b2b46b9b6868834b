#include "app/script_line_feed.h"

#include <gtest/gtest.h>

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
      : feed_([this](const std::string& line) { return runner_.RunLine(line); },
              [this](const std::string& error) {
                ends_.push_back(error);
                outputs_.push_back(out_.str());
                out_.str("");
                return error.empty() || !stop_at_error_;
              }) {}

  // A wait runs the bytes that arrive meanwhile through the feed.
  void Wait(int /*ms*/) {
    if (!during_wait_.empty()) feed_.Receive(std::exchange(during_wait_, ""));
  }

  Controls controls_{RegisterListTexts()};
  std::ostringstream out_;
  std::vector<std::string> ends_;
  std::vector<std::string> outputs_;
  std::string during_wait_;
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

TEST_F(ScriptLineFeedTest, ALineThatArrivesDuringAWaitRunsAfterIt) {
  during_wait_ = "print TokenEntryBox\n";
  feed_.Receive("set TokenEntryBox 5\nwait 10\nset TokenEntryBox 6\n");
  // The print came in while the wait ran, after the line that sets 6 was already waiting.
  EXPECT_EQ(ends_.size(), 4u);
  EXPECT_EQ(outputs_[3], "TokenEntryBox=6\n");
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
