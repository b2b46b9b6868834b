#ifndef ARDVANE_COMMS_REGISTER_LISTING_H_
#define ARDVANE_COMMS_REGISTER_LISTING_H_

namespace ardvane {

class Controls;
class MainSettings;
struct MeterState;

// The register listing of the comms window: the working copy of the registers under the filter
// of "Register READ control" (0 supported, 1 supported and enabled, 2 all).
class RegisterListing {
 public:
  RegisterListing(Controls& ui, MeterState& state, MainSettings& main);

  // "Read Registers": replaces the comms window's text with the title of the filter, an empty
  // line, a header, 2000 to 2003, the registers 2005 to 2028 that pass the filter, and FFFE.
  void ReadRegistersButtonClick();

  // The filter changed: it is stored; the listing on screen stays as it is.
  void RegisterReadControlClick();

 private:
  // Whether register 2005 to 2028 at a position passes the selected filter.
  bool PassesFilter(int position) const;

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_REGISTER_LISTING_H_
