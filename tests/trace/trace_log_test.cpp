/*
 * Tests how TraceLog batches records into a sink and how it handles a full sink. Records that
 * cannot be written are counted as lost. The listener is told once when writing stops and once
 * when it resumes with the count, and a "lost" record with that count is written before the next
 * real record.
 */
#include "trace/trace_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_trace_sink.h"

namespace ardvane {
namespace {

using testing::TextTraceSink;

std::string Record(int t) { return "{\"t\":" + std::to_string(t) + ",\"dir\":\"rx\"}"; }

TEST(TraceLogTest, ALossIsToldOnceAndRecordedWhenTheSinkTakesLinesAgain) {
  TextTraceSink sink;
  std::vector<std::string> told;
  TraceLog::Listener listener;
  listener.stopped = [&told](const std::string& reason) { told.push_back("stopped: " + reason); };
  listener.resumed = [&told](std::int64_t lost) {
    told.push_back("resumed: " + std::to_string(lost));
  };
  TraceLog log(sink, listener);

  log.Add(1, Record(1));
  log.Flush();
  // With the sink full, records 2 to 4 are lost. Repeated flushes do not tell the listener about
  // the stop again.
  sink.full = true;
  log.Add(2, Record(2));
  log.Add(3, Record(3));
  log.Flush();
  log.Add(4, Record(4));
  log.Flush();
  log.Flush();
  EXPECT_EQ(told, std::vector<std::string>{"stopped: No space left on device"});

  sink.full = false;
  log.Add(5, Record(5));
  log.Flush();
  EXPECT_EQ(sink.text,
            Record(1) + "\n" + R"({"t":4,"event":"lost","records":3})" + "\n" + Record(5) + "\n");
  EXPECT_EQ(told, (std::vector<std::string>{"stopped: No space left on device", "resumed: 3"}));

  // Nothing waits: nothing is written.
  const int appends = sink.appends;
  log.Flush();
  EXPECT_EQ(sink.appends, appends);
}

TEST(TraceLogTest, RecordsGoOutWhenTheyFillABatchAndWhenTheLogEnds) {
  TextTraceSink sink;
  {
    TraceLog log(sink);
    // A record of 70 KiB is written on Add, while the small one after it waits in the batch until
    // the log is destroyed at the end of the scope.
    const std::string large = "{\"t\":1,\"hex\":\"" + std::string(70 * 1024, 'A') + "\"}";
    log.Add(1, large);
    EXPECT_EQ(sink.text, large + "\n");
    log.Add(2, Record(2));
    EXPECT_EQ(sink.text, large + "\n");
  }
  EXPECT_EQ(sink.text.substr(sink.text.size() - Record(2).size() - 1), Record(2) + "\n");
}

}  // namespace
}  // namespace ardvane
