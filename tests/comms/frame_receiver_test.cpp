/*
 * Tests FrameReceiver, which cuts a stream of timed byte chunks into frames such as read, write
 * and break packets and ID requests. Receive takes the bytes and their arrival time in
 * milliseconds and returns the frames those bytes complete; an unfinished frame is kept for the
 * next call. A frame that has not ended 11 s after its start sequence is dropped. Bytes outside
 * any frame are dropped as noise. Receive can also report each dropped run with its reason and the
 * number of frames returned before it in that call. Reset hands back the pending bytes and forgets
 * them.
 */
#include "comms/frame_receiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ardvane {
namespace {

// Bytes as they arrive: one read of the port at a moment.
struct Chunk {
  // Milliseconds since the start of the case, passed to Receive as the arrival time of these
  // bytes.
  std::int64_t at_ms;
  std::string bytes;
};

struct Expected {
  FrameKind kind;
  std::string bytes;
};

// A read request for register 2000 with the BCC its sender computes.
const std::string kRead = std::string("\x01R\x02") + "20001\x03`";

std::vector<Chunk> OneByteAtATime(const std::string& bytes, std::int64_t step_ms) {
  std::vector<Chunk> chunks;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Byte i arrives at i times step_ms. kRead has 10 bytes, so with a step of 1000 its last byte
    // comes at 9000 ms, inside the 11 s limit.
    chunks.push_back({static_cast<std::int64_t>(i) * step_ms, bytes.substr(i, 1)});
  }
  return chunks;
}

// The limit is measured from the completed start sequence. In the last case STX completes it at
// 9000, and the end at 15999 is 6999 ms later, so it is still accepted. A byte at 10999 after the
// start still counts, and one at 11000 does not. A sign-on begun with "/" swallows everything
// until "!\r\n", but only until its own time limit ends. A break is just SOH B, so the ETX and BCC
// after it are dropped.
TEST(FrameReceiverTest, CutsTheByteStreamIntoFrames) {
  const struct {
    const char* name;
    std::vector<Chunk> chunks;
    std::vector<Expected> frames;
  } cases[] = {
      {"lower-case kind letter",
       {{0, std::string("\x01r\x02") + "20001\x03\x55"}},
       {{FrameKind::kReadPacket, std::string("\x01r\x02") + "20001\x03\x55"}}},
      {"BCC that is ETX",
       {{0, std::string("\x01R\x02") + "20001\x03\x03" + "\x01" + "B"}},
       {{FrameKind::kReadPacket, std::string("\x01R\x02") + "20001\x03\x03"},
        {FrameKind::kBreakPacket,
         "\x01"
         "B"}}},
      {"break at once, its ETX and BCC dropped",
       {{0,
         "\x01"
         "B\x03\x41"},
        {5, kRead}},
       {{FrameKind::kBreakPacket,
         "\x01"
         "B"},
        {FrameKind::kReadPacket, kRead}}},
      {"two requests in one read",
       {{0, "/?!\r\n" + kRead}},
       {{FrameKind::kIDRequest, "/?!\r\n"}, {FrameKind::kReadPacket, kRead}}},
      {"a read in single bytes within 11 s",
       OneByteAtATime(kRead, 1000),
       {{FrameKind::kReadPacket, kRead}}},
      {"SOH SOH R STX starts at the second SOH",
       {{0, "\x01" + kRead}},
       {{FrameKind::kReadPacket, kRead}}},
      {"noise before a frame",
       {{0, "xyz\x03"}, {1, "\x01"}, {2, kRead.substr(1)}},
       {{FrameKind::kReadPacket, kRead}}},
      {"a write whose value holds / and SOH B",
       {{0, std::string("\x01W\x02") + "2016(a/\x01" + "B)\x03Z"}},
       {{FrameKind::kWritePacket, std::string("\x01W\x02") + "2016(a/\x01" + "B)\x03Z"}}},
      {"a sign-on takes in a read until its end",
       {{0, "/"}, {1, kRead}, {2, "!\r\n"}},
       {{FrameKind::kIDRequest, "/" + kRead + "!\r\n"}}},
      {"a sign-on without end is dropped 11 s after its start, then sign-on works again",
       {{0, "/"}, {1, kRead}, {11000, "/!\r\n"}},
       {{FrameKind::kIDRequest, "/!\r\n"}}},
      {"the last byte just inside the time-out",
       {{0, kRead.substr(0, 4)}, {10999, kRead.substr(4)}},
       {{FrameKind::kReadPacket, kRead}}},
      {"the last byte at the time-out", {{0, kRead.substr(0, 4)}, {11000, kRead.substr(4)}}, {}},
      {"the time-out runs from the start sequence",
       {{0, "\x01"},
        {5000, "R"},
        {9000,
         "\x02"
         "2000"},
        {15999, "1\x03`"}},
       {{FrameKind::kReadPacket, kRead}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReceiver receiver;
    std::vector<Frame> frames;
    for (const Chunk& chunk : c.chunks) {
      // Frames are collected across all chunks, since a frame may be completed only by a later
      // read.
      for (Frame& frame : receiver.Receive(chunk.bytes, chunk.at_ms)) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].kind, c.frames[i].kind) << i;
      EXPECT_EQ(frames[i].bytes, c.frames[i].bytes) << i;
    }
  }
}

// The pending "/abc" is returned by Reset and forgotten, so the next read request is cut cleanly
// and not taken into the sign-on.
TEST(FrameReceiverTest, ResetForgetsAPartialFrame) {
  FrameReceiver receiver;
  EXPECT_TRUE(receiver.Receive("/abc", 0).empty());
  EXPECT_EQ(receiver.Reset(), "/abc");
  const std::vector<Frame> frames = receiver.Receive(kRead, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, kRead);
}

TEST(FrameReceiverTest, TellsWhichBytesItDropsAndWhy) {
  FrameReceiver receiver;
  std::vector<DroppedBytes> dropped;
  EXPECT_TRUE(receiver.Receive("\x01R\x02", 0, &dropped).empty());
  EXPECT_TRUE(dropped.empty());
  // Arriving at 11000 ms, exactly at the limit, these bytes first drop the pending partial read as
  // a time-out. Then "xy" before the new frame goes as noise with no frame yet returned, and the
  // ETX after it as noise after one frame.
  const std::vector<Frame> frames = receiver.Receive("xy" + kRead + "\x03", 11000, &dropped);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, kRead);
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_EQ(dropped[0].bytes, "\x01R\x02");
  EXPECT_EQ(dropped[0].reason, DropReason::kTimeout);
  EXPECT_EQ(dropped[0].after_frames, 0u);
  EXPECT_EQ(dropped[1].bytes, "xy");
  EXPECT_EQ(dropped[1].reason, DropReason::kNoise);
  EXPECT_EQ(dropped[1].after_frames, 0u);
  EXPECT_EQ(dropped[2].bytes, "\x03");
  EXPECT_EQ(dropped[2].reason, DropReason::kNoise);
  EXPECT_EQ(dropped[2].after_frames, 1u);
}

}  // namespace
}  // namespace ardvane
