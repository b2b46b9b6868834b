/*
 * Suggests registry names for a name that was not found. EditDistance computes the Levenshtein
 * distance keeping only one row of the table. NearestNames scores every registry name against the
 * input, keeps those within a limit tied to the input's length, orders them by distance and
 * returns at most three.
 */
#include "core/nearest_names.h"

#include <algorithm>
#include <utility>

namespace ardvane {

std::size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the table at a time: row[j] is the distance from the first i characters of a
  // to the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  // With an empty prefix of a, reaching j characters of b takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Saves the previous row's cell for j - 1 before the loop overwrites it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      // The old row[j] becomes the diagonal for column j + 1.
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> NearestNames(const ControlRegistry& registry, const std::string& name) {
  constexpr std::size_t kMostNames = 3;
  // Examples: "Pag" (3 characters) gives 1, "Pgae" gives 2, and any name of 6 characters or more
  // gives 3. A 1-character name gives 1 because of the clamp.
  const std::size_t limit = std::clamp<std::size_t>(name.size() / 2, 1, 3);
  std::vector<std::pair<std::size_t, std::string>> close;
  for (const auto& entry : registry.All()) {
    const std::size_t distance = EditDistance(name, entry.first);
    // A distance of 0 is the name itself, so it is not offered as a suggestion.
    if (distance > 0 && distance <= limit) close.emplace_back(distance, entry.first);
  }
  // A stable sort keeps the registry's order among names at equal distance.
  std::stable_sort(close.begin(), close.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < close.size() && i < kMostNames; ++i) {
    names.push_back(close[i].second);
  }
  return names;
}

}  // namespace ardvane
