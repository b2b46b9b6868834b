/*
 * Builds the meter settings page in its constructor from three columns: radio groups above the
 * algorithm box, the features box, and a register column that takes all the spare width. The Make
 * functions return layouts or widgets for the constructor to place. AddField and FieldWidth give
 * each feature field its own row in a three-column grid of caption, field and optional unit, with
 * every field the same fixed width. Each widget takes one control from Controls and the shared
 * ViewRegistry.
 */
#include "ui/meter_settings_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/action_button.h"
#include "ui/caption_label.h"
#include "ui/check_list_widget.h"
#include "ui/field_edit.h"
#include "ui/radio_group.h"
#include "ui/switch_box.h"

namespace ardvane {

namespace {

// Fields are wide enough for a 13-digit decoder reference number.
constexpr int kFieldCharacters = 13;

// Column 0, the captions, takes the spare width, so the fixed-width fields and their units line up
// at the right; rows sit 2 pixels apart.
QGridLayout* FormGrid() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  grid->setColumnStretch(0, 1);
  return grid;
}

}  // namespace

MeterSettingsPage::MeterSettingsPage(ViewRegistry& views, Controls& ui, QWidget* parent)
    : QWidget(parent), views_(views), ui_(ui) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(6);
  // Only the register column stretches; the meter column and the features box keep their preferred
  // widths.
  columns->addLayout(MakeMeterColumn(), 0);
  columns->addWidget(MakeFeatures(), 0);
  columns->addLayout(MakeRegisterColumn(), 1);
}

QLayout* MeterSettingsPage::MakeMeterColumn() {
  auto* column = new QVBoxLayout;
  column->addWidget(new RadioGroup(views_, ui_.MeterTypeBox, QStringLiteral("Meter  Type"),
                                   QStringLiteral("Select what type of meter you want to simulate"),
                                   2, this));
  column->addWidget(new RadioGroup(views_, ui_.PhasesBox, QStringLiteral("Phases"),
                                   QStringLiteral("Select how many phases the meter has"), 2,
                                   this));
  column->addWidget(MakeAlgos());
  // The stretch keeps the radio groups and the algorithm box at the top of the column.
  column->addStretch();
  return column;
}

QWidget* MeterSettingsPage::MakeAlgos() {
  auto* group = new QGroupBox(QStringLiteral("Algos"), this);
  group->setObjectName(QStringLiteral("AlgosBox"));
  auto* layout = new QVBoxLayout(group);
  auto* selectors = new QHBoxLayout;
  selectors->addWidget(new RadioGroup(views_, ui_.KeyTypeBox, QStringLiteral("KeyType"),
                                      QStringLiteral("Select the keytype for the meter key"), 2,
                                      group));
  selectors->addWidget(new RadioGroup(views_, ui_.EATypeBox, QStringLiteral("EA Type"),
                                      QStringLiteral("Select which algorithm the meter uses"), 1,
                                      group));
  layout->addLayout(selectors);

  layout->addWidget(new QLabel(QStringLiteral("Meter Key (Hex)"), group));
  auto* key = new FieldEdit(views_, ui_.MeterKeyBox,
                            QStringLiteral("Enter 16 (STA) or 32 (Misty1) Hex digits"), group);
  key->setProperty("role", QStringLiteral("mono"));
  layout->addWidget(key);

  auto* ken = new QHBoxLayout;
  ken->addWidget(new CaptionLabel(views_, ui_.KENLabel, group));
  auto* ken_field =
      new FieldEdit(views_, ui_.KENBox, QStringLiteral("Enter Hex or Decimal KEN"), group);
  // The KEN field has a fixed 70-pixel width, unlike the fields sized by FieldWidth.
  ken_field->setFixedWidth(70);
  ken->addWidget(ken_field);
  ken->addWidget(new SwitchBox(views_, ui_.HEXKEN, QStringLiteral("HEX"),
                               QStringLiteral("Convert between HEX and Decimal KEN"), group));
  // The stretch keeps the caption, the field and the HEX switch together at the left.
  ken->addStretch();
  layout->addLayout(ken);

  layout->addWidget(new RadioGroup(
      views_, ui_.CTSDefaultsBox, QStringLiteral("CTS Defaults"),
      QStringLiteral(
          "Set the meter to the default configurations as specified in the  CTS test documents"),
      2, group));
  return group;
}

QWidget* MeterSettingsPage::MakeFeatures() {
  auto* group = new QGroupBox(QStringLiteral("Meter Features"), this);
  group->setObjectName(QStringLiteral("MeterFeaturesBox"));
  auto* layout = new QVBoxLayout(group);

  auto* switches = new QGridLayout;
  struct Switch {
    SwitchControl* control;
    const char* caption;
    const char* hint;
  };
  const Switch entries[] = {
      {&ui_.TamperBox, "Tamper Detect", "Enable tamper detect"},
      {&ui_.PhaseImbalanceBox, "Phase Imbalance", "Enable Phase imbalance support"},
      {&ui_.LockoutEnabledBox, "Lockout Enabled", "Enable token lockout through VIZ07"},
      {&ui_.KENSupportedBox, "KEN Supported", "Select if the meter supports KEN"},
      {&ui_.DisconnectInTamper, "Disconnect Load in Tamper",
       "Select whether the load is disconnected in a tampered state"},
  };
  // Five switches in two columns: index i goes to row i / 2 and column i % 2, so the fifth, at
  // index 4, sits alone in column 0 of row 2.
  for (int i = 0; i < 5; ++i) {
    switches->addWidget(
        new SwitchBox(views_, *entries[i].control, QString::fromLatin1(entries[i].caption),
                      QString::fromLatin1(entries[i].hint), group),
        i / 2, i % 2);
  }
  layout->addLayout(switches);

  auto* selectors = new QHBoxLayout;
  selectors->addWidget(new RadioGroup(
      views_, ui_.NoOfKCTBox, QStringLiteral("No of KCT"),
      QStringLiteral("Number of keychange tokens supported (note: always 4 for EA=11)"), 2, group));
  selectors->addWidget(
      new RadioGroup(views_, ui_.TokenCarrierBox, QStringLiteral("Token Carrier"),
                     QStringLiteral("Select the Token Carrier supported by the meter"), 2, group));
  layout->addLayout(selectors);
  layout->addLayout(MakeFeatureFields());
  // The stretch keeps the switches, the selectors and the fields at the top of the box.
  layout->addStretch();
  return group;
}

