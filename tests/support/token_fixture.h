#ifndef ARDVANE_TESTS_SUPPORT_TOKEN_FIXTURE_H_
#define ARDVANE_TESTS_SUPPORT_TOKEN_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "support/meter_fixture.h"
#include "support/test_tokens.h"

namespace ardvane::testing {

// A started meter on its defaults (electricity, EA 07, DITK, a fresh token identifier
// history whose entries are all 5A45A1), ready for tokens.
class TokenFixture : public MeterFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(meter().Start(), 0);
    host_.messages.clear();
  }

  TokenResult Process(const std::string& text) {
    TokenDecoding decoding;
    return meter().Pipeline().ProcessToken(text, decoding);
  }
  TokenResult Submit(const std::string& text) {
    return meter().Entry().SubmitToken(text, TokenSource::kTokenBox);
  }
  const std::string& TokenStatus() { return state().Register(kTokenStatus); }
  const std::string& Shown() { return ui().CreditDisplay.Text(); }
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_TOKEN_FIXTURE_H_
