#ifndef ARDVANE_CORE_NEAREST_NAMES_H_
#define ARDVANE_CORE_NEAREST_NAMES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "core/control_registry.h"

namespace ardvane {

// The Levenshtein distance of two texts: the fewest characters inserted, deleted or replaced
// to turn one into the other.
std::size_t EditDistance(const std::string& a, const std::string& b);

// The names of the registry nearest to a name it does not hold, by edit distance: at most
// three, nearest first (in the registry's order among equals), and only those close enough to
// be a slip of the keyboard (a distance of 3 at most, and of half the name's length at most).
std::vector<std::string> NearestNames(const ControlRegistry& registry, const std::string& name);

}  // namespace ardvane

#endif  // ARDVANE_CORE_NEAREST_NAMES_H_