QLayout* MeterSettingsPage::MakeFeatureFields() {
  QGridLayout* grid = FormGrid();
  // The lambda turns the C strings into QString for AddField; an empty unit adds no unit label.
  auto add = [&](TextControl& control, const char* caption, const char* hint, const char* unit) {
    AddField(grid, control, QString::fromLatin1(caption), QString::fromLatin1(hint),
             QString::fromLatin1(unit));
  };
  // AddField places each row under the ones already in the grid, so the rows appear in call order.
  add(ui_.MaxCreditBox, "Max Credit",
      "The maximum credit that the meter will hold in its credit register", "units");
  add(ui_.LockoutTimeBox, "Lockout Time Remaining",
      "The amount of time remaining in the token lockout period", "Sec");
  add(ui_.KCTTimeoutBox, "KCT Timeout",
      "Select how many seconds it takes for the meter to time out of a KCT operation", "Sec");
  add(ui_.MeterCreditBox, "Meter Credit", "Current value of the meter credit register", "0.1 kWh");
  add(ui_.MeterLoadBox1, "Meter Load (Ph1)", "Phase 1 load in watts", "Watts");
  add(ui_.MeterLoadBox2, "Meter Load (Ph 2)", "Phase 2 load in watts", "Watts");
  add(ui_.MeterLoadBox3, "Meter Load (Ph 3)", "Phase 3 load in watts", "Watts");
  add(ui_.KRNBox, "KRN", "Values 0 - 9", "");
  add(ui_.TIBox, "Tariff Index", "Values 00 to 99", "");
  add(ui_.DRNNumberBox, "DRN Number", "Enter 11 or 13 decimal digits", "");
  add(ui_.LockoutTimeIncrement, "LockoutTime Inc", "Enter up to 3 decimal digits (seconds)", "");
  add(ui_.FirmwareVersion, "Firmware Ver", "Enter 4 digits, with leading zeros", "");

  // The token identifier field has its button where the other fields have their caption.
  const int row = grid->rowCount();
  // row was read before the button went in, so the button and the field share one row below the
  // last field.
  grid->addWidget(new ActionButton(views_, ui_.Button1, QStringLiteral("Init TID Stack"),
                                   QStringLiteral("Initialize the TID stack to the value in the "
                                                  "edit box"),
                                   this),
                  row, 0);
  auto* tid = new FieldEdit(views_, ui_.TIDBox,
                            QStringLiteral("Enter valid Hex digits only please (0-9, A-F)"), this);
  // The same width as the fields above, so the TID field lines up with them in column 1.
  tid->setFixedWidth(FieldWidth());
  grid->addWidget(tid, row, 1);
  return grid;
}

void MeterSettingsPage::AddField(QGridLayout* grid, TextControl& control, const QString& caption,
                                 const QString& hint, const QString& unit) {
  // rowCount is read before anything is added, so caption, field and unit all go on the same new
  // row.
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(caption, this), row, 0);
  auto* field = new FieldEdit(views_, control, hint, this);
  field->setFixedWidth(FieldWidth());
  grid->addWidget(field, row, 1);
  // Fields with an empty unit leave column 2 empty in their row.
  if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, this), row, 2);
}

int MeterSettingsPage::FieldWidth() const {
  // Thirteen zeros measured in the page font, plus 14 pixels; with 8-pixel digits that gives 104 +
  // 14 = 118.
  return fontMetrics().horizontalAdvance(QString(kFieldCharacters, QLatin1Char('0'))) + 14;
}

QLayout* MeterSettingsPage::MakeRegisterColumn() {
  auto* column = new QVBoxLayout;
  // Each list gets its own captioned group box; the caption and hint strings become QString, and
  // columns is passed on to CheckListWidget.
  auto list = [this](CheckListControl& control, const char* caption, const char* hint,
                     int columns) {
    auto* group = new QGroupBox(QString::fromLatin1(caption), this);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(
        new CheckListWidget(views_, control, QString::fromLatin1(hint), columns, group));
    return group;
  };
  // The supported and enabled lists share the column's spare height equally, at stretch 3 each,
  // while the test token list and the radio group below keep their own heights.
  column->addWidget(
      list(ui_.SupportedRegistersBox, "Supported Registers", "Register supported by the meter", 1),
      3);
  column->addWidget(list(ui_.EnabledRegistersBox, "Enabled Registers",
                         "registers enabled for read/write operations", 1),
                    3);
  column->addWidget(list(ui_.TestDisplayBox, "Test/Display Tokens Supported", "", 2), 0);
  column->addWidget(
      new RadioGroup(views_, ui_.RegisterReadControl, QStringLiteral("Register READ control"),
                     QStringLiteral("Select which registers are displayed in the "
                                    "\"Read Registers\" function in the meter panel"),
                     3, this),
      0);
  return column;
}

}  // namespace ardvane
