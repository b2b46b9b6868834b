#include "core/controls.h"

#include "store/register_catalog.h"

namespace ardvane {

Controls::Controls()
    : SupportedRegistersBox(registry, "SupportedRegistersBox", RegisterListTexts()),
      EnabledRegistersBox(registry, "EnabledRegistersBox", RegisterListTexts()) {}

}  // namespace ardvane
