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

// The history after a push of tid: each key k takes the value key k - 1 had, key "0" takes
// tid; the value of key "49" is dropped and returned.
std::string Push(IniDocument& document, std::uint32_t tid) {
  const std::string last = std::to_string(TidHistory::kEntries - 1);
  std::string dropped = document.Get(kSection, last).value_or("NULL");
  for (int k = TidHistory::kEntries - 1; k >= 1; --k) {
    std::string previous = document.Get(kSection, std::to_string(k - 1)).value_or("NULL");
    document.Set(kSection, std::to_string(k), previous);
  }
  document.Set(kSection, "0", ToHex(tid, kDigits));
  return dropped;
}

// The history before a push: each key k takes the value key k + 1 has, key "49" takes the
// value the push dropped.
void Pop(IniDocument& document, const std::string& dropped) {
  for (int k = 0; k < TidHistory::kEntries - 1; ++k) {
    std::string next = document.Get(kSection, std::to_string(k + 1)).value_or("NULL");
    document.Set(kSection, std::to_string(k), next);
  }
  document.Set(kSection, std::to_string(TidHistory::kEntries - 1), dropped);
}

}  // namespace

TidHistory::TidHistory(Host& host, Controls& ui, MeterState& state, SettingsStore& settings)
    : host_(host), ui_(ui), state_(state), settings_(settings) {}

int TidHistory::CheckTokenId(std::uint32_t tid, bool store) {
  std::vector<std::string> texts;
  std::optional<IniDocument> document = LoadHistory(&texts);
  if (!document) return kUnreadable;
  for (const std::string& text : texts) {
    if (static_cast<std::uint32_t>(HexOrThrow(text)) == tid) return kUsed;
  }
  const MeterState& state = state_;
  if (state.KENSupported &&
      static_cast<std::uint32_t>(HexOrThrow(state.UUT_Values.KEN)) < (tid >> 16)) {
    return kExpired;
  }
  const std::string& smallest = *std::min_element(texts.begin(), texts.end(), LessIgnoringCase);
  if (tid < static_cast<std::uint32_t>(HexOrThrow(smallest))) return kOld;
  // The whole push is one write of the file: it is never left half shifted. An identifier
  // that cannot be stored makes the token refused, or it could be entered again and again.
  if (store && !SaveHistory(*document, [tid](IniDocument& d) { Push(d, tid); })) {
    return kUnreadable;
  }
  return kNew;
}

std::optional<std::string> TidHistory::StoreTokenId(std::uint32_t tid) {
  std::optional<IniDocument> document = LoadHistory();
  if (!document) return std::nullopt;
  std::string dropped;
  if (!SaveHistory(*document, [tid, &dropped](IniDocument& d) { dropped = Push(d, tid); })) {
    return std::nullopt;
  }
  return dropped;
}

void TidHistory::WithdrawTokenId(const std::string& dropped) {
  std::optional<IniDocument> document = LoadHistory();
  if (document) SaveHistory(*document, [&dropped](IniDocument& d) { Pop(d, dropped); });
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

bool TidHistory::SaveHistory(IniDocument& document,
                             const std::function<void(IniDocument&)>& change) {
  change(document);
  if (settings_.SaveDocument(state_.TidFilePath, document)) return true;
  host_.ShowMessage("Could not write INI value!");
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
