#ifndef ARDVANE_STORE_REGISTER_TABLE_H_
#define ARDVANE_STORE_REGISTER_TABLE_H_

#include <string>

#include "store/register_id.h"

namespace ardvane {

class Controls;
struct MeterState;
class SettingsStore;
struct RegisterInfo;

// The 44 registers: their defaults in the register file, the working copy in
// MeterState::UUT_Registers, and the supported and enabled ticks of the two register lists
// (the authority at run time).
class RegisterTable {
 public:
  RegisterTable(Controls& ui, MeterState& state, SettingsStore& settings);

  // Writes Value, TYPE and Status of all 44 registers with their defaults. The conditional
  // Status values follow the meter type selector and the phase imbalance switch of now.
  bool WriteRegisterDefaults(const std::string& path);
  // Deletes the register file.
  void RemoveFile();

  // Reads Value of every register kept in the file into the working copy ("NULL" where
  // missing).
  void LoadRegisterValues();

  // Sets the ticks of the registers that are not fixed (2005 to 2029) from the Status keys of
  // the register file.
  void LoadRegisterFlags();

  // Ticks and locks the fixed registers (2000 to 2004, FFFE and FFFF) in both lists.
  void LockFixedRegisters();

  // The register's tick in the supported or enabled list.
  bool IsRegisterSupported(RegisterId id) const;
  bool IsRegisterEnabled(RegisterId id) const;

  // The user changed a tick of the supported or enabled list.
  void SupportedRegistersBoxClickCheck(int index);
  void EnabledRegistersBoxClickCheck(int index);

  // Stores a register value in the register file (key "VALUE").
  bool StoreValue(RegisterId id, const std::string& value);
  // Stores a register value in the register file and saves the file at once: false (after
  // "Could not write INI value!") when it is not in the file.
  bool StoreValueNow(RegisterId id, const std::string& value);
  // Stores a register value in the register file and in the working copy.
  void Store(RegisterId id, const std::string& value);
  // The Value key of a register as the file holds it ("NULL" when missing).
  std::string FileValue(RegisterId id) const;
  // The TYPE key of a register: "R", "W", "RW" ("NULL" when missing).
  std::string FileType(RegisterId id) const;
  // The TYPE key of the section a request names, whether or not it is a register of the table;
  // like every section it is found without regard to letter case.
  std::string SectionType(const std::string& section) const;

 private:
  // The Status a register's defaults give it now: "SE" or "XX".
  std::string DefaultStatus(const RegisterInfo& info) const;
  void WriteStatus(const std::string& section, const std::string& status);

  Controls& ui_;
  MeterState& state_;
  SettingsStore& settings_;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_REGISTER_TABLE_H_
