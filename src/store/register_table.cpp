#include "store/register_table.h"

#include <vector>

#include "meter/meter.h"
#include "store/register_catalog.h"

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

RegisterTable::RegisterTable(Meter& meter) : meter_(meter) {}

bool RegisterTable::WriteRegisterDefaults(const std::string& path) {
  const Controls& ui = meter_.Ui();
  std::vector<SettingEntry> entries;
  for (const RegisterInfo& info : RegisterCatalog()) {
    std::string value = info.default_value ? info.default_value : ui.FirmwareVersion.Text();
    entries.push_back({info.id, "Value", value});
    entries.push_back({info.id, "TYPE", info.type});
    entries.push_back({info.id, "Status", DefaultStatus(info)});
  }
  return meter_.Settings().WriteAll(path, entries);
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
  MeterState& state = meter_.State();
  std::vector<std::string> values = meter_.Settings().ReadSettings(state.RegisterFilePath, keys);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    state.UUT_Registers[positions[k]] = values[k];
  }
}

void RegisterTable::LoadRegisterFlags() {
  const auto& catalog = RegisterCatalog();
  std::vector<SettingKey> keys;
  for (int i = kFirstFlagged; i <= kLastFlagged; ++i) keys.push_back({catalog[i].id, "Status"});
  std::vector<std::string> statuses =
      meter_.Settings().ReadSettings(meter_.State().RegisterFilePath, keys);
  Controls& ui = meter_.Ui();
  for (int i = kFirstFlagged; i <= kLastFlagged; ++i) {
    const std::string& status = statuses[i - kFirstFlagged];
    ui.SupportedRegistersBox.SetTicked(i, status.size() >= 1 && status[0] == 'S');
    ui.EnabledRegistersBox.SetTicked(i, status.size() >= 2 && status[1] == 'E');
  }
}

void RegisterTable::LockFixedRegisters() {
  Controls& ui = meter_.Ui();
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
  return TickOf(meter_.Ui().SupportedRegistersBox, id);
}

bool RegisterTable::IsRegisterEnabled(const std::string& id) const {
  return TickOf(meter_.Ui().EnabledRegistersBox, id);
}

void RegisterTable::SupportedRegistersBoxClickCheck(int index) {
  Controls& ui = meter_.Ui();
  bool supported = ui.SupportedRegistersBox.Ticked(index);
  if (!supported) ui.EnabledRegistersBox.SetTicked(index, false);
  // Support switched on leaves the register not enabled.
  WriteStatus(ui.SupportedRegistersBox.Items()[index].substr(0, 4), supported ? "SX" : "XX");
  LoadRegisterValues();
}

void RegisterTable::EnabledRegistersBoxClickCheck(int index) {
  Controls& ui = meter_.Ui();
  bool enabled = ui.EnabledRegistersBox.Ticked(index);
  std::string id = ui.EnabledRegistersBox.Items()[index].substr(0, 4);
  std::string status = meter_.Settings().ReadSetting(meter_.State().RegisterFilePath, id, "Status");
  bool supported = !status.empty() && status[0] == 'S';
  if (enabled) {
    // An unsupported register cannot be enabled; its tick shows until the next start-up.
    if (supported) WriteStatus(id, "SE");
  } else {
    WriteStatus(id, supported ? "SX" : "XX");
  }
  LoadRegisterValues();
}

bool RegisterTable::StoreValue(const std::string& id, const std::string& value) {
  return meter_.Settings().WriteSetting(meter_.State().RegisterFilePath, id, "VALUE", value);
}

void RegisterTable::Store(const std::string& id, const std::string& value) {
  StoreValue(id, value);
  meter_.State().Register(id) = value;
}

std::string RegisterTable::FileValue(const std::string& id) const {
  return meter_.Settings().ReadSetting(meter_.State().RegisterFilePath, id, "Value");
}

std::string RegisterTable::FileType(const std::string& id) const {
  return meter_.Settings().ReadSetting(meter_.State().RegisterFilePath, id, "Type");
}

std::string RegisterTable::DefaultStatus(const RegisterInfo& info) const {
  const Controls& ui = meter_.Ui();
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
  meter_.Settings().WriteSetting(meter_.State().RegisterFilePath, id, "Status", status);
}

}  // namespace ardvane
