#ifndef ARDVANE_APP_TID_BATCH_TEST_H_
#define ARDVANE_APP_TID_BATCH_TEST_H_

#include <istream>
#include <string>

namespace ardvane {

class Controls;
class CtsPreset;
class Host;
struct MeterState;
class Timer;
class TokenEntry;

// The batch token identifier test: the meter is put into conformance-test configuration 0
// with a fixed test key and fed 60 tokens, one per line, from the token file of its meter type
// and algorithm in the working directory. It stops at the first token the meter rejects.
class TidBatchTest {
 public:
  static constexpr int kTokenCount = 60;

  TidBatchTest(Host& host, Controls& ui, MeterState& state, TokenEntry& entry, CtsPreset& presets,
               Timer& credit_update_timer);

  // The batch test button: runs the whole test. A click while a test runs (a token of the
  // file may wait with events running) is ignored.
  void TIDTestButtonClick();

 private:
  // The token file of the meter's type and algorithm, by name ("electidfile11.txt"); empty
  // for a meter type without one.
  std::string TokenFileName() const;
  // Feeds the file's tokens, one a line, to the token driver; true after all of them were
  // accepted.
  bool FeedTokens(std::istream& file);

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  TokenEntry& entry_;
  CtsPreset& presets_;
  Timer& credit_update_timer_;
  bool running_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_TID_BATCH_TEST_H_
