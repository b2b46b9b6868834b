#ifndef ARDVANE_TESTS_SUPPORT_TEST_TOKENS_H_
#define ARDVANE_TESTS_SUPPORT_TEST_TOKENS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ardvane::testing {

// The decoder keys a fresh meter starts with.
inline constexpr char kDefaultStaKey[] = "3C5A96E1F0B4D287";
inline constexpr char kDefaultMisty1Key[] = "3C5A96E1F0B4D287A1B2C3D4E5F60718";

// A token made with our own encoder: class, subclass, identifier and a 16-bit amount field;
// bits 19-16 of `amount` go into RND, as a currency transfer carries them. The key's length
// picks the algorithm (16 hex digits STA, 32 MISTY1).
std::string MakeToken(int token_class, int subclass, std::uint32_t tid, std::uint32_t amount,
                      std::string_view key = kDefaultStaKey);

// A credit token of the subclass whose amount field decodes to `amount`.
std::string MakeCreditToken(int subclass, std::uint32_t tid, std::uint64_t amount,
                            std::string_view key = kDefaultStaKey);

// The token text in five groups of four digits.
std::string Grouped(const std::string& digits);

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_TEST_TOKENS_H_
