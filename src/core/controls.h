/*
 * Holds each main-window control as a member built in place, each given the one registry and,
 * mostly, the name it is found by, along with its starting text, entries or flags. Members are
 * built in declaration order, so the registry exists before any control takes it, and Pages exists
 * before the four tabs that take it. Only the two register check lists are built by the
 * constructor, which fills them from the texts passed in. Meter wires handlers to these members,
 * and its lambdas capture them by reference, so the object stays where it was made.
 */
#ifndef ARDVANE_CORE_CONTROLS_H_
#define ARDVANE_CORE_CONTROLS_H_

#include <string>
#include <vector>

#include "core/button_control.h"
#include "core/check_list_control.h"
#include "core/control_registry.h"
#include "core/lamp_control.h"
#include "core/memo_control.h"
#include "core/page_control.h"
#include "core/page_tab_control.h"
#include "core/picture_control.h"
#include "core/selector_control.h"
#include "core/status_bar_control.h"
#include "core/switch_control.h"
#include "core/text_control.h"

namespace ardvane {

// Every control of the main window that the behaviour reads or writes, named as the window
// names it, with its state at creation. The registry finds each by name.
class Controls {
 public:
  // register_texts: the 44 texts of the two register lists.
  explicit Controls(const std::vector<std::string>& register_texts);
  // A copy's registry would hold the same Control pointers, and handlers wired by reference would
  // still reach this object's members.
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;

  // Declared before every control, so it is built before any of them is handed it and destroyed
  // after them all.
  ControlRegistry registry;

  // Pages and status bar.
  PageControl Pages{registry, "PageControl1"};
  // Each tab takes Pages, which is declared above it, and one page; the startup tab is the meter
  // panel.
  PageTabControl StartupTab{registry, Pages, Page::kMeterPanel};
  // Leaving this page commits the settings, through Meter::PageChanged.
  PageTabControl MeterSettingsTab{registry, Pages, Page::kMeterSettings};
  PageTabControl HomeTab{registry, Pages, Page::kHome};
  PageTabControl TrafficTab{registry, Pages, Page::kTraffic};
  StatusBarControl StatusBar1{registry, "StatusBar1"};

  // Containers: always shown.
  PictureControl Panel1{registry, "Panel1", true};
  PictureControl Panel2{registry, "Panel2", true};
  PictureControl GroupBox1{registry, "GroupBox1", true};
  PictureControl MeterFeaturesBox{registry, "MeterFeaturesBox", true};
  PictureControl AlgosBox{registry, "AlgosBox", true};

  // Meter panel: display.
  TextControl MeterLabel{registry, "MeterLabel", "kWh Meter"};
  TextControl TCTLabel{registry, "TCTLabel", "TCTxx"};
  TextControl CreditDisplay{registry, "CreditDisplay", "0"};
  TextControl UnitLabel{registry, "UnitLabel", "xx"};
  PictureControl LatchOffImage{registry, "LatchOffImage"};
  PictureControl LatchOnImage{registry, "LatchOnImage"};
  PictureControl TamperImage{registry, "TamperImage"};
  PictureControl ElectricityImage{registry, "ElectricityImage"};
  PictureControl WaterImage{registry, "WaterImage"};
  PictureControl GasImage{registry, "GasImage"};
  PictureControl TimeImage{registry, "TimeImage"};
  PictureControl CurrencyImage{registry, "CurrencyImage"};
  // These three texts pass false after their starting text, which the display texts above leave
  // out.
  TextControl OverLoadLabel{registry, "OverLoadLabel", "O/Load", false};
  TextControl PhaseImbLabel{registry, "PhaseImbLabel", "Ph Imbalance", false};
  TextControl LockoutLabel{registry, "LockoutLabel", "Lockout", false};

  // Meter panel: keypad.
  ButtonControl OneKey{registry, "OneKey"};
  ButtonControl TwoKey{registry, "TwoKey"};
  ButtonControl ThreeKey{registry, "ThreeKey"};
  ButtonControl FourKey{registry, "FourKey"};
  ButtonControl FiveKey{registry, "FiveKey"};
  ButtonControl SixKey{registry, "SixKey"};
  ButtonControl SevenKey{registry, "SevenKey"};
  ButtonControl EightKey{registry, "EightKey"};
  ButtonControl NineKey{registry, "NineKey"};
  ButtonControl ZeroKey{registry, "ZeroKey"};
  // Meter wires this key to send TokenEntry::kBackSpace instead of a digit.
  ButtonControl BackKey{registry, "BackKey"};
  ButtonControl HashKey{registry, "HashKey"};

  // Meter panel: serial setup and log.
  SelectorControl ComPortBox{registry, "ComPortBox", {}};
  // Position 5, counting from zero, is "9600" in this list.
  SelectorControl BaudBox{
      registry, "BaudBox", {"300", "600", "1200", "2400", "4800", "9600", "19200"}, 5};
  SwitchControl CommPortEnabled{registry, "CommPortEnabled"};
  LampControl TX{registry, "TX"};
  LampControl RX{registry, "RX"};
  MemoControl CommsBox{registry, "CommsBox"};
  // Meter wires this button to clear CommsBox.
  ButtonControl ClearComms{registry, "ClearComms"};

