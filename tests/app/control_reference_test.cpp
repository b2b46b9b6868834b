/*
 * Tests ControlReference and ControlListing against the controls built from RegisterListTexts. The
 * first test takes one control of each kind and finds it by name among the entries, checking its
 * kind, the script actions accepted for that kind and its caption. The second test splits the
 * listing at each newline, checks that every line has four tab-separated fields and compares the
 * names with the registry's own order.
 */
#include "app/control_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controls.h"
#include "store/register_catalog.h"

namespace ardvane {
namespace {

TEST(ControlReferenceTest, EachKindTakesTheActionsTheScriptRunnerAccepts) {
  Controls controls(RegisterListTexts());
  const std::vector<ControlEntry> entries = ControlReference(controls);
  // The entry count must equal the registry's size before any entry is looked up. The name checks
  // below then catch a wrong entry.
  ASSERT_EQ(entries.size(), controls.registry.All().size());
  struct Case {
    std::string name;
    std::string kind;
    std::vector<std::string> actions;
    std::string caption;
  };
  // The caption is empty in every case here except the two labels, which start with text.
  const std::vector<Case> cases = {
      {"SendToken", "button", {"click", "print", "shown"}, ""},
      {"ConnectLoad", "switch", {"click", "check", "print", "shown"}, ""},
      {"BaudBox", "selector", {"select", "print", "shown"}, ""},
      {"TestDisplayBox", "check list", {"tick", "print", "shown"}, ""},
      {"SupportedRegistersBox", "check list", {"tick", "print", "shown"}, ""},
      {"TokenEntryBox", "field", {"set", "leave", "return", "print", "shown"}, ""},
      {"MeterLabel", "field", {"set", "leave", "return", "print", "shown"}, "kWh Meter"},
      {"KENLabel", "field", {"set", "leave", "return", "print", "shown"}, "KEN (Hex)"},
      {"TX", "lamp", {"print", "shown"}, ""},
      {"TamperImage", "picture", {"print", "shown"}, ""},
      {"CommsBox", "memo", {"print", "shown"}, ""},
      {"PageControl1", "pages", {"print", "shown"}, ""},
      {"HomeTab", "page tab", {"print", "shown"}, ""},
      {"StatusBar1", "status bar", {"print", "shown"}, ""},
  };
  for (const Case& c : cases) {
    bool found = false;
    // Every entry is visited rather than stopping at the first match, so a repeated name must
    // agree each time.
    for (const ControlEntry& entry : entries) {
      if (entry.name != c.name) continue;
      found = true;
      EXPECT_EQ(entry.kind, c.kind) << c.name;
      EXPECT_EQ(entry.actions, c.actions) << c.name;
      EXPECT_EQ(entry.caption, c.caption) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  // Checking the actions changed nothing.
  EXPECT_EQ(controls.TokenEntryBox.Text(), "");
  // Building the reference must leave the selector at the index it had.
  EXPECT_EQ(controls.BaudBox.Index(), 5);
}

TEST(ControlReferenceTest, TheListingHasOneLineOfFourFieldsForEachControlInOrder) {
  const std::string listing = ControlListing();
  std::vector<std::string> names;
  std::size_t start = 0;
  // Each line is taken from start up to the next newline, and start then moves past it. Text after
  // the last newline is never read as a line, which the check on start below catches.
  for (std::size_t end = listing.find('\n'); end != std::string::npos;
       start = end + 1, end = listing.find('\n', start)) {
    const std::string line = listing.substr(start, end - start);
    // Three tabs mean four fields: name, kind, actions and caption.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    names.push_back(line.substr(0, line.find('\t')));
  }
  // start equals the size only when the listing ends with a newline and has no trailing text.
  EXPECT_EQ(start, listing.size());
  Controls controls(RegisterListTexts());
  std::vector<std::string> expected;
  // The registry's iteration order is the expected order of the lines.
  for (const auto& entry : controls.registry.All()) expected.push_back(entry.first);
  EXPECT_EQ(names, expected);
  // An empty caption still leaves its tab before the newline.
  EXPECT_NE(listing.find("TokenEntryBox\tfield\tset leave return print shown\t\n"),
            std::string::npos);
  // CreditDisplay's caption is the text it starts with, 0.
  EXPECT_NE(listing.find("CreditDisplay\tfield\tset leave return print shown\t0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace ardvane
