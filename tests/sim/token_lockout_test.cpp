/*
 * Drives the token pipeline through refusals and acceptances to check the lockout. Two rejections
 * in a row start a timed lockout, and each token refused while locked lengthens it by the
 * increment. The serial reply changes from ACK to NAK, and an accepted token clears the count.
 * Submit, the fake host's clock and the register file are where results are observed. Sent drains
 * the fake port, so each check sees only the bytes sent since the previous one.
 */
#include "sim/token_lockout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text_numbers.h"
#include "crypto/token_block.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::MakeCreditToken;
using testing::MakeToken;

// These are the single-byte replies the meter puts on the port for each token.
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;

// A meter with token lockout on (increment 5 s) and the serial port switch on.
class TokenLockoutTest : public testing::TokenFixture {
 protected:
  void SetUp() override {
    TokenFixture::SetUp();
    ui().LockoutEnabledBox.SetChecked(true);
    ui().CommPortEnabled.SetChecked(true);
    state().LockoutTimeIncrement = 5;
  }

  // A token the pipeline refuses ("Func Error").
  TokenResult Reject() { return Submit(MakeToken(crypto::kReservedClass, 0, 0, 0)); }
  // Pre-incrementing tid_ gives every call a fresh transaction id, so no two calls repeat one.
  TokenResult Accept() { return Submit(MakeCreditToken(0, ++tid_, 1)); }
  std::string Remaining() { return RegisterFileValue(kTokenLockoutTimeRemaining); }
  // The bytes sent since the last call.
  std::string Sent() {
    std::string sent = host_.port.sent;
    host_.port.sent.clear();
    return sent;
  }

  std::uint32_t tid_ = 0x5A45B0;
};

TEST_F(TokenLockoutTest, SecondRejectionLocksAndEachRefusedTokenExtends) {
  EXPECT_EQ(Reject(), TokenResult::kRefused);
  EXPECT_EQ(Sent(), std::string(1, kAck));
  // A single rejection is counted but does not lock, so the remaining time stays zero.
  EXPECT_EQ(Remaining(), "0000");

  EXPECT_EQ(Reject(), TokenResult::kRefused);
  EXPECT_EQ(Sent(), std::string(1, kAck));
  // The second rejection locks for one increment, 5 s, stored as four hex digits.
  EXPECT_EQ(Remaining(), "0005");
  EXPECT_EQ(state().Register(kTokenLockoutTimeRemaining), "0005");
  EXPECT_EQ(ui().LockoutTime.Text(), "5");
  EXPECT_EQ(ui().LockoutTimeBox.Text(), "5");

  // Not decoded: a valid credit token is refused and its credit not added.
  EXPECT_EQ(Accept(), TokenResult::kRefused);
  EXPECT_EQ(Sent(), std::string(1, kNak));
  EXPECT_EQ(TokenStatus(), "0F");
  EXPECT_EQ(state().Credit, 0);
  // A token refused while locked adds another increment: 5 + 5 = 10, shown as 000A in the register
  // and 10 on screen.
  EXPECT_EQ(Remaining(), "000A");
  EXPECT_EQ(ui().LockoutTime.Text(), "10");

  // Ten seconds of simulated time run the lockout timer down to zero.
  host_.Advance(10000);
  EXPECT_EQ(Remaining(), "0000");
  EXPECT_EQ(ui().LockoutTime.Text(), "0");

  // The count still stands: the next rejection locks again at once, with NAK.
  EXPECT_EQ(Reject(), TokenResult::kRefused);
  EXPECT_EQ(Sent(), std::string(1, kNak));
  EXPECT_EQ(Remaining(), "0005");

  // After this lockout runs out, an accepted token clears the rejection count and stops the timer.
  host_.Advance(5000);
  EXPECT_EQ(Accept(), TokenResult::kAccepted);
  EXPECT_EQ(Sent(), std::string(1, kAck));
  EXPECT_EQ(state().RejectedTokenCount, 0);
  EXPECT_FALSE(meter().LockoutTimer.Enabled());
}

TEST_F(TokenLockoutTest, LockoutGrowsOnlyBelow80Seconds) {
  struct Case {
    const char* before;
    const char* after;
  };
  // 0x4F is 79 s, which is below 80, so it grows by 5 to 0x54 (84). 0x50 (80) and 0x64 (100) are
  // left as they are, yet the token is still refused with NAK.
  for (const Case& c : {Case{"004F", "0054"}, Case{"0050", "0050"}, Case{"0064", "0064"}}) {
    SCOPED_TRACE(c.before);
    // Store writes both the file and the working copy, so the lockout is already running when the
    // token arrives.
    meter().Registers().Store(kTokenLockoutTimeRemaining, c.before);
    EXPECT_EQ(Accept(), TokenResult::kRefused);
    EXPECT_EQ(Remaining(), c.after);
    EXPECT_EQ(state().Register(kTokenLockoutTimeRemaining), c.after);
    EXPECT_EQ(Sent(), std::string(1, kNak));
  }
}

TEST_F(TokenLockoutTest, AcceptedTokenBetweenRejectionsPreventsTheLockout) {
  // The acceptance resets the count, so the second rejection is again only the first in a row.
  Reject();
  Accept();
  Reject();
  EXPECT_EQ(Sent(), std::string(3, kAck));
  EXPECT_EQ(Remaining(), "0000");
}

TEST_F(TokenLockoutTest, LabelShowsUntilTheTickAfterTheCountReachesZero) {
  Reject();
  Reject();
  // At four seconds into a 5 s lockout the label is still up. At five the count reads zero, but
  // the label goes only on the following tick.
  host_.Advance(4000);
  EXPECT_TRUE(ui().LockoutLabel.Visible());
  host_.Advance(1000);
  EXPECT_EQ(Remaining(), "0000");
  EXPECT_TRUE(ui().LockoutLabel.Visible());
  host_.Advance(1000);
  EXPECT_FALSE(ui().LockoutLabel.Visible());
}

TEST_F(TokenLockoutTest, WithoutLockoutRejectionsNeverLock) {
  ui().LockoutEnabledBox.SetChecked(false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Reject(), TokenResult::kRefused);
  EXPECT_EQ(Sent(), std::string(3, kAck));
  EXPECT_FALSE(meter().LockoutTimer.Enabled());
  // HexOrThrow compares by value, so any zero-valued hex text in the register passes.
  EXPECT_EQ(HexOrThrow(Remaining()), 0);
}

TEST_F(TokenLockoutTest, NoByteIsSentWhileThePortSwitchIsOff) {
  ui().CommPortEnabled.SetChecked(false);
  Reject();
  Reject();
  Accept();
  // The last token is submitted with the transaction id file gone; with the switch off, no byte is
  // sent in that case either.
  std::filesystem::remove(state().TidFilePath);
  Accept();
  EXPECT_EQ(Sent(), "");
}

TEST_F(TokenLockoutTest, RemainingTimeThatIsNotHexStopsTheToken) {
  // StoreValue writes only the register file, which is where the pipeline reads the remaining
  // time. A character that is not hex makes it report one error and drop the token before any
  // credit or reply.
  meter().Registers().StoreValue(kTokenLockoutTimeRemaining, "00G0");
  ui().TokenEntryBox.SetText(MakeCreditToken(0, tid_, 1));
  ui().SendToken.Click();
  EXPECT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace ardvane
