#include "token/tid_history.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "store/ini_document.h"
#include "store/meter_state.h"
#include "store/settings_store.h"

namespace ardvane {

namespace {

constexpr char kSection[] = "TID";
constexpr int kDigits = 6;

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

bool EndsInHexDigits(const std::string& line) {
  return line.size() >= kDigits && std::all_of(line.end() - kDigits, line.end(),
                                               [](unsigned char c) { return std::isxdigit(c); });
}

// The identifier texts of a history file: its section line, then exactly the 50 entries, each
// ending in six hexadecimal digits, then nothing but blank lines. Anything else is nullopt.
std::optional<std::vector<std::string>> EntryTexts(const IniDocument& document) {
  std::vector<std::string> lines = document.Lines();
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  if (lines.size() != TidHistory::kEntries + 1) return std::nullopt;
  std::string header = ToUpper(lines[0]);
  header.erase(
      std::remove_if(header.begin(), header.end(), [](unsigned char c) { return std::isspace(c); }),
      header.end());
  if (header != "[TID]") return std::nullopt;
  std::vector<std::string> texts;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!EndsInHexDigits(lines[i])) return std::nullopt;
    texts.push_back(lines[i].substr(lines[i].size() - kDigits));
  }
  return texts;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return ToUpper(a) < ToUpper(b);
}

// The writes of a push of tid: each key k takes the value key k - 1 had, key "0" takes tid;
// *dropped gets the value of key "49", which the push drops.
std::vector<SettingEntry> Push(const IniDocument& document, std::uint32_t tid,
                               std::string* dropped) {
  std::vector<std::string> values(TidHistory::kEntries);
  for (int k = 0; k < TidHistory::kEntries; ++k) {
    values[k] = document.Get(kSection, std::to_string(k)).value_or("NULL");
  }
  if (dropped) *dropped = values.back();
  std::vector<SettingEntry> entries;
  for (int k = TidHistory::kEntries - 1; k >= 1; --k) {
    entries.push_back({kSection, std::to_string(k), values[k - 1]});
  }
  entries.push_back({kSection, "0", ToHex(tid, kDigits)});
  return entries;
}

// The writes that undo a push: each key k takes the value key k + 1 has, key "49" takes the
// value the push dropped.
std::vector<SettingEntry> Pop(const IniDocument& document, const std::string& dropped) {
  std::vector<SettingEntry> entries;
  for (int k = 0; k < TidHistory::kEntries - 1; ++k) {
    entries.push_back({kSection, std::to_string(k),
                       document.Get(kSection, std::to_string(k + 1)).value_or("NULL")});
  }
  entries.push_back({kSection, std::to_string(TidHistory::kEntries - 1), dropped});
  return entries;
}

}  // namespace

TidHistory::TidHistory(Host& host, Controls& ui, MeterState& state, SettingsStore& settings)
    : host_(host), ui_(ui), state_(state), settings_(settings) {}

TidJudgement TidHistory::CheckTokenId(std::uint32_t tid, bool store) {
  std::vector<std::string> texts;
  std::optional<IniDocument> document = LoadHistory(&texts);
  if (!document) return TidJudgement::kUnreadable;
  for (const std::string& text : texts) {
    if (static_cast<std::uint32_t>(HexOrThrow(text)) == tid) return TidJudgement::kUsed;
  }
  if (state_.KENSupported &&
      static_cast<std::uint32_t>(HexOrThrow(state_.UUT_Values.KEN)) < (tid >> 16)) {
    return TidJudgement::kExpired;
  }
  const std::string& smallest = *std::min_element(texts.begin(), texts.end(), LessIgnoringCase);
  if (tid < static_cast<std::uint32_t>(HexOrThrow(smallest))) return TidJudgement::kOld;
  // An identifier that cannot be stored makes the token refused, or it could be entered
  // again and again.
  if (store && !StoreHistory(Push(*document, tid, nullptr))) return TidJudgement::kUnreadable;
  return TidJudgement::kNew;
}

std::optional<std::string> TidHistory::StoreTokenId(std::uint32_t tid) {
  std::optional<IniDocument> document = LoadHistory();
  if (!document) return std::nullopt;
  std::string dropped;
  if (!StoreHistory(Push(*document, tid, &dropped))) return std::nullopt;
  return dropped;
}

void TidHistory::WithdrawTokenId(const std::string& dropped) {
  std::optional<IniDocument> document = LoadHistory();
  if (document && !settings_.WriteHeld(state_.TidFilePath, Pop(*document, dropped))) {
    host_.ShowMessage("Could not write INI value!");
  }
}

std::optional<std::vector<std::string>> TidHistory::Entries() {
  std::optional<IniDocument> document = settings_.Document(state_.TidFilePath);
  if (!document) return std::nullopt;
  return EntryTexts(*document);
}

std::optional<IniDocument> TidHistory::LoadHistory(std::vector<std::string>* texts) {
  std::optional<IniDocument> document = settings_.Document(state_.TidFilePath);
  std::optional<std::vector<std::string>> entries;
  if (document) entries = EntryTexts(*document);
  if (entries) {
    if (texts) *texts = std::move(*entries);
    return document;
  }
  host_.ShowMessage("Cannot open TID file!");
  return std::nullopt;
}

bool TidHistory::StoreHistory(const std::vector<SettingEntry>& push) {
  // The push is held with the token's other writes, which are committed with it as one; it
  // must be sure to be kept before the token goes on.
  const std::string& path = state_.TidFilePath;
  if (!settings_.WriteHeld(path, push)) {
    settings_.Discard(path);
    host_.ShowMessage("Could not write INI value!");
    return false;
  }
  if (settings_.Secure(path)) return true;
  settings_.Discard(path);
  return false;
}

int TidHistory::FillTidHistory(const std::string& path, const std::string& value) {
  std::vector<SettingEntry> entries;
  for (int k = 0; k < kEntries; ++k) entries.push_back({kSection, std::to_string(k), value});
  return settings_.WriteAll(path, entries) ? 1 : 0;
}

void TidHistory::Button1Click() {
  std::string text = ui_.TIDBox.Text();
  if (text.size() < kDigits) text.insert(0, kDigits - text.size(), '0');
  if (ui_.TIDBox.Text().empty() || !ParseHex("0x" + text)) {
    host_.ShowMessage("Only valid Hex digits please!");
    return;
  }
  ResetTidHistory(text);
}

void TidHistory::ResetTidHistory(const std::string& value) {
  const std::string& path = state_.TidFilePath;
  settings_.Remove(path);
  if (!FillTidHistory(path, value)) host_.ShowMessage("Could not write INI value!");
}

void TidHistory::DisplayTIDStackClick() {
  MemoControl& comms = ui_.CommsBox;
  comms.Clear();
  std::vector<SettingKey> keys;
  for (int k = 0; k < kEntries; ++k) keys.push_back({kSection, std::to_string(k)});
  std::vector<std::string> values = settings_.ReadSettings(state_.TidFilePath, keys);
  for (int k = 0; k < kEntries; ++k) comms.AddLine(std::to_string(k) + ":\t" + values[k]);
}

}  // namespace ardvane
