/*
 * Builds both register check lists from the same texts, with the registry already built because
 * Controls declares it first.
 */
#include "core/controls.h"

namespace ardvane {

Controls::Controls(const std::vector<std::string>& register_texts)
    : SupportedRegistersBox(registry, "SupportedRegistersBox", register_texts),
      EnabledRegistersBox(registry, "EnabledRegistersBox", register_texts) {}

}  // namespace ardvane
