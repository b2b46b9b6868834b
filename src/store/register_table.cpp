/*
 * Keeps the register file, the working copy in MeterState and the two tick lists in step.
 * WriteRegisterDefaults lays down each register's Value, TYPE and Status. LoadRegisterValues
 * copies the stored values into the working copy, while LoadRegisterFlags and LockFixedRegisters
 * set the ticks of disjoint sets of registers. A tick the user changes rewrites that register's
 * Status in the file and reloads the working copy. All access goes to the MeterState's register
 * file path, except WriteRegisterDefaults, which writes to the path it is given.
 */
#include "store/register_table.h"

#include <vector>

#include "core/controls.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/settings_store.h"

namespace ardvane {

namespace {

// The section of a register in the register file.
std::string Section(RegisterId id) { return RegisterInfoOf(id).id; }

}  // namespace

RegisterTable::RegisterTable(Controls& ui, MeterState& state, SettingsStore& settings)
    : ui_(ui), state_(state), settings_(settings) {}

// A null default takes the firmware version text shown at this moment, and Status comes from
// DefaultStatus. So the meter type selector and the phase imbalance switch must be set before this
// runs.
bool RegisterTable::WriteRegisterDefaults(const std::string& path) {
  std::vector<SettingEntry> entries;
  for (const RegisterInfo& info : kRegisterCatalog) {
    std::string value = info.default_value ? info.default_value : ui_.FirmwareVersion.Text();
    entries.push_back({info.id, "Value", value});
    entries.push_back({info.id, "TYPE", info.type});
    entries.push_back({info.id, "Status", DefaultStatus(info)});
  }
  return settings_.WriteAll(path, entries);
}

// Only kStored registers are read, all in one ReadSettings call. Values are matched back to
// catalog positions by key order, so working and entry registers keep what the working copy held.
void RegisterTable::LoadRegisterValues() {
  std::vector<SettingKey> keys;
  std::vector<int> positions;
  for (int i = 0; i < kRegisterCount; ++i) {
    if (kRegisterCatalog[i].kind != RegisterKind::kStored) continue;
    keys.push_back({kRegisterCatalog[i].id, "VALUE"});
    positions.push_back(i);
  }
  std::vector<std::string> values = settings_.ReadSettings(state_.RegisterFilePath, keys);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    state_.UUT_Registers[positions[k]] = values[k];
  }
}

// Fixed registers are skipped, leaving their locked ticks alone. The first Status letter drives
// the supported tick and the second the enabled tick: "SX" ticks supported only, and an empty
// Status clears both.
void RegisterTable::LoadRegisterFlags() {
  std::vector<SettingKey> keys;
  std::vector<int> positions;
  for (int i = 0; i < kRegisterCount; ++i) {
    if (kRegisterCatalog[i].fixed) continue;
    keys.push_back({kRegisterCatalog[i].id, "Status"});
    positions.push_back(i);
  }
  std::vector<std::string> statuses = settings_.ReadSettings(state_.RegisterFilePath, keys);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const int i = positions[k];
    const std::string& status = statuses[k];
    ui_.SupportedRegistersBox.SetTicked(i, status.size() >= 1 && status[0] == 'S');
    ui_.EnabledRegistersBox.SetTicked(i, status.size() >= 2 && status[1] == 'E');
  }
}

void RegisterTable::LockFixedRegisters() {
  for (int i = 0; i < kRegisterCount; ++i) {
    if (!kRegisterCatalog[i].fixed) continue;
    for (CheckListControl* list : {&ui_.SupportedRegistersBox, &ui_.EnabledRegistersBox}) {
      list->SetTicked(i, true);
      list->SetLocked(i, true);
    }
  }
}

bool RegisterTable::IsRegisterSupported(RegisterId id) const {
  return ui_.SupportedRegistersBox.Ticked(id.Position());
}

bool RegisterTable::IsRegisterEnabled(RegisterId id) const {
  return ui_.EnabledRegistersBox.Ticked(id.Position());
}

// Unticking support also unticks enabled, so a register is never left enabled without support.
void RegisterTable::SupportedRegistersBoxClickCheck(int index) {
  bool supported = ui_.SupportedRegistersBox.Ticked(index);
  if (!supported) ui_.EnabledRegistersBox.SetTicked(index, false);
  // Support switched on leaves the register not enabled.
  WriteStatus(ui_.SupportedRegistersBox.Items()[index].substr(0, 4), supported ? "SX" : "XX");
  LoadRegisterValues();
}

void RegisterTable::EnabledRegistersBoxClickCheck(int index) {
  bool enabled = ui_.EnabledRegistersBox.Ticked(index);
  std::string section = ui_.EnabledRegistersBox.Items()[index].substr(0, 4);
  // Support is judged by the file's Status, not by the supported tick.
  std::string status = settings_.ReadSetting(state_.RegisterFilePath, section, "Status");
  bool supported = !status.empty() && status[0] == 'S';
  if (enabled) {
    // An unsupported register cannot be enabled; its tick shows until the next start-up.
    if (supported) WriteStatus(section, "SE");
  } else {
    WriteStatus(section, supported ? "SX" : "XX");
  }
  LoadRegisterValues();
}

void RegisterTable::RemoveFile() { settings_.Remove(state_.RegisterFilePath); }

bool RegisterTable::StoreValue(RegisterId id, const std::string& value) {
  return settings_.WriteSetting(state_.RegisterFilePath, Section(id), "VALUE", value);
}

bool RegisterTable::StoreValueNow(RegisterId id, const std::string& value) {
  return StoreValue(id, value) && settings_.Flush(state_.RegisterFilePath);
}

// StoreValue's result is not checked: the working copy takes the value even when the file write
// fails.
void RegisterTable::Store(RegisterId id, const std::string& value) {
  StoreValue(id, value);
  state_.Register(id) = value;
}

std::string RegisterTable::FileValue(RegisterId id) const {
  return settings_.ReadSetting(state_.RegisterFilePath, Section(id), "Value");
}

std::string RegisterTable::FileType(RegisterId id) const { return SectionType(Section(id)); }

std::string RegisterTable::SectionType(const std::string& section) const {
  return settings_.ReadSetting(state_.RegisterFilePath, section, "Type");
}

std::string RegisterTable::DefaultStatus(const RegisterInfo& info) const {
  switch (info.status_rule) {
    case StatusRule::kSupported:
      return "SE";
    case StatusRule::kUnsupported:
      return "XX";
    case StatusRule::kMeterTypes: {
      // Selector position n tests bit n of the mask. 200C (0x01) is "SE" only at position 0, and
      // 2027 (0x11) at positions 0 and 4. A negative index gives "XX".
      int type = ui_.MeterTypeBox.Index();
      return type >= 0 && (info.meter_type_mask & (1u << type)) ? "SE" : "XX";
    }
    case StatusRule::kPhaseImbalance:
      return ui_.PhaseImbalanceBox.Checked() ? "SE" : "XX";
  }
  return "XX";
}

void RegisterTable::WriteStatus(const std::string& section, const std::string& status) {
  settings_.WriteSetting(state_.RegisterFilePath, section, "Status", status);
}

}  // namespace ardvane
