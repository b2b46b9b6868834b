/*
 * Builds the meter panel page once, in its constructor. It is made from widgets that each take one
 * control from Controls and the shared ViewRegistry, so the page keeps no state beyond those two
 * references. The meter front goes on the left with stretch 4, and a column on the right with
 * stretch 5. That column stacks the token entry, the set-up and tests side by side, and the comms
 * log, which alone takes the spare height. Each Make function creates one part with this page as
 * parent and returns it for the caller to place; object names and role properties tag the parts.
 */
#include "ui/meter_panel_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/action_button.h"
#include "ui/caption_label.h"
#include "ui/display_readout.h"
#include "ui/field_edit.h"
#include "ui/lamp_widget.h"
#include "ui/log_view.h"
#include "ui/next_start_note.h"
#include "ui/picture_widget.h"
#include "ui/selector_combo.h"
#include "ui/switch_box.h"

namespace ardvane {

namespace {

// Colours of the display's ink.
const QColor kInk(0x9b, 0xf0, 0xcf);
// Green, red and amber are shared by the display's state icons and the set-up's TX and RX lamps.
const QColor kGreen(0x5c, 0xdb, 0x8b);
const QColor kRed(0xff, 0x6b, 0x5e);
const QColor kAmber(0xff, 0xb8, 0x4d);

// The meter type icons are drawn smaller than the tamper and latch state icons at the right of the
// same row.
constexpr int kTypeIconSize = 32;
constexpr int kStateIconSize = 36;

// Keypad keys grow with the window between these sizes.
constexpr QSize kSmallestKey(48, 34);
constexpr QSize kLargestKey(104, 72);

}  // namespace

MeterPanelPage::MeterPanelPage(ViewRegistry& views, Controls& ui, QWidget* parent)
    : QWidget(parent), views_(views), ui_(ui) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(10, 10, 10, 10);
  columns->setSpacing(10);
  // Stretches 4 and 5 split the width left after margins and spacing into four ninths and five
  // ninths, as far as the parts' minimum and maximum sizes allow.
  columns->addWidget(MakeMeterFront(), 4);

  auto* bench = new QVBoxLayout;
  bench->setSpacing(8);
  bench->addWidget(MakeTokenEntry());
  auto* middle = new QHBoxLayout;
  middle->setSpacing(8);
  middle->addWidget(MakeSetup(), 1);
  middle->addWidget(MakeTests(), 1);
  bench->addLayout(middle);
  // Only the log has a stretch in the right column, so token entry and the set-up and tests row
  // keep their heights and the log gets the rest.
  bench->addWidget(MakeCommsLog(), 1);
  columns->addLayout(bench, 5);
}

QWidget* MeterPanelPage::MakeMeterFront() {
  auto* front = new QFrame(this);
  front->setObjectName(QStringLiteral("MeterFront"));
  auto* layout = new QVBoxLayout(front);
  layout->setContentsMargins(14, 10, 14, 14);
  layout->setSpacing(10);

  auto* header = new QHBoxLayout;
  // The meter caption takes the spare width of the header; the other caption keeps its own width
  // at the right.
  header->addWidget(new CaptionLabel(views_, ui_.MeterLabel, front), 1);
  header->addWidget(new CaptionLabel(views_, ui_.TCTLabel, front), 0, Qt::AlignRight);
  layout->addLayout(header);
  // The display and the lower part share the front's height 2 to 3.
  layout->addWidget(MakeDisplay(), 2);

  auto* lower = new QHBoxLayout;
  lower->setSpacing(14);
  auto* keypad = new QVBoxLayout;
  // Once the keypad reaches its largest size, the stretch below it takes the height it cannot, so
  // the keypad stays at the top.
  keypad->addWidget(MakeKeypad(), 1);
  keypad->addStretch(0);
  lower->addLayout(keypad, 3);
  // The keypad and the load controls share the width 3 to 2.
  lower->addWidget(MakeLoadControls(), 2);
  layout->addLayout(lower, 3);
  // One line under the keypad: the load of three phases is a long text.
  layout->addWidget(new CaptionLabel(views_, ui_.LoadLabel, front));
  return front;
}

