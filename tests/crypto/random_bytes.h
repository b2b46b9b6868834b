/*
 * Gives the crypto tests reproducible random keys, blocks and integers. All of them are drawn in
 * turn from one generator with a fixed seed, so the values a test gets also depend on how many
 * draws earlier tests in the same binary made.
 */
#ifndef ARDVANE_TESTS_CRYPTO_RANDOM_BYTES_H_
#define ARDVANE_TESTS_CRYPTO_RANDOM_BYTES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace ardvane::crypto {

// Seeded random source shared by the crypto tests, so failures reproduce.
inline std::mt19937& TestRandom() {
  // A function-local static, so every caller in the binary shares one sequence that is seeded
  // once.
  static std::mt19937 random(20240611);
  return random;
}

template <std::size_t N>
std::array<std::uint8_t, N> RandomBytes() {
  std::uniform_int_distribution<int> byte(0, 255);
  std::array<std::uint8_t, N> bytes{};
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(TestRandom()));
  return bytes;
}

inline int RandomInt(int low, int high) {
  // Both bounds are inclusive: RandomInt(0, 3) can return 3.
  return std::uniform_int_distribution<int>(low, high)(TestRandom());
}

}  // namespace ardvane::crypto

#endif  // ARDVANE_TESTS_CRYPTO_RANDOM_BYTES_H_
