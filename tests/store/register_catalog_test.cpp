/*
 * Checks the static register catalog. It verifies the size, that each entry's list text starts
 * with its identifier padded to seven characters, and that lookup by identifier gives back the
 * entry's own position. It also checks which registers are kept in memory, which are write-only
 * entry points, and which are fixed.
 */
#include "store/register_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ardvane {
namespace {

TEST(RegisterCatalogTest, HoldsFortyFourRegistersEachFoundByItsIdentifier) {
  ASSERT_EQ(kRegisterCount, 44);
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterInfo& info = kRegisterCatalog[i];
    SCOPED_TRACE(info.id);
    // The list text is the identifier, three spaces, then the name; for example, 2002 becomes
    // "2002   ServerStatus".
    EXPECT_EQ(std::string(info.list_text).substr(0, 7), std::string(info.id) + "   ");
    ASSERT_TRUE(FindRegister(info.id));
    EXPECT_EQ(FindRegister(info.id)->Position(), i);
  }
  EXPECT_EQ(RegisterInfoOf(kServerStatus).list_text, std::string("2002   ServerStatus"));
  EXPECT_EQ(RegisterInfoOf(kAvailableKwhCredit).list_text,
            std::string("2010   AvailablekWhCredit"));
  EXPECT_EQ(RegisterInfoOf(kTokenStatus).list_text, std::string("FFFE   TokenStatus"));
}

TEST(RegisterCatalogTest, KindsKeepTheStatusRegistersInMemoryAndMakeEntryPointsWriteOnly) {
  const struct {
    RegisterId id;
    RegisterKind kind;
  } cases[] = {
      {kServerStatus, RegisterKind::kWorking},
      {kTokenStatus, RegisterKind::kWorking},
      {kBinaryTokenEntry, RegisterKind::kBinaryTokenEntry},
      {kSetCtsDefault, RegisterKind::kPresetEntry},
      {kNumericTokenEntry, RegisterKind::kNumericTokenEntry},
  };
  // These are the positions of the five registers with kinds of their own, left out of the
  // stored-kind check below.
  std::set<int> special;
  for (const auto& c : cases) {
    EXPECT_EQ(RegisterInfoOf(c.id).kind, c.kind) << RegisterInfoOf(c.id).id;
    special.insert(c.id.Position());
  }
  // Every other register is kept in the register file, and only the entry points are
  // write-only.
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterInfo& info = kRegisterCatalog[i];
    SCOPED_TRACE(info.id);
    if (!special.count(i)) {
      EXPECT_EQ(info.kind, RegisterKind::kStored);
    }
    // Only registers that are neither stored nor working count as entry points, and exactly those
    // carry type W.
    const bool entry_point =
        info.kind != RegisterKind::kStored && info.kind != RegisterKind::kWorking;
    EXPECT_EQ(std::string(info.type) == "W", entry_point);
  }
}

TEST(RegisterCatalogTest, TheTicksOf2005To2029FollowTheFile) {
  const int first = kTokenLockoutTimeRemaining.Position();
  const int last = kSetCtsDefault.Position();
  for (int i = 0; i < kRegisterCount; ++i) {
    // Registers from the lockout time register through the CTS default register can be ticked;
    // every position outside that range is fixed.
    EXPECT_EQ(kRegisterCatalog[i].fixed, i < first || i > last) << kRegisterCatalog[i].id;
  }
}

}  // namespace
}  // namespace ardvane
