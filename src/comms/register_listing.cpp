#include "comms/register_listing.h"

#include <string>

#include "core/controls.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// The titles of the three filters.
constexpr const char* kTitles[] = {"Supported registers only",
                                   "Supported and enabled registers only", "All registers"};

}  // namespace

RegisterListing::RegisterListing(Controls& ui, MeterState& state, MainSettings& main)
    : ui_(ui), state_(state), main_(main) {}

void RegisterListing::ReadRegistersButtonClick() {
  MemoControl& box = ui_.CommsBox;
  box.Clear();
  const int filter = ui_.RegisterReadControl.Index();
  if (filter >= 0) box.AddLine(kTitles[filter]);
  box.AddLine("");
  box.AddLine("Reg\tName\t\t\t\tValue");
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterInfo& info = kRegisterCatalog[i];
    if (info.listing_tabs == 0 || (!info.fixed && !PassesFilter(i))) continue;
    // The listing drops the space that ends some list texts.
    std::string label = info.list_text;
    label.erase(label.find_last_not_of(' ') + 1);
    box.AddLine(label + std::string(info.listing_tabs, '\t') + state_.UUT_Registers[i]);
  }
}

void RegisterListing::RegisterReadControlClick() {
  const int filter = ui_.RegisterReadControl.Index();
  if (filter < 0) return;
  const std::string value = std::to_string(filter);
  // Start-up selects the stored filter; the file then needs no write.
  if (main_.Read("SUPPORT", "RegisterRead") != value) {
    main_.Write("SUPPORT", "RegisterRead", value);
  }
}

bool RegisterListing::PassesFilter(int position) const {
  switch (ui_.RegisterReadControl.Index()) {
    case 0:
      return ui_.SupportedRegistersBox.Ticked(position);
    case 1:
      // The supported tick is not consulted.
      return ui_.EnabledRegistersBox.Ticked(position);
    case 2:
      return true;
    default:
      return false;
  }
}

}  // namespace ardvane
