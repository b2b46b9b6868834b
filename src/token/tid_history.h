#ifndef ARDVANE_TOKEN_TID_HISTORY_H_
#define ARDVANE_TOKEN_TID_HISTORY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/settings_store.h"

namespace ardvane {

// What the identifier history makes of a token identifier.
enum class TidJudgement {
  kUnreadable,  // the history could not be read (or, when storing, written)
  kNew,
  kOld,      // older than every identifier remembered
  kExpired,  // beyond the key expiry number
  kUsed,     // remembered
};

class Controls;
class Host;
struct MeterState;

// The token identifier history: the 50 newest identifiers of accepted credit and management
// tokens, newest first, in the history file (section TID, keys "0" to "49").
class TidHistory {
 public:
  static constexpr int kEntries = 50;
  static constexpr char kInitialEntry[] = "5A45A1";

  TidHistory(Host& host, Controls& ui, MeterState& state, SettingsStore& settings);

  // Judges an identifier: used, expired, old, new, or the history unreadable (after
  // "Cannot open TID file!"). With store, a new identifier is pushed onto the history; when
  // the history cannot be written ("Could not write INI value!") the judgement is unreadable.
  TidJudgement CheckTokenId(std::uint32_t tid, bool store);

  // Pushes an identifier that was judged new onto the history before its token is applied.
  // Returns the oldest entry, which the push dropped, or nullopt (after the message) when the
  // history cannot be read or written.
  std::optional<std::string> StoreTokenId(std::uint32_t tid);
  // Takes back the newest push, for a token refused after its identifier was stored.
  void WithdrawTokenId(const std::string& dropped);

  // Writes value into all 50 entries of the history file at path. Returns 1, or 0 when a
  // write fails.
  int FillTidHistory(const std::string& path, const std::string& value);

  // Deletes the history file and fills a new one with value in every entry; a failed write
  // shows "Could not write INI value!".
  void ResetTidHistory(const std::string& value);

  // The identifiers of the history, newest first, or nullopt when it does not read. Shows
  // nothing: the caller says what it likes.
  std::optional<std::vector<std::string>> Entries();

  // "Init TID Stack" and "Display TID Stack".
  void Button1Click();
  void DisplayTIDStackClick();

 private:
  // The history file, or nullopt after "Cannot open TID file!"; texts, when given, takes its
  // 50 identifier texts.
  std::optional<IniDocument> LoadHistory(std::vector<std::string>* texts = nullptr);
  // Writes a push of the history, held with the handler's other writes; false after "Could
  // not write INI value!", the push taken back.
  bool StoreHistory(const std::vector<SettingEntry>& push);

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  SettingsStore& settings_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_TID_HISTORY_H_
