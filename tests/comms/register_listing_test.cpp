/*
 * Checks the register listing that ReadRegistersButton writes into CommsBox. The listing is a
 * title naming the RegisterRead filter, a blank line, a header, and then one line per register in
 * catalog order with its identifier, name and working value. Listed and AllBut reduce the listing
 * and the catalog to identifier lists, so a whole filter result compares in one check. Each filter
 * choice is stored under SUPPORT/RegisterRead.
 */
#include "comms/register_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "store/register_catalog.h"
#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class RegisterListingTest : public testing::MeterFixture {
 protected:
  void SetUp() override { ASSERT_EQ(meter().Start(), 0); }

  const std::vector<std::string>& Listing() {
    // Each call clicks the button, so the listing is rebuilt from the current state.
    ui().ReadRegistersButton.Click();
    return ui().CommsBox.Lines();
  }
  // The identifiers of the register lines of the listing.
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    const std::vector<std::string>& lines = Listing();
    // Register lines start at index 3, after the title, blank and header lines. Their first four
    // characters are the identifier.
    for (std::size_t i = 3; i < lines.size(); ++i) ids.push_back(lines[i].substr(0, 4));
    return ids;
  }
  // The identifiers in table order, the ones in `except` left out.
  static std::vector<std::string> AllBut(const std::set<std::string>& except) {
    std::vector<std::string> ids;
    for (const RegisterInfo& info : kRegisterCatalog) {
      if (!except.count(info.id)) ids.push_back(info.id);
    }
    return ids;
  }
};

TEST_F(RegisterListingTest, AllRegistersWithTheirWorkingValues) {
  // Filter index 2 lists every register.
  ASSERT_EQ(ui().RegisterReadControl.Index(), 2);
  ui().CommsBox.AddLine("an older line");
  state().Register(kServerStatus) = "0F";
  const std::vector<std::string>& lines = Listing();
  // 44 lines with the title first show that the older line was replaced, not kept: 3 heading lines
  // plus 41 registers.
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[0], "All registers");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Reg\tName\t\t\t\tValue");
  EXPECT_EQ(lines[3], "2000   ProtocolVersion\t\t\t02");
  EXPECT_EQ(lines[5], "2002   ServerStatus\t\t\t\t0F");
  EXPECT_EQ(lines[6], "2003   SoftwareVersion\t\t\t0102");
  EXPECT_EQ(lines[9], "2007   PrimaryTokenCarrierType\t\t02");
  EXPECT_EQ(lines[9 + 10], "2011   CumulativekWhEnergyConsumption\t00000000");
  // No token has been entered yet, so the TokenStatus line ends after its tabs.
  EXPECT_EQ(lines[43], "FFFE   TokenStatus\t\t\t\t");
  // 2004, 2029 and FFFF are missing even under this filter.
  EXPECT_EQ(Listed(), AllBut({"2004", "2029", "FFFF"}));
}

TEST_F(RegisterListingTest, TheFilterPicksTheRegistersBetween2005And2028) {
  // After a first start-up 200C to 2011 and 2017 to 2027 are not supported.
  std::set<std::string> unsupported = {"2004", "2029", "FFFF", "200C", "200D",
                                       "200E", "200F", "2010", "2011"};
  for (const RegisterInfo& info : kRegisterCatalog) {
    if (std::string(info.id) >= "2017" && std::string(info.id) <= "2027") {
      unsupported.insert(info.id);
    }
  }
  ui().RegisterReadControl.Choose(0);
  EXPECT_EQ(MainValue("SUPPORT", "RegisterRead"), "0");
  EXPECT_EQ(Listing()[0], "Supported registers only");
  EXPECT_EQ(Listed(), AllBut(unsupported));

  // Filter 1 looks at the enabled ticks only, even of an unsupported register.
  ui().RegisterReadControl.Choose(1);
  EXPECT_EQ(MainValue("SUPPORT", "RegisterRead"), "1");
  ASSERT_TRUE(ui().EnabledRegistersBox.UserTick(kDecoderReferenceNumber13.Position(), true));
  ASSERT_TRUE(ui().EnabledRegistersBox.UserTick(kLastCreditToken.Position(), false));
  // The ticks move 2017 into the listing as enabled though unsupported, and 2012, now unticked,
  // out of it.
  unsupported.erase("2017");
  unsupported.insert("2012");
  EXPECT_EQ(Listing()[0], "Supported and enabled registers only");
  EXPECT_EQ(Listed(), AllBut(unsupported));
}

}  // namespace
}  // namespace ardvane
