#include "token/tid_history.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/ini_document.h"
#include "app/settings_store.h"
#include "core/meter.h"
#include "core/text_numbers.h"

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
// tid; the value of key "49" is dropped.
void Push(IniDocument& document, std::uint32_t tid) {
  for (int k = TidHistory::kEntries - 1; k >= 1; --k) {
    std::string previous = document.Get(kSection, std::to_string(k - 1)).value_or("NULL");
    document.Set(kSection, std::to_string(k), previous);
  }
  document.Set(kSection, "0", ToHex(tid, kDigits));
}

}  // namespace

TidHistory::TidHistory(Meter& meter) : meter_(meter) {}

int TidHistory::CheckTokenId(std::uint32_t tid, bool store) {
  const std::string path = SettingsStore::ForceIniExtension(meter_.State().TidFilePath);
  std::optional<IniDocument> document = IniDocument::Load(path);
  std::optional<std::vector<std::string>> texts;
  if (document) texts = EntryTexts(*document);
  if (!texts) {
    meter_.ShowMessage("Cannot open TID file!");
    return kUnreadable;
  }
  for (const std::string& text : *texts) {
    if (static_cast<std::uint32_t>(HexOrThrow(text)) == tid) return kUsed;
  }
  const MeterState& state = meter_.State();
  if (state.KENSupported &&
      static_cast<std::uint32_t>(HexOrThrow(state.UUT_Values.KEN)) < (tid >> 16)) {
    return kExpired;
  }
  const std::string& smallest = *std::min_element(texts->begin(), texts->end(), LessIgnoringCase);
  if (tid < static_cast<std::uint32_t>(HexOrThrow(smallest))) return kOld;
  if (store) {
    // The whole push is one write of the file: it is never left half shifted.
    Push(*document, tid);
    if (!document->Save(path)) meter_.ShowMessage("Could not write INI value!");
  }
  return kNew;
}

int TidHistory::FillTidHistory(const std::string& path, const std::string& value) {
  std::vector<SettingEntry> entries;
  for (int k = 0; k < kEntries; ++k) entries.push_back({kSection, std::to_string(k), value});
  return meter_.Settings().WriteAll(path, entries) ? 1 : 0;
}

void TidHistory::Button1Click() {
  std::string text = meter_.Ui().TIDBox.Text();
  if (text.size() < kDigits) text.insert(0, kDigits - text.size(), '0');
  if (meter_.Ui().TIDBox.Text().empty() || !ParseHex("0x" + text)) {
    meter_.ShowMessage("Only valid Hex digits please!");
    return;
  }
  ResetTidHistory(text);
}

void TidHistory::ResetTidHistory(const std::string& value) {
  const std::string& path = meter_.State().TidFilePath;
  std::error_code error;
  std::filesystem::remove(SettingsStore::ForceIniExtension(path), error);
  if (!FillTidHistory(path, value)) meter_.ShowMessage("Could not write INI value!");
}

void TidHistory::DisplayTIDStackClick() {
  MemoControl& comms = meter_.Ui().CommsBox;
  comms.Clear();
  std::vector<SettingKey> keys;
  for (int k = 0; k < kEntries; ++k) keys.push_back({kSection, std::to_string(k)});
  std::vector<std::string> values =
      meter_.Settings().ReadSettings(meter_.State().TidFilePath, keys);
  for (int k = 0; k < kEntries; ++k) comms.AddLine(std::to_string(k) + ":\t" + values[k]);
}

}  // namespace ardvane
