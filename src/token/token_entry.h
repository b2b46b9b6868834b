#ifndef ARDVANE_TOKEN_TOKEN_ENTRY_H_
#define ARDVANE_TOKEN_TOKEN_ENTRY_H_

#include <string>

#include "sim/token_result.h"
#include "trace/link_event.h"

namespace ardvane {

class Controls;
class Host;
class LinkMonitor;
struct MeterState;
class Timer;
class TokenLockout;
class TokenPipeline;

// Token entry: the on-screen keypad with its digit buffer, "Enter Token", and the token driver
// that every token passes (the lockout before and after it, the pipeline, the ACK or NAK).
class TokenEntry {
 public:
  // The keypad buffer's size: five groups of four digits with a space between groups.
  static constexpr int kKeypadSize = 24;
  static constexpr char kBackSpace = '\b';

  TokenEntry(Host& host, Controls& ui, MeterState& state, TokenLockout& lockout,
             TokenPipeline& pipeline, LinkMonitor& monitor, Timer& credit_update_timer,
             Timer& inactivity_timer);

  // A keypad key: a digit '0'-'9' or kBackSpace. The 20th digit submits the token.
  void KeypadKey(char key);

  // "Enter Token" (also a carriage return in the token entry box): submits the box's text
  // and discards any digits typed on the keypad.
  void SendTokenClick();
  // "Enter Token" for a token that came from source (the link fills the box and enters it).
  void EnterBoxToken(TokenSource source);

  // The token driver: accepted, refused (by the lockout or the pipeline), or history
  // unreadable. The link's observers hear of every token.
  TokenResult SubmitToken(const std::string& text, TokenSource source);

  // The keypad's digits so far, with their separators, as the display shows them.
  const std::string& KeypadBuffer() const { return keypad_buffer_; }
  int KeypadCount() const { return keypad_count_; }

 private:
  // The lockout before and after the token, the pipeline and the acknowledgement.
  TokenResult DriveToken(const std::string& text, TokenDecoding& decoding);
  // Tells the link's observers of a processed token and its outcome.
  void ReportToken(const std::string& text, TokenSource source, const TokenDecoding& decoding,
                   TokenResult result);
  // Stores a character at a buffer position, extending the buffer up to that position.
  void StoreKeypadChar(int position, char c);
  // Returns the keypad to empty: the positions in use become spaces.
  void ClearKeypad();

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  TokenLockout& lockout_;
  TokenPipeline& pipeline_;
  LinkMonitor& monitor_;
  Timer& credit_update_timer_;
  Timer& inactivity_timer_;
  std::string keypad_buffer_;
  int keypad_count_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_TOKEN_ENTRY_H_
