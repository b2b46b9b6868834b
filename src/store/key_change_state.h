#ifndef ARDVANE_STORE_KEY_CHANGE_STATE_H_
#define ARDVANE_STORE_KEY_CHANGE_STATE_H_

#include <array>
#include <cstdint>

namespace ardvane {

// The parts of a key change set collected so far. Every field is 0 when cleared.
struct KeyChangeState {
  int Kct1Received = 0;
  int Kct2Received = 0;
  int Kct3Received = 0;
  int Kct4Received = 0;
  // From KCT1.
  int NewKenHigh = 0;
  int NewKrn = 0;
  int NewKeyType = 0;
  int RolloverFlag = 0;
  int SgcInKct3Flag = 0;
  std::array<std::uint8_t, 4> KeyPart1{};
  // From KCT2.
  int NewKenLow = 0;
  int NewTi = 0;
  std::array<std::uint8_t, 4> KeyPart2{};
  // From KCT3: S1, S2, S3.
  std::array<int, 3> Kct3Values{};
  std::array<std::uint8_t, 4> KeyPart3{};
  // From KCT4.
  int Kct4Nibble = 0;
  int Kct4Byte = 0;
  std::array<std::uint8_t, 4> KeyPart4{};
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_KEY_CHANGE_STATE_H_
