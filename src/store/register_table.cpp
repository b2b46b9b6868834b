#include "store/register_table.h"

#include <vector>

#include "core/controls.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/settings_store.h"

namespace ardvane {

namespace {

// Registers whose value is not loaded from the file: 2002 and FFFE live in memory only,
// 2004, 2029 and FFFF keep no value.
bool KeptInFile(const std::string& id) {
  return id != "2002" && id != "2004" && id != "2029" && id != "FFFE" && id != "FFFF";
}

// The first and last positions whose ticks follow the file's Status keys (2005 to 2029).
constexpr int kFirstFlagged = 5;
constexpr int kLastFlagged = 41;

// The tick of the first item whose first four characters are id.
bool TickOf(const CheckListControl& list, const std::string& id) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Items()[i].compare(0, 4, id) == 0) return list.Ticked(i);
  }
  return false;
}

}  // namespace

RegisterTable::RegisterTable(Controls& ui, MeterState& state, SettingsStore& settings)
    : ui_(ui), state_(state), settings_(settings) {}

bool RegisterTable::WriteRegisterDefaults(const std::string& path) {
  const Controls& ui = ui_;
  std::vector<SettingEntry> entries;
  for (const RegisterInfo& info : RegisterCatalog()) {
    std::string value = info.default_value ? info.default_value : ui.FirmwareVersion.Text();
    entries.push_back({info.id, "Value", value});
    entries.push_back({info.id, "TYPE", info.type});
    entries.push_back({info.id, "Status", DefaultStatus(info)});
  }
  return settings_.WriteAll(path, entries);
}

void RegisterTable::LoadRegisterValues() {
  const auto& catalog = RegisterCatalog();
  std::vector<SettingKey> keys;
  std::vector<int> positions;
  for (int i = 0; i < kRegisterCount; ++i) {
    if (!KeptInFile(catalog[i].id)) continue;
    keys.push_back({catalog[i].id, "VALUE"});
    positions.push_back(i);
  }
  MeterState& state = state_;
  std::vector<std::string> values = settings_.ReadSettings(state.RegisterFilePath, keys);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    state.UUT_Registers[positions[k]] = values[k];
  }
}

void RegisterTable::LoadRegisterFlags() {
  const auto& catalog = RegisterCatalog();
  std::vector<SettingKey> keys;
  for (int i = kFirstFlagged; i <= kLastFlagged; ++i) keys.push_back({catalog[i].id, "Status"});
  std::vector<std::string> statuses = settings_.ReadSettings(state_.RegisterFilePath, keys);
  Controls& ui = ui_;
  for (int i = kFirstFlagged; i <= kLastFlagged; ++i) {
    const std::string& status = statuses[i - kFirstFlagged];
    ui.SupportedRegistersBox.SetTicked(i, status.size() >= 1 && status[0] == 'S');
    ui.EnabledRegistersBox.SetTicked(i, status.size() >= 2 && status[1] == 'E');
  }
}

void RegisterTable::LockFixedRegisters() {
  Controls& ui = ui_;
  const auto& catalog = RegisterCatalog();
  for (int i = 0; i < kRegisterCount; ++i) {
    if (!catalog[i].fixed) continue;
    for (CheckListControl* list : {&ui.SupportedRegistersBox, &ui.EnabledRegistersBox}) {
      list->SetTicked(i, true);
      list->SetLocked(i, true);
    }
  }
}

bool RegisterTable::IsRegisterSupported(const std::string& id) const {
  return TickOf(ui_.SupportedRegistersBox, id);
}

bool RegisterTable::IsRegisterEnabled(const std::string& id) const {
  return TickOf(ui_.EnabledRegistersBox, id);
}

void RegisterTable::SupportedRegistersBoxClickCheck(int index) {
  Controls& ui = ui_;
  bool supported = ui.SupportedRegistersBox.Ticked(index);
  if (!supported) ui.EnabledRegistersBox.SetTicked(index, false);
  // Support switched on leaves the register not enabled.
  WriteStatus(ui.SupportedRegistersBox.Items()[index].substr(0, 4), supported ? "SX" : "XX");
  LoadRegisterValues();
}

void RegisterTable::EnabledRegistersBoxClickCheck(int index) {
  Controls& ui = ui_;
  bool enabled = ui.EnabledRegistersBox.Ticked(index);
  std::string id = ui.EnabledRegistersBox.Items()[index].substr(0, 4);
  std::string status = settings_.ReadSetting(state_.RegisterFilePath, id, "Status");
  bool supported = !status.empty() && status[0] == 'S';
  if (enabled) {
    // An unsupported register cannot be enabled; its tick shows until the next start-up.
    if (supported) WriteStatus(id, "SE");
  } else {
    WriteStatus(id, supported ? "SX" : "XX");
  }
  LoadRegisterValues();
}

void RegisterTable::RemoveFile() { settings_.Remove(state_.RegisterFilePath); }

bool RegisterTable::StoreValue(const std::string& id, const std::string& value) {
  return settings_.WriteSetting(state_.RegisterFilePath, id, "VALUE", value);
}

bool RegisterTable::StoreValueNow(const std::string& id, const std::string& value) {
  return StoreValue(id, value) && settings_.Flush(state_.RegisterFilePath);
}

void RegisterTable::Store(const std::string& id, const std::string& value) {
  StoreValue(id, value);
  state_.Register(id) = value;
}

std::string RegisterTable::FileValue(const std::string& id) const {
  return settings_.ReadSetting(state_.RegisterFilePath, id, "Value");
}

std::string RegisterTable::FileType(const std::string& id) const {
  return settings_.ReadSetting(state_.RegisterFilePath, id, "Type");
}

std::string RegisterTable::DefaultStatus(const RegisterInfo& info) const {
  const Controls& ui = ui_;
  switch (info.status_rule) {
    case StatusRule::kSupported:
      return "SE";
    case StatusRule::kUnsupported:
      return "XX";
    case StatusRule::kMeterTypes: {
      int type = ui.MeterTypeBox.Index();
      return type >= 0 && (info.meter_type_mask & (1u << type)) ? "SE" : "XX";
    }
    case StatusRule::kPhaseImbalance:
      return ui.PhaseImbalanceBox.Checked() ? "SE" : "XX";
  }
  return "XX";
}

void RegisterTable::WriteStatus(const std::string& id, const std::string& status) {
  settings_.WriteSetting(state_.RegisterFilePath, id, "Status", status);
}

}  // namespace ardvane