  // Meter panel: load, token entry, tests.
  SwitchControl ConnectLoad{registry, "ConnectLoad"};
  LampControl LoadLight{registry, "LoadLight"};
  TextControl LoadLabel{registry, "LoadLabel", "Meter Load: ", false};
  ButtonControl ReadRegistersButton{registry, "ReadRegistersButton"};
  // A carriage return here clicks SendToken, and opening the meter panel gives this box the focus.
  TextControl TokenEntryBox{registry, "TokenEntryBox", "", true, 24};
  ButtonControl SendToken{registry, "SendToken"};
  SwitchControl TamperCheckBox{registry, "TamperCheckBox"};
  ButtonControl TIDTestButton{registry, "TIDTestButton"};
  TextControl LockoutTime{registry, "LockoutTime", "0"};
  SwitchControl TokenEntryTickBox{registry, "TokenEntryTickBox", true};
  ButtonControl DisplayTIDStack{registry, "DisplayTIDStack"};

  // Settings page: selectors.
  SelectorControl MeterTypeBox{registry,
                               "MeterTypeBox",
                               {"Electricity (kWh)", "Water", "Gas", "Time", "Elect Currency",
                                "Water Currency", "Gas Currency", "Time Currency"}};
  SelectorControl PhasesBox{registry, "PhasesBox", {"1 Phase", "3 Phase"}};
  SelectorControl NoOfKCTBox{registry, "NoOfKCTBox", {"2", "3", "4"}};
  SelectorControl TokenCarrierBox{registry, "TokenCarrierBox", {"TCT=01", "TCT=02", "TCT=08"}};
  // Position 2 of this list is "DUTK".
  SelectorControl KeyTypeBox{registry, "KeyTypeBox", {"DITK", "DDTK", "DUTK", "DCTK"}, 2};
  SelectorControl EATypeBox{registry, "EATypeBox", {"EA=07 (STA)", "EA=11 (Misty1)"}};
  // Position 0 of this list is "CTS00".
  SelectorControl CTSDefaultsBox{registry,
                                 "CTSDefaultsBox",
                                 {"CTS00", "CTS01(D01)", "CTS02(E01)", "CTS03(E02)", "CTS04(E03)",
                                  "CTS05(F01)", "CTS06(F02)", "CTS07(F03)"},
                                 0};
  // Position 2 is "All", the last of the three entries.
  SelectorControl RegisterReadControl{
      registry, "RegisterReadControl", {"Supported", "Supported and Enabled", "All"}, 2};

  // Settings page: switches.
  SwitchControl TamperBox{registry, "TamperBox"};
  SwitchControl PhaseImbalanceBox{registry, "PhaseImbalanceBox"};
  SwitchControl LockoutEnabledBox{registry, "LockoutEnabledBox"};
  SwitchControl KENSupportedBox{registry, "KENSupportedBox"};
  SwitchControl DisconnectInTamper{registry, "DisconnectInTamper"};
  SwitchControl HEXKEN{registry, "HEXKEN", true};

  // Settings page: fields.
  TextControl MaxCreditBox{registry, "MaxCreditBox"};
  TextControl LockoutTimeBox{registry, "LockoutTimeBox"};
  TextControl KCTTimeoutBox{registry, "KCTTimeoutBox", "", true, 3};
  TextControl MeterCreditBox{registry, "MeterCreditBox"};
  TextControl MeterLoadBox1{registry, "MeterLoadBox1", "1200"};
  TextControl MeterLoadBox2{registry, "MeterLoadBox2", "0"};
  TextControl MeterLoadBox3{registry, "MeterLoadBox3", "0"};
  // The starting text "5A45A1" has six characters, the same as the number that follows it.
  TextControl TIDBox{registry, "TIDBox", "5A45A1", true, 6};
  // Meter wires this button to the TID history, as it does DisplayTIDStack.
  ButtonControl Button1{registry, "Button1"};
  TextControl KRNBox{registry, "KRNBox", "", true, 1};
  TextControl TIBox{registry, "TIBox", "", true, 2};
  TextControl DRNNumberBox{registry, "DRNNumberBox", "", true, 13};
  TextControl LockoutTimeIncrement{registry, "LockoutTimeIncrement", "5", true, 3};
  TextControl FirmwareVersion{registry, "FirmwareVersion", "0102"};
  TextControl MeterKeyBox{registry, "MeterKeyBox", "", true, 32};
  TextControl KENBox{registry, "KENBox", "", true, 3};
  TextControl KENLabel{registry, "KENLabel", "KEN (Hex)"};

  // Settings page: check lists.
  CheckListControl SupportedRegistersBox;
  CheckListControl EnabledRegistersBox;
  // Six entries; Meter passes the index of a clicked check to the display tests.
  CheckListControl TestDisplayBox{registry,
                                  "TestDisplayBox",
                                  {"Test 6 Reader", "Test 7 MPL", "Test 8 Tamper", "Test 9 Load",
                                   "Test 11 Unbal", "Test 16 SGC"}};
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_CONTROLS_H_