QWidget* MeterPanelPage::MakeDisplay() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(14, 8, 14, 8);
  layout->setSpacing(2);

  auto* indicators = new QHBoxLayout;
  indicators->setSpacing(6);
  indicators->addWidget(new PictureWidget(views_, ui_.ElectricityImage, MeterIcon::kElectricity,
                                          kInk, kTypeIconSize, panel));
  indicators->addWidget(
      new PictureWidget(views_, ui_.WaterImage, MeterIcon::kWater, kInk, kTypeIconSize, panel));
  indicators->addWidget(
      new PictureWidget(views_, ui_.GasImage, MeterIcon::kGas, kInk, kTypeIconSize, panel));
  indicators->addWidget(
      new PictureWidget(views_, ui_.TimeImage, MeterIcon::kTime, kInk, kTypeIconSize, panel));
  indicators->addWidget(new PictureWidget(views_, ui_.CurrencyImage, MeterIcon::kCurrency, kInk,
                                          kTypeIconSize, panel));
  // The stretch pushes the tamper and latch icons to the right end, away from the type icons.
  indicators->addStretch();
  indicators->addWidget(new PictureWidget(views_, ui_.TamperImage, MeterIcon::kTamper, kAmber,
                                          kStateIconSize, panel));
  // The closed and open latch each have their own control and icon, green for closed and red for
  // open.
  indicators->addWidget(new PictureWidget(views_, ui_.LatchOnImage, MeterIcon::kLatchClosed, kGreen,
                                          kStateIconSize, panel));
  indicators->addWidget(new PictureWidget(views_, ui_.LatchOffImage, MeterIcon::kLatchOpen, kRed,
                                          kStateIconSize, panel));
  layout->addLayout(indicators);

  auto* reading = new QHBoxLayout;
  reading->setSpacing(8);
  // The readout takes all the width that the fixed-width unit label leaves.
  reading->addWidget(new DisplayReadout(views_, ui_.CreditDisplay, panel), 1);
  auto* unit = new CaptionLabel(views_, ui_.UnitLabel, panel);
  // Bottom-left alignment puts the unit at the bottom of the row, next to the readout.
  unit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  // Wide enough for every unit and the display test's "888", so the digits stay still.
  unit->ensurePolished();
  int unit_width = 0;
  for (const char* text : {"kWh", "min", "888"}) {
    unit_width = std::max(unit_width, unit->fontMetrics().horizontalAdvance(QLatin1String(text)));
  }
  // Two spare pixels go on top of the widest text: widths of 30, 26 and 33 give a fixed width of
  // 35.
  unit->setFixedWidth(unit_width + 2);
  reading->addWidget(unit, 0);
  layout->addLayout(reading, 1);

  auto* annunciators = new QHBoxLayout;
  annunciators->setSpacing(14);
  // The three annunciators share the role "annunciator" and sit at the left, with the stretch
  // after them taking the rest of the row.
  for (TextControl* caption : {&ui_.OverLoadLabel, &ui_.PhaseImbLabel, &ui_.LockoutLabel}) {
    auto* label = new CaptionLabel(views_, *caption, panel);
    label->setProperty("role", QStringLiteral("annunciator"));
    annunciators->addWidget(label);
  }
  annunciators->addStretch();
  layout->addLayout(annunciators);
  return panel;
}

QWidget* MeterPanelPage::MakeKeypad() {
  auto* keypad = new QFrame(this);
  keypad->setObjectName(QStringLiteral("Panel2"));
  auto* grid = new QGridLayout(keypad);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(8);
  struct Key {
    ButtonControl* control;
    const char* caption;
  };
  // Keys are listed in reading order. Index i goes to row i / 3 and column i % 3, so "<" at index
  // 9 lands in row 3, column 0.
  const Key keys[] = {{&ui_.OneKey, "1"},   {&ui_.TwoKey, "2"},   {&ui_.ThreeKey, "3"},
                      {&ui_.FourKey, "4"},  {&ui_.FiveKey, "5"},  {&ui_.SixKey, "6"},
                      {&ui_.SevenKey, "7"}, {&ui_.EightKey, "8"}, {&ui_.NineKey, "9"},
                      {&ui_.BackKey, "<"},  {&ui_.ZeroKey, "0"},  {&ui_.HashKey, "#"}};
  for (int i = 0; i < 12; ++i) {
    auto* key = new ActionButton(views_, *keys[i].control, QString::fromLatin1(keys[i].caption),
                                 QString(), keypad);
    key->setProperty("role", QStringLiteral("key"));
    key->setMinimumSize(kSmallestKey);
    key->setMaximumSize(kLargestKey);
    // Expanding keys share the grid's space evenly, each held between the smallest and largest key
    // sizes.
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A click on a key leaves the keyboard focus where it was.
    key->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(key, i / 3, i % 3);
  }
  // The keypad grows with the window up to its largest keys, then stays at the top.
  keypad->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  const QMargins margins = grid->contentsMargins();
  // The largest keys plus spacing and margins: 3 x 104 + 2 x 8 + 10 + 10 = 348 wide and 4 x 72 + 3
  // x 8 + 10 + 10 = 332 high.
  keypad->setMaximumSize(
      3 * kLargestKey.width() + 2 * grid->spacing() + margins.left() + margins.right(),
      4 * kLargestKey.height() + 3 * grid->spacing() + margins.top() + margins.bottom());
  return keypad;
}

QWidget* MeterPanelPage::MakeLoadControls() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(new LampWidget(views_, ui_.LoadLight, QStringLiteral("Load pulse"),
                                   QColor(0xff, 0x4d, 0x4d), box));
  layout->addWidget(
      new SwitchBox(views_, ui_.ConnectLoad, QStringLiteral("Connect Load"), QString(), box));
  layout->addWidget(
      new SwitchBox(views_, ui_.TamperCheckBox, QStringLiteral("Tamper"), QString(), box));
  // The stretch keeps the lamp and the two switches at the top of their column.
  layout->addStretch();
  return box;
}

