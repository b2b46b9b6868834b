#include "comms/serial_link.h"

#include <gtest/gtest.h>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class SerialLinkTest : public testing::MeterFixture {
 protected:
  void SetUp() override {
    host_.port.existing = {1, 3};
    ASSERT_EQ(meter().Start(), 0);
  }
};

TEST_F(SerialLinkTest, PickingAPortOrABaudRateOpensThePortWhateverTheSwitch) {
  ASSERT_FALSE(ui().CommPortEnabled.Checked());
  ASSERT_FALSE(host_.port.open);
  ASSERT_EQ(ui().ComPortBox.Items(), (std::vector<std::string>{"COM1", "COM3"}));
  ui().ComPortBox.Choose(1);
  EXPECT_TRUE(host_.port.open);
  EXPECT_EQ(host_.port.number, 3);
  EXPECT_EQ(host_.port.baud, 9600);
  EXPECT_EQ(MainValue("SETUP", "Comport"), "3");
  ui().BaudBox.Choose(6);
  EXPECT_TRUE(host_.port.open);
  EXPECT_EQ(host_.port.number, 3);
  EXPECT_EQ(host_.port.baud, 19200);
  EXPECT_EQ(MainValue("SETUP", "BAUD"), "19200");
  // The status bar keeps what start-up wrote.
  EXPECT_EQ(ui().StatusBar1.Panel(0), " ComPort disabled");
  EXPECT_TRUE(host_.errors.empty());

  // The switch is stored off: the next start-up leaves the port closed.
  meter().FormClose();
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_FALSE(host_.port.open);
}

TEST_F(SerialLinkTest, APortThatDoesNotOpenIsReportedAndStaysStored) {
  host_.port.existing.erase(3);
  ui().ComPortBox.Choose(1);
  EXPECT_FALSE(host_.port.open);
  EXPECT_EQ(host_.errors, std::vector<std::string>{"no such port"});
  EXPECT_EQ(MainValue("SETUP", "Comport"), "3");
}

TEST_F(SerialLinkTest, StartUpSelectsTheStoredPortWithoutReopeningIt) {
  meter().WriteMain("OPERATIONAL", "CommPortEnabled", "1");
  meter().WriteMain("SETUP", "Comport", "3");
  meter().WriteMain("SETUP", "BAUD", "2400");
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(host_.port.open);
  EXPECT_EQ(ui().ComPortBox.Selected(), "COM3");
  EXPECT_EQ(ui().BaudBox.Selected(), "2400");
  EXPECT_EQ(host_.port.opens, 1);
}

TEST_F(SerialLinkTest, TxAndRxLampsShowTheLinesActivity) {
  ui().ComPortBox.Choose(0);
  ASSERT_TRUE(host_.port.open);
  EXPECT_FALSE(ui().RX.Visible());
  EXPECT_FALSE(ui().TX.Visible());
  // A read request lights RX as it arrives and TX as its reply goes out.
  host_.Receive(
      "\x01R\x02"
      "20001\x03\x60");
  EXPECT_TRUE(ui().RX.Visible());
  EXPECT_TRUE(ui().TX.Visible());
  host_.Advance(60);
  // More bytes keep RX lit for 100 ms after the last of them.
  host_.Receive("/");
  host_.Advance(60);
  EXPECT_TRUE(ui().RX.Visible());
  EXPECT_FALSE(ui().TX.Visible());
  host_.Advance(40);
  EXPECT_FALSE(ui().RX.Visible());
  // Closing the port puts out a lit lamp.
  host_.Receive("!\r\n");
  EXPECT_TRUE(ui().TX.Visible());
  meter().FormClose();
  EXPECT_FALSE(ui().RX.Visible());
  EXPECT_FALSE(ui().TX.Visible());
  EXPECT_FALSE(meter().TxLampTimer.Enabled());
}

}  // namespace
}  // namespace ardvane
