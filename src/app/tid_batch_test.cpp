/*
 * Runs the batch token identifier test from one button. TIDTestButtonClick stops the credit
 * refresh, applies conformance preset 0, and swaps the user's meter key for the test key that
 * matches the EA selector. It then opens the file that TokenFileName picks, in the main settings
 * file's directory. FeedTokens submits the file line by line, and the credit refresh and the
 * user's key are restored only when every token is accepted.
 */
#include "app/tid_batch_test.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>

#include "app/cts_preset.h"
#include "core/at_scope_end.h"
#include "core/controls.h"
#include "core/host.h"
#include "core/timer.h"
#include "sim/token_result.h"
#include "store/meter_state.h"
#include "store/meter_types.h"
#include "token/token_entry.h"

namespace ardvane {

namespace {

constexpr int kMisty1 = 1;
constexpr char kStaTestKey[] = "9B7D3E51A2C46F08";
constexpr char kMisty1TestKey[] = "9B7D3E51A2C46F0817263544536271F0";

// By meter type selector position.
constexpr std::array<const char*, 8> kFileStems = {
    "electidfile",      "watertidfile",     "gastidfile",       "timetidfile",
    "ecurrencytidfile", "wcurrencytidfile", "gcurrencytidfile", "tcurrencytidfile"};

}  // namespace

TidBatchTest::TidBatchTest(Host& host, Controls& ui, MeterState& state, TokenEntry& entry,
                           CtsPreset& presets, Timer& credit_update_timer)
    : host_(host),
      ui_(ui),
      state_(state),
      entry_(entry),
      presets_(presets),
      credit_update_timer_(credit_update_timer) {}

void TidBatchTest::TIDTestButtonClick() {
  if (running_) return;
  running_ = true;
  // Clears running_ on every return below, including the early ones.
  AtScopeEnd done([this] { running_ = false; });
  const std::filesystem::path workdir =
      std::filesystem::path(state_.MainSettingsPath).parent_path();
  credit_update_timer_.SetEnabled(false);
  const std::string user_key = ui_.MeterKeyBox.Text();
  presets_.ApplyCtsPreset(0);
  // EA position 1 takes the 32-digit key; any other position takes the 16-digit one.
  const char* test_key = ui_.EATypeBox.Index() == kMisty1 ? kMisty1TestKey : kStaTestKey;
  ui_.MeterKeyBox.SetText(test_key);
  state_.UUT_Values.MeterKey = test_key;

  const std::string name = TokenFileName();
  std::ifstream file;
  if (!name.empty()) file.open(workdir / name);
  if (!file.is_open()) {
    host_.ShowMessage("Could not open TID file");
    return;
  }
  if (!FeedTokens(file)) return;
  credit_update_timer_.SetEnabled(true);
  ui_.MeterKeyBox.SetText(user_key);
  state_.UUT_Values.MeterKey = user_key;
  host_.ShowMessage("TID Test Completed");
}

std::string TidBatchTest::TokenFileName() const {
  const int type = MeterTypePosition(state_.UUT_Values.MeterType);
  if (type < 0) return "";
  // Meter type position 0 with EA position 1 gives "electidfile11.txt"; with EA position 0 it
  // gives "electidfile.txt".
  return std::string(kFileStems[type]) + (ui_.EATypeBox.Index() == kMisty1 ? "11" : "") + ".txt";
}

bool TidBatchTest::FeedTokens(std::istream& file) {
  std::string line;
  for (int i = 0; i < kTokenCount; ++i) {
    if (!std::getline(file, line)) {
      // Token numbers in messages count from 0, so a file of 59 lines reports token number 59.
      host_.ShowMessage("TID file ends before token number " + std::to_string(i));
      return false;
    }
    // The line end of a file written on another system would be stored with the token in
    // register 2012.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (entry_.SubmitToken(line, TokenSource::kBatchTest) == TokenResult::kRefused) {
      host_.ShowMessage("Token number " + std::to_string(i) + " error");
      return false;
    }
    // Each token is echoed to the comms box only after it has been accepted.
    ui_.CommsBox.AddLine(line);
  }
  return true;
}

}  // namespace ardvane
