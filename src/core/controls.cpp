#include "core/controls.h"

#include "comms/register_catalog.h"

namespace ardvane {

Controls::Controls()
    : SupportedRegistersBox(registry, "SupportedRegistersBox", RegisterListTexts()),
      EnabledRegistersBox(registry, "EnabledRegistersBox", RegisterListTexts()) {}

}  // namespace ardvane
