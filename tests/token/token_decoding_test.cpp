/*
 * Checks what the token pipeline records in a TokenDecoding for each kind of token. Class,
 * subclass and identifier are each filled only as far as decoding got, and are left empty past
 * that point.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "crypto/token_block.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::MakeCreditToken;
using testing::MakeToken;

class TokenDecodingTest : public testing::TokenFixture {};

TEST_F(TokenDecodingTest, ThePipelineTellsWhatItFoundInTheDigits) {
  struct Case {
    const char* what;
    std::string token;
    std::optional<int> token_class;
    std::optional<int> subclass;
    std::optional<std::uint32_t> tid;
  };
  // Key-change and test tokens carry no identifier. A token made under another key stops after its
  // class with a CRC error. The reserved class gives only its class, and too few digits give
  // nothing.
  const Case cases[] = {
      {"credit", MakeCreditToken(0, 0x5A45B0, 100), 0, 0, 0x5A45B0},
      {"credit of another meter type", MakeCreditToken(1, 0x5A45B1, 100), 0, 1, 0x5A45B1},
      {"management", MakeToken(2, 5, 0x5A45B2, 0), 2, 5, 0x5A45B2},
      {"key change: no identifier", MakeToken(2, 3, 0x5A45B3, 0), 2, 3, std::nullopt},
      {"test: in the clear", MakeToken(1, 3, 0, 0), 1, 3, std::nullopt},
      {"another key: CRC error", MakeCreditToken(0, 0x5A45B4, 100, "0123456789ABCDEF"), 0,
       std::nullopt, std::nullopt},
      {"reserved class", MakeToken(3, 0, 0x5A45B5, 0), 3, std::nullopt, std::nullopt},
      {"too few digits", "1234 5678", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TokenDecoding decoding;
    meter().Pipeline().ProcessToken(c.token, decoding);
    EXPECT_EQ(decoding.token_class, c.token_class) << c.what;
    EXPECT_EQ(decoding.subclass, c.subclass) << c.what;
    EXPECT_EQ(decoding.tid, c.tid) << c.what;
  }
}

}  // namespace
}  // namespace ardvane
