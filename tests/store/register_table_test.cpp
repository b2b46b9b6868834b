/*
 * Checks how the register table keeps per-register support and enabled flags in the register file
 * and mirrors them into two check lists. Each list's script value is a string with one '0' or '1'
 * per catalog position, and the helpers build the expected strings from sets of identifiers. The
 * tests cover first start-up defaults, defaults by meter type and phase imbalance, and the ticking
 * rules that link the two lists. They also cover exact-identifier lookup and how values split
 * between the register file and the in-memory working copy.
 */
#include "store/register_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "store/register_catalog.h"
#include "support/meter_fixture.h"

namespace ardvane {
namespace {

// The ticks a list should show: '1' at the position of each listed register.
std::string Ticks(const std::set<std::string>& ids) {
  std::string ticks;
  // Walking the catalog in order means the result always has kRegisterCount characters, whatever
  // the set holds; identifiers that are not in the catalog add nothing.
  for (const RegisterInfo& info : kRegisterCatalog) ticks += ids.count(info.id) ? '1' : '0';
  return ticks;
}

// The position of an identifier in the table.
int Position(const std::string& id) { return FindRegister(id).value().Position(); }

// The identifiers from first to last in table order.
std::set<std::string> Range(const std::string& first, const std::string& last) {
  std::set<std::string> ids;
  // Both ends are included, and the range follows table positions rather than any numeric order of
  // the identifiers.
  for (int i = Position(first); i <= Position(last); ++i) ids.insert(kRegisterCatalog[i].id);
  return ids;
}

std::set<std::string> Union(std::vector<std::set<std::string>> parts) {
  std::set<std::string> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

class RegisterTableTest : public testing::MeterFixture {
 protected:
  RegisterTable& table() { return meter().Registers(); }
};

TEST_F(RegisterTableTest, FirstStartUpTicksTheAlwaysSupportedRegisters) {
  ASSERT_EQ(meter().Start(), 0);
  // After the first start, the blocks 2000 to 200B and 2012 to 2016 are ticked, plus four single
  // registers, and the support and enabled lists agree.
  std::string expected = Ticks(
      Union({Range("2000", "200B"), Range("2012", "2016"), {"2028", "2029", "FFFE", "FFFF"}}));
  EXPECT_EQ(ui().SupportedRegistersBox.ScriptValue(), expected);
  EXPECT_EQ(ui().EnabledRegistersBox.ScriptValue(), expected);
  EXPECT_EQ(RegisterFileValue(kSoftwareVersion), "0102");
  EXPECT_EQ(RegisterFileValue(kGpsCoordinates, "TYPE"), "RW");
  // A register that is not supported at the first start is stored with Status XX.
  EXPECT_EQ(RegisterFileValue(kMaximumPowerLimit, "Status"), "XX");
}

TEST_F(RegisterTableTest, DefaultsFollowTheMeterTypeWhenWritten) {
  const struct {
    int meter_type;
    std::set<std::string> ticked;
  } cases[] = {
      {0, Union({Range("2000", "200C"),
                 Range("2010", "2016"),
                 Range("2027", "2029"),
                 {"FFFE", "FFFF"}})},
      {1, Union({Range("2000", "200B"),
                 Range("2012", "2016"),
                 {"200F", "201D", "2020", "2028", "2029", "FFFE", "FFFF"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meter_type);
    // Each case starts, picks the type, writes defaults and then restarts so the next start loads
    // the new file; the trailing Restart leaves a clean state for the next case.
    ASSERT_EQ(meter().Start(), 0);
    ui().MeterTypeBox.Select(c.meter_type);
    // Defaults are written from the current UI choices, so selecting the type before writing is
    // what makes the cases differ.
    ASSERT_TRUE(table().WriteRegisterDefaults(state().RegisterFilePath));
    Restart();
    ASSERT_EQ(meter().Start(), 0);
    EXPECT_EQ(ui().SupportedRegistersBox.ScriptValue(), Ticks(c.ticked));
    Restart();
  }
}

TEST_F(RegisterTableTest, PhaseImbalanceSupportDecidesRegister200D) {
  ASSERT_EQ(meter().Start(), 0);
  ui().PhaseImbalanceBox.SetChecked(true);
  ASSERT_TRUE(table().WriteRegisterDefaults(state().RegisterFilePath));
  // As the other tests show, the first Status letter is S when supported and the second is E when
  // enabled, with X otherwise.
  EXPECT_EQ(RegisterFileValue(kMaximumPhasePowerUnbalanceLimit, "Status"), "SE");
}

TEST_F(RegisterTableTest, UntickingSupportTakesEnabledAwayAndTickingLeavesItOff) {
  ASSERT_EQ(meter().Start(), 0);
  int i = Position("2012");
  // UserTick returns whether the tick was taken; unticking support also clears the enabled tick
  // and stores XX.
  ASSERT_TRUE(ui().SupportedRegistersBox.UserTick(i, false));
  EXPECT_FALSE(ui().EnabledRegistersBox.Ticked(i));
  EXPECT_EQ(RegisterFileValue(kLastCreditToken, "Status"), "XX");
  EXPECT_FALSE(table().IsRegisterSupported(kLastCreditToken));
  // Restoring support does not restore enabled: the status becomes SX, not SE.
  ASSERT_TRUE(ui().SupportedRegistersBox.UserTick(i, true));
  EXPECT_FALSE(ui().EnabledRegistersBox.Ticked(i));
  EXPECT_EQ(RegisterFileValue(kLastCreditToken, "Status"), "SX");
  EXPECT_TRUE(table().IsRegisterSupported(kLastCreditToken));
  EXPECT_FALSE(table().IsRegisterEnabled(kLastCreditToken));
}

TEST_F(RegisterTableTest, EnabledTickStoresOnlyForSupportedRegisters) {
  ASSERT_EQ(meter().Start(), 0);
  const struct {
    const char* id;
    bool tick;
    const char* status;
  } steps[] = {
      {"2017", true, "XX"},   // not supported: nothing stored
      {"2012", false, "SX"},  // supported, enabled taken away
      {"2012", true, "SE"},
      {"2017", false, "XX"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.id);
    ASSERT_TRUE(ui().EnabledRegistersBox.UserTick(Position(step.id), step.tick));
    EXPECT_EQ(RegisterFileValue(step.id, "Status"), step.status);
    EXPECT_EQ(ui().EnabledRegistersBox.Ticked(Position(step.id)), step.tick);
  }
  // The stored "XX" clears the tick at the next start-up.
  ASSERT_TRUE(ui().EnabledRegistersBox.UserTick(Position("2017"), true));
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_FALSE(ui().EnabledRegistersBox.Ticked(Position("2017")));
}

TEST_F(RegisterTableTest, FixedRegisterTicksAreLocked) {
  ASSERT_EQ(meter().Start(), 0);
  for (const char* id : {"2000", "2001", "2002", "2003", "2004", "FFFE", "FFFF"}) {
    SCOPED_TRACE(id);
    for (CheckListControl* list : {&ui().SupportedRegistersBox, &ui().EnabledRegistersBox}) {
      // Both lists refuse to untick a fixed register and keep it ticked.
      EXPECT_FALSE(list->UserTick(Position(id), false));
      EXPECT_TRUE(list->Ticked(Position(id)));
    }
  }
}

TEST_F(RegisterTableTest, LookupMatchesTheExactIdentifier) {
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(table().IsRegisterSupported(kKeyRevisionKeyType));
  EXPECT_TRUE(table().IsRegisterEnabled(kKeyRevisionKeyType));
  EXPECT_EQ(FindRegister("200A"), kKeyRevisionKeyType);
  // Lookup is case-sensitive and needs the whole identifier: lower case, an unknown id, a prefix,
  // a trailing space and the empty string all miss.
  for (const char* id : {"200a", "2030", "20", "200A ", ""}) {
    EXPECT_FALSE(FindRegister(id)) << id;
  }
}

TEST_F(RegisterTableTest, WorkingCopyLeavesStatusAndEntryRegistersAlone) {
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(state().Register(kTableId), "1E0022");
  for (RegisterId id :
       {kServerStatus, kBinaryTokenEntry, kSetCtsDefault, kTokenStatus, kNumericTokenEntry}) {
    // Working and entry-point registers get no working-copy value at start-up and read as empty.
    EXPECT_EQ(state().Register(id), "") << id.Position();
  }
  // Store writes both the working copy and the file. StoreValue writes only the file, and the
  // working copy changes only when LoadRegisterValues reads it back.
  table().Store(kLastCreditTokenId, "ABCDEF");
  EXPECT_EQ(state().Register(kLastCreditTokenId), "ABCDEF");
  EXPECT_EQ(table().FileValue(kLastCreditTokenId), "ABCDEF");
  ASSERT_TRUE(table().StoreValue(kTariffIndex, "07"));
  EXPECT_EQ(state().Register(kTariffIndex), "01");
  table().LoadRegisterValues();
  EXPECT_EQ(state().Register(kTariffIndex), "07");
}

TEST_F(RegisterTableTest, MissingRegisterFileReadsNull) {
  // Without Start no register file exists, so values read as NULL and every support tick is
  // cleared.
  table().LoadRegisterValues();
  table().LoadRegisterFlags();
  EXPECT_EQ(state().Register(kProtocolVersion), "NULL");
  EXPECT_EQ(table().FileValue(kTokenLockoutTimeRemaining), "NULL");
  EXPECT_EQ(ui().SupportedRegistersBox.ScriptValue(), std::string(kRegisterCount, '0'));
}

}  // namespace
}  // namespace ardvane
