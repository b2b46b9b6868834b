/*
 * Collects keypad digits into a display buffer and sends each finished token, or the entry box's
 * text, through a single driver. A digit key writes at keypad_count_ and adds a space after every
 * fourth digit. When the buffer reaches kKeypadSize characters it is copied and cleared before
 * SubmitToken runs. SubmitToken calls DriveToken, which checks the lockout before and after the
 * pipeline; ReportToken then builds an event from the display, the TokenStatus register and the
 * credit, but only while the monitor is watching. The credit update timer stays off while keys
 * arrive and is switched on again after a submission.
 */
#include "token/token_entry.h"

#include <algorithm>

#include "core/controls.h"
#include "core/host.h"
#include "core/link_output.h"
#include "core/timer.h"
#include "sim/token_lockout.h"
#include "sim/token_result.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "token/token_pipeline.h"
#include "trace/link_monitor.h"

namespace ardvane {

namespace {

// After these counts the keypad adds the space that separates two groups of digits.
bool IsSeparatorPosition(int count) {
  // The counts include the separators already stored. Four digits give 4, eight digits plus one
  // space give 9, and so on up to 19. No space follows the twentieth digit, which brings the count
  // to 24.
  return count == 4 || count == 9 || count == 14 || count == 19;
}

}  // namespace

TokenEntry::TokenEntry(Host& host, Controls& ui, MeterState& state, TokenLockout& lockout,
                       TokenPipeline& pipeline, LinkMonitor& monitor, Timer& credit_update_timer,
                       Timer& inactivity_timer)
    : host_(host),
      ui_(ui),
      state_(state),
      lockout_(lockout),
      pipeline_(pipeline),
      monitor_(monitor),
      credit_update_timer_(credit_update_timer),
      inactivity_timer_(inactivity_timer) {}

void TokenEntry::KeypadKey(char key) {
  // Each key switches the inactivity timer off and on again. The credit update timer stays off
  // until a token is submitted; backspace does not switch it back on.
  credit_update_timer_.SetEnabled(false);
  inactivity_timer_.SetEnabled(false);
  inactivity_timer_.SetEnabled(true);
  if (key >= '0' && key <= '9') {
    StoreKeypadChar(keypad_count_, key);
    ui_.CreditDisplay.SetText(keypad_buffer_);
    ++keypad_count_;
    // The post-increment stores the space at the new count and then steps past it. For example,
    // the fourth digit makes the count 4, the space goes at index 4, and the count becomes 5.
    if (IsSeparatorPosition(keypad_count_)) StoreKeypadChar(keypad_count_++, ' ');
    // This is reached only by a digit, so the token is always "dddd dddd dddd dddd dddd", spaces
    // included.
    if (keypad_count_ == kKeypadSize) {
      ui_.CreditDisplay.SetText("");
      // The keypad is emptied before the token is processed, so that keys typed while it is
      // (a test token waits with events running) start the next token instead of overrunning
      // the buffer.
      const std::string token = keypad_buffer_.substr(0, kKeypadSize);
      ClearKeypad();
      SubmitToken(token, TokenSource::kKeypad);
      credit_update_timer_.SetEnabled(true);
    }
  } else if (key == kBackSpace) {
    // Backspace steps back one place, and one more if it lands on a separator. From count 5 (four
    // digits and a space) it goes to 4, a separator position, then to 3, and the fourth digit at
    // index 3 is blanked. At count 0 nothing moves and index 0 is set to a space.
    if (keypad_count_ > 0 && IsSeparatorPosition(--keypad_count_)) --keypad_count_;
    StoreKeypadChar(keypad_count_, ' ');
    ui_.CreditDisplay.SetText(keypad_buffer_);
  }
  // Focus returns to the entry box after every key, including keys that are neither digits nor
  // backspace.
  ui_.Pages.SetFocus(ui_.TokenEntryBox.Name());
}

void TokenEntry::SendTokenClick() { EnterBoxToken(TokenSource::kTokenBox); }

// The box's text is submitted whatever the keypad holds; the keypad digits are discarded
// afterwards. The box is emptied only when the tick box is checked.
void TokenEntry::EnterBoxToken(TokenSource source) {
  SubmitToken(ui_.TokenEntryBox.Text(), source);
  credit_update_timer_.SetEnabled(false);
  credit_update_timer_.SetEnabled(true);
  ClearKeypad();
  if (ui_.TokenEntryTickBox.Checked()) ui_.TokenEntryBox.SetText("");
  ui_.Pages.SetFocus(ui_.TokenEntryBox.Name());
}

// The pipeline fills decoding only as far as it gets, so a refused token is reported with whatever
// class, subclass and identifier were found.
TokenResult TokenEntry::SubmitToken(const std::string& text, TokenSource source) {
  TokenDecoding decoding;
  const TokenResult result = DriveToken(text, decoding);
  if (monitor_.Watched()) ReportToken(text, source, decoding, result);
  return result;
}

TokenResult TokenEntry::DriveToken(const std::string& text, TokenDecoding& decoding) {
  // A refusal here skips the pipeline and LockoutAfterToken; decoding stays empty for the report.
  if (!lockout_.LockoutBeforeToken()) return TokenResult::kRefused;
  const TokenResult result = pipeline_.ProcessToken(text, decoding);
  if (result == TokenResult::kHistoryUnreadable) {
    // Nothing of the token was applied: the display and TokenStatus say so too, whatever an
    // earlier step of the token set.
    ShowTokenResult(ui_, state_, TokenOutcome::kHistoryUnreadable);
    host_.ShowMessage("TID INI file error!");
    // This result sends the NAK directly and never reaches LockoutAfterToken.
    lockout_.SendAcknowledgement(kNak);
    return result;
  }
  lockout_.LockoutAfterToken(result);
  return result;
}

void TokenEntry::ReportToken(const std::string& text, TokenSource source,
                             const TokenDecoding& decoding, TokenResult result) {
  TokenEvent event;
  event.token = text;
  event.source = source;
  event.decoding = decoding;
  // The display text and TokenStatus are read after processing, so the event carries what this
  // token left behind.
  event.display = ui_.CreditDisplay.Text();
  event.token_status = state_.Register(kTokenStatus);
  event.accepted = result == TokenResult::kAccepted;
  event.credit = state_.Credit;
  monitor_.Report(std::move(event));
}

// The buffer grows with spaces as needed. For example, position 6 on an empty buffer makes it
// seven spaces long before index 6 is set.
void TokenEntry::StoreKeypadChar(int position, char c) {
  const auto size = static_cast<std::size_t>(position) + 1;
  if (keypad_buffer_.size() < size) keypad_buffer_.resize(size, ' ');
  keypad_buffer_[position] = c;
}

void TokenEntry::ClearKeypad() {
  // Only the positions below keypad_count_ are blanked, and the buffer keeps its length, so
  // afterwards the display shows spaces rather than an empty text.
  std::fill_n(keypad_buffer_.begin(), keypad_count_, ' ');
  keypad_count_ = 0;
}

}  // namespace ardvane
