/*
 * Checks that PortMap resolves port numbers. Explicit entries, from Map and from SetSerialDevice
 * whose callback supplies the number, come first. Ports 1 to 99 otherwise map to /dev/ttyS at one
 * less, and 0 and 100 give an empty path.
 */
#include "platform/port_map.h"

#include <gtest/gtest.h>

namespace ardvane {
namespace {

TEST(PortMapTest, MapsPortNumbersToDevices) {
  int asked = 0;
  PortMap ports;
  ports.Map(3, "/dev/ttyUSB0");
  ports.SetSerialDevice("/dev/pts/7", [&asked] {
    ++asked;
    return 5;
  });
  struct Case {
    int number;
    std::string path;
    bool is_explicit;
  };
  const Case cases[] = {
      {1, "/dev/ttyS0", false},  {2, "/dev/ttyS1", false}, {99, "/dev/ttyS98", false},
      {3, "/dev/ttyUSB0", true}, {5, "/dev/pts/7", true},  {0, "", false},
      {100, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ports.DevicePath(c.number), c.path) << c.number;
    EXPECT_EQ(ports.IsExplicit(c.number), c.is_explicit) << c.number;
  }
  // The stored port number is asked for once.
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace ardvane
