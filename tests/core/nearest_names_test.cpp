/*
 * Checks EditDistance as the count of single-character insertions, deletions and replacements
 * between two names. Checks NearestNames as the list of registered control names close to a
 * mistyped one. The registry is filled by constructing ButtonControls on it. The expected lists
 * hold at most three names, closest first, and are empty when nothing is close.
 */
#include "core/nearest_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/button_control.h"

namespace ardvane {
namespace {

TEST(NearestNamesTest, EditDistanceCountsInsertionsDeletionsAndReplacements) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const std::vector<Case> cases = {
      {"", "", 0},         {"", "abc", 3},           {"abc", "", 3},
      {"abc", "abc", 0},   {"abc", "abd", 1},        {"abc", "ab", 1},
      {"ab", "abc", 1},    {"kitten", "sitting", 3}, {"TokenEntryBx", "TokenEntryBox", 1},
      {"flaw", "lawn", 2}, {"KRNbox", "KRNBox", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
  }
}

TEST(NearestNamesTest, OnlyTheThreeNearestCloseNamesInTheRegistrysOrder) {
  ControlRegistry registry;
  // The vector keeps every control alive for as long as the registry is queried.
  std::vector<std::unique_ptr<ButtonControl>> buttons;
  for (const char* name : {"SendToken", "TokenEntryBox", "TX", "RX", "KRNBox", "KENBox", "TIBox",
                           "TIDBox", "OneKey", "TwoKey", "Box4", "Box2", "Box3", "Box1"}) {
    buttons.push_back(std::make_unique<ButtonControl>(registry, name));
  }
  struct Case {
    const char* name;
    std::vector<std::string> nearest;
  };
  // Rx and tokenentrybox differ from registered names only in letter case and still find them. X
  // is one insertion from both RX and TX, so both are offered. Four Box names are equally close to
  // Box, yet only three are returned.
  const std::vector<Case> cases = {
      {"TokenEntryBx", {"TokenEntryBox"}},
      {"tokenentrybox", {"TokenEntryBox"}},
      {"SendTokn", {"SendToken"}},
      {"Rx", {"RX"}},
      {"X", {"RX", "TX"}},
      {"TY", {"TX"}},
      // Nearest first; among equals, in the registry's order.
      {"KRNbox", {"KRNBox", "KENBox"}},
      {"Box", {"Box1", "Box2", "Box3"}},
      {"TIDbox", {"TIDBox", "TIBox"}},
      // Too far, or too short for a guess to mean anything.
      {"ThreeKey", {}},
      {"Nothing", {}},
      {"NoSuchBox", {}},
      {"Send", {}},
      // A name the registry holds has no other name near it to suggest.
      {"SendToken", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestNames(registry, c.name), c.nearest) << c.name;
}

}  // namespace
}  // namespace ardvane