QWidget* MeterPanelPage::MakeTokenEntry() {
  auto* group = new QGroupBox(QStringLiteral("Token"), this);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(12);
  // The caption on row 0 and the switch on row 2 each span both columns, over the field and the
  // button.
  grid->addWidget(new QLabel(QStringLiteral("Enter Token Here"), group), 0, 0, 1, 2);
  auto* token = new FieldEdit(
      views_, ui_.TokenEntryBox,
      QStringLiteral("Enter 20 digits (or 24 digits with spaces after each 4 digits)"), group);
  token->setProperty("role", QStringLiteral("token"));
  // The placeholder shows only while the field is empty; the longer text goes to FieldEdit as its
  // third argument.
  token->setPlaceholderText(QStringLiteral("20-digit token"));
  grid->addWidget(token, 1, 0);
  auto* send =
      new ActionButton(views_, ui_.SendToken, QStringLiteral("Enter Token"),
                       QStringLiteral("Send the token in the token box to the meter"), group);
  send->setProperty("role", QStringLiteral("primary"));
  grid->addWidget(send, 1, 1);
  grid->addWidget(
      new SwitchBox(views_, ui_.TokenEntryTickBox,
                    QStringLiteral("Clear token entry box after processing"), QString(), group),
      2, 0, 1, 2);
  // Column 0, the token field, takes all spare width; the button keeps its own size.
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* MeterPanelPage::MakeSetup() {
  auto* group = new QGroupBox(QStringLiteral("Setup"), this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(10);
  grid->addWidget(new QLabel(QStringLiteral("Com Port"), group), 0, 0);
  grid->addWidget(new SelectorCombo(views_, ui_.ComPortBox,
                                    QStringLiteral("Select the comm port for VIZ07 comms"), group),
                  0, 1);
  grid->addWidget(new QLabel(QStringLiteral("BAUD"), group), 1, 0);
  grid->addWidget(
      new SelectorCombo(views_, ui_.BaudBox,
                        QStringLiteral("Select the BAUD rate for the comm port"), group),
      1, 1);
  grid->addWidget(new SwitchBox(views_, ui_.CommPortEnabled, QStringLiteral("Enable Comm Port"),
                                QStringLiteral("Enable or disble the comm port"), group),
                  2, 0, 1, 2);
  // The switch is stored at once but opens or closes the port only at the next start.
  grid->addWidget(new NextStartNote(views_, ui_.CommPortEnabled, group), 4, 0, 1, 2);
  auto* lamps = new QHBoxLayout;
  lamps->setSpacing(18);
  lamps->addWidget(new LampWidget(views_, ui_.TX, QStringLiteral("TX"), kGreen, group));
  lamps->addWidget(new LampWidget(views_, ui_.RX, QStringLiteral("RX"), kAmber, group));
  lamps->addStretch();
  // Row 3 lies between the switch and the note, which was added first at row 4. Rows are given
  // explicitly, so the order of the calls does not decide the order on screen.
  grid->addLayout(lamps, 3, 0, 1, 2);
  // The combo column takes the spare width; the captions keep their own.
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* MeterPanelPage::MakeCommsLog() {
  auto* group = new QGroupBox(QStringLiteral("Comms"), this);
  auto* layout = new QVBoxLayout(group);
  // The log takes all the group's spare height, and the row of buttons keeps its own.
  layout->addWidget(new LogView(views_, ui_.CommsBox, group), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(
      new ActionButton(views_, ui_.ClearComms, QStringLiteral("Clear Window"), QString(), group));
  // Clear Window stays at the left, and the register and TID stack buttons are pushed to the
  // right.
  buttons->addStretch();
  buttons->addWidget(new ActionButton(views_, ui_.ReadRegistersButton,
                                      QStringLiteral("Read Registers"),
                                      QStringLiteral("Read the meter registers"), group));
  buttons->addWidget(new ActionButton(views_, ui_.DisplayTIDStack,
                                      QStringLiteral("Display TID Stack"),
                                      QStringLiteral("Display the TID stack"), group));
  layout->addLayout(buttons);
  return group;
}

QWidget* MeterPanelPage::MakeTests() {
  auto* group = new QGroupBox(QStringLiteral("Tests"), this);
  auto* grid = new QGridLayout(group);
  // The test button spans both columns above the lockout row.
  grid->addWidget(
      new ActionButton(views_, ui_.TIDTestButton, QStringLiteral("TIDTestButton"),
                       QStringLiteral("Run the 60 token TID test (clears the credit and sets a "
                                      "test meter key)"),
                       group),
      0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Lockout Time"), group), 1, 0);
  auto* lockout = new FieldEdit(views_, ui_.LockoutTime, QString(), group);
  // Users cannot type in it; it only shows the control's value.
  lockout->setReadOnly(true);
  grid->addWidget(lockout, 1, 1);
  return group;
}

}  // namespace ardvane
