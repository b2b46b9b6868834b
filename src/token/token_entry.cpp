#include "token/token_entry.h"

#include <algorithm>

#include "core/meter.h"

namespace ardvane {

namespace {

// After these counts the keypad adds the space that separates two groups of digits.
bool IsSeparatorPosition(int count) {
  return count == 4 || count == 9 || count == 14 || count == 19;
}

}  // namespace

TokenEntry::TokenEntry(Meter& meter) : meter_(meter) {}

void TokenEntry::KeypadKey(char key) {
  Controls& ui = meter_.Ui();
  meter_.CreditUpdateTimer.SetEnabled(false);
  meter_.InactivityTimer.SetEnabled(false);
  meter_.InactivityTimer.SetEnabled(true);
  if (key >= '0' && key <= '9') {
    StoreKeypadChar(keypad_count_, key);
    ui.CreditDisplay.SetText(keypad_buffer_);
    ++keypad_count_;
    if (IsSeparatorPosition(keypad_count_)) StoreKeypadChar(keypad_count_++, ' ');
    if (keypad_count_ == kKeypadSize) {
      ui.CreditDisplay.SetText("");
      // The keypad is emptied before the token is processed, so that keys typed while it is
      // (a test token waits with events running) start the next token instead of overrunning
      // the buffer.
      const std::string token = keypad_buffer_.substr(0, kKeypadSize);
      ClearKeypad();
      SubmitToken(token, TokenSource::kKeypad);
      meter_.CreditUpdateTimer.SetEnabled(true);
    }
  } else if (key == kBackSpace) {
    if (keypad_count_ > 0 && IsSeparatorPosition(--keypad_count_)) --keypad_count_;
    StoreKeypadChar(keypad_count_, ' ');
    ui.CreditDisplay.SetText(keypad_buffer_);
  }
  ui.Pages.SetFocus(ui.TokenEntryBox.Name());
}

void TokenEntry::SendTokenClick() { EnterBoxToken(TokenSource::kTokenBox); }

void TokenEntry::EnterBoxToken(TokenSource source) {
  Controls& ui = meter_.Ui();
  SubmitToken(ui.TokenEntryBox.Text(), source);
  meter_.CreditUpdateTimer.SetEnabled(false);
  meter_.CreditUpdateTimer.SetEnabled(true);
  ClearKeypad();
  if (ui.TokenEntryTickBox.Checked()) ui.TokenEntryBox.SetText("");
  ui.Pages.SetFocus(ui.TokenEntryBox.Name());
}

int TokenEntry::SubmitToken(const std::string& text, TokenSource source) {
  TokenDecoding decoding;
  const int result = DriveToken(text, decoding);
  if (meter_.Monitor().Watched()) ReportToken(text, source, decoding, result);
  return result;
}

int TokenEntry::DriveToken(const std::string& text, TokenDecoding& decoding) {
  TokenLockout& lockout = meter_.Lockout();
  if (!lockout.LockoutBeforeToken()) return 0;
  const int result = meter_.Pipeline().ProcessToken(text, decoding);
  if (result < 0) {
    meter_.ShowMessage("TID INI file error!");
    lockout.SendAcknowledgement(TokenLockout::kNak);
    return result;
  }
  lockout.LockoutAfterToken(result);
  return result;
}

void TokenEntry::ReportToken(const std::string& text, TokenSource source,
                             const TokenDecoding& decoding, int result) {
  TokenEvent event;
  event.token = text;
  event.source = source;
  event.decoding = decoding;
  event.display = meter_.Ui().CreditDisplay.Text();
  event.token_status = meter_.State().Register("FFFE");
  event.accepted = result == 1;
  event.credit = meter_.State().Credit;
  meter_.Monitor().Report(std::move(event));
}

void TokenEntry::StoreKeypadChar(int position, char c) {
  const auto size = static_cast<std::size_t>(position) + 1;
  if (keypad_buffer_.size() < size) keypad_buffer_.resize(size, ' ');
  keypad_buffer_[position] = c;
}

void TokenEntry::ClearKeypad() {
  std::fill_n(keypad_buffer_.begin(), keypad_count_, ' ');
  keypad_count_ = 0;
}

}  // namespace ardvane
