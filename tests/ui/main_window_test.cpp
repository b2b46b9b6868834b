/*
 * Checks, through the shared WindowTest fixture, that the main window and the meter's UI model
 * agree in both directions: captions, tool tips and label texts, the tab layout and focus on a
 * page change, model setters showing in the widgets, and user input coming back into the model.
 * Caption reads a widget's visible text by its type, and ClickIndicator clicks a check box or
 * radio button near its left end. Handlers set on the model (click, exit, page change) serve as
 * counters or event logs, so the tests can pin down when, and in what order, the window calls
 * them.
 */
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>

#include "window_fixture.h"

namespace ardvane::testing {
namespace {

// What a widget shows as its caption: a button's text, a group's title, a label's text.
QString Caption(QWidget* widget) {
  // The casts are tried in turn, and the first that fits gives the text; any other widget type
  // gives an empty string.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  // A line edit's caption is its current text, so TIDBox is expected to read "5A45A1".
  if (auto* field = qobject_cast<QLineEdit*>(widget)) return field->text();
  return QString();
}

// Clicks a check box or radio button on its indicator, at its left end.
void ClickIndicator(QWidget* button) {
  // The point is 8 pixels in from the left and halfway down, so a box 20 pixels high is clicked at
  // (8, 10).
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

TEST_F(WindowTest, ControlsShowTheirCaptionsAndHints) {
  struct Case {
    const char* name;
    const char* caption;
    const char* hint;
  };
  // A nullptr caption or hint leaves that property unchecked, while "" requires it to be empty.
  const Case cases[] = {
      {"SendToken", "Enter Token", "Send the token in the token box to the meter"},
      {"TokenEntryBox", "", "Enter 20 digits (or 24 digits with spaces after each 4 digits)"},
      {"TokenEntryTickBox", "Clear token entry box after processing", ""},
      {"ComPortBox", "", "Select the comm port for VIZ07 comms"},
      {"BaudBox", "", "Select the BAUD rate for the comm port"},
      {"CommPortEnabled", "Enable Comm Port", "Enable or disble the comm port"},
      {"GroupBox1", "Setup", ""},
      {"ClearComms", "Clear Window", ""},
      {"ReadRegistersButton", "Read Registers", "Read the meter registers"},
      {"DisplayTIDStack", "Display TID Stack", "Display the TID stack"},
      {"ConnectLoad", "Connect Load", ""},
      {"TamperCheckBox", "Tamper", ""},
      {"TIDTestButton", "TIDTestButton", nullptr},
      {"OverLoadLabel", "O/Load", ""},
      {"PhaseImbLabel", "Ph Imbalance", ""},
      {"LockoutLabel", "Lockout", ""},
      {"HashKey", "#", ""},
      {"BackKey", "<", ""},
      {"ZeroKey", "0", ""},
      {"MeterTypeBox", "Meter  Type", "Select what type of meter you want to simulate"},
      {"PhasesBox", "Phases", "Select how many phases the meter has"},
      {"MeterFeaturesBox", "Meter Features", ""},
      {"TamperBox", "Tamper Detect", "Enable tamper detect"},
      {"PhaseImbalanceBox", "Phase Imbalance", "Enable Phase imbalance support"},
      {"NoOfKCTBox", "No of KCT",
       "Number of keychange tokens supported (note: always 4 for EA=11)"},
      {"TokenCarrierBox", "Token Carrier", "Select the Token Carrier supported by the meter"},
      {"LockoutEnabledBox", "Lockout Enabled", "Enable token lockout through VIZ07"},
      {"KENSupportedBox", "KEN Supported", "Select if the meter supports KEN"},
      {"MaxCreditBox", nullptr,
       "The maximum credit that the meter will hold in its credit register"},
      {"KCTTimeoutBox", nullptr,
       "Select how many seconds it takes for the meter to time out of a KCT operation"},
      {"MeterLoadBox2", nullptr, "Phase 2 load in watts"},
      {"TIDBox", "5A45A1", "Enter valid Hex digits only please (0-9, A-F)"},
      {"Button1", "Init TID Stack", "Initialize the TID stack to the value in the edit box"},
      {"KRNBox", nullptr, "Values 0 - 9"},
      {"TIBox", nullptr, "Values 00 to 99"},
      {"DRNNumberBox", nullptr, "Enter 11 or 13 decimal digits"},
      {"LockoutTimeIncrement", nullptr, "Enter up to 3 decimal digits (seconds)"},
      {"FirmwareVersion", nullptr, "Enter 4 digits, with leading zeros"},
      {"DisconnectInTamper", "Disconnect Load in Tamper",
       "Select whether the load is disconnected in a tampered state"},
      {"AlgosBox", "Algos", ""},
      {"KeyTypeBox", "KeyType", "Select the keytype for the meter key"},
      {"EATypeBox", "EA Type", "Select which algorithm the meter uses"},
      {"MeterKeyBox", nullptr, "Enter 16 (STA) or 32 (Misty1) Hex digits"},
      {"KENBox", nullptr, "Enter Hex or Decimal KEN"},
      {"HEXKEN", "HEX", "Convert between HEX and Decimal KEN"},
      {"CTSDefaultsBox", "CTS Defaults",
       "Set the meter to the default configurations as specified in the  CTS test documents"},
      {"SupportedRegistersBox", nullptr, "Register supported by the meter"},
      {"EnabledRegistersBox", nullptr, "registers enabled for read/write operations"},
      {"RegisterReadControl", "Register READ control",
       "Select which registers are displayed in the \"Read Registers\" function in the meter "
       "panel"},
  };
  // The token box's caption is its empty text, so its placeholder is checked here on its own.
  EXPECT_EQ(Find<QLineEdit>("TokenEntryBox")->placeholderText(), QStringLiteral("20-digit token"));
  for (const Case& c : cases) {
    QWidget* widget = Find(c.name);
    // Find has already recorded a failure for a missing name, and skipping avoids dereferencing
    // null.
    if (widget == nullptr) continue;
    if (c.caption != nullptr) {
      EXPECT_EQ(Caption(widget), QString::fromLatin1(c.caption)) << c.name;
    }
    if (c.hint != nullptr) {
      EXPECT_EQ(widget->toolTip(), QString::fromLatin1(c.hint)) << c.name;
    }
  }
}

TEST_F(WindowTest, FieldCaptionsAndUnitsAreShown) {
  QStringList shown;
  // findChildren takes every QLabel in the window, whether or not its page is shown.
  for (QLabel* label : window_->findChildren<QLabel*>()) shown << label->text();
  for (const char* text : {"Enter Token Here",
                           "Com Port",
                           "BAUD",
                           "Lockout Time",
                           "Max Credit",
                           "units",
                           "Lockout Time Remaining",
                           "Sec",
                           "KCT Timeout",
                           "Meter Credit",
                           "0.1 kWh",
                           "Meter Load (Ph1)",
                           "Meter Load (Ph 2)",
                           "Meter Load (Ph 3)",
                           "Watts",
                           "KRN",
                           "Tariff Index",
                           "DRN Number",
                           "LockoutTime Inc",
                           "Firmware Ver",
                           "Meter Key (Hex)",
                           "Simulates all meter types for algorithms EA07 and EA11"}) {
    // Each text must equal one label's whole text, not just part of one.
    EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << text;
  }
  // The title names the program and the working directory.
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("Ardvane 1.0.0 \u2014 ") +
                                        QString::fromStdString(dir_.Path().string()));
}

// The starting page is neither tab 0 nor tab 1, and tab 2 is not visible.
TEST_F(WindowTest, StartsOnTheIntroductionPageWithItsTabHidden) {
  QTabWidget* tabs = Tabs();
  EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("HomeTab"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Meter Panel"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Meter Settings"));
  EXPECT_TRUE(tabs->isTabVisible(0));
  EXPECT_TRUE(tabs->isTabVisible(1));
  EXPECT_FALSE(tabs->isTabVisible(2));
  EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("StartupTab"));
  EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("MeterSettingsTab"));
}

TEST_F(WindowTest, ChoosingTheMeterPanelFocusesTheTokenBox) {
  QTabBar* bar = Tabs()->tabBar();
  // Clicking the centre of tab 0's rectangle goes through the tab bar as a user would.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(ui().Pages.Current(), Page::kMeterPanel);
  EXPECT_EQ(window_->focusWidget(), Find("TokenEntryBox"));

  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(ui().Pages.Current(), Page::kMeterSettings);
  // Showing the page from the model must also put focus in the token box, not only a tab click.
  ui().Pages.Show(Page::kMeterPanel);
  // Page::kMeterPanel is the page whose object name is StartupTab.
  EXPECT_EQ(Tabs()->currentWidget()->objectName(), QStringLiteral("StartupTab"));
  EXPECT_EQ(window_->focusWidget(), Find("TokenEntryBox"));
}

TEST_F(WindowTest, ModelChangesReachTheWidgets) {
  ui().MeterLabel.SetText("Gas Meter (m3)");
  ui().LoadLabel.SetText("Gas Load ON");
  ui().LoadLabel.SetVisible(true);
  ui().TokenEntryTickBox.SetChecked(false);
  ui().CommsBox.AddLine("first");
  ui().CommsBox.AddLine("second");
  ui().StatusBar1.SetPanel(4, "Read");
  ui().TamperImage.SetVisible(true);

  EXPECT_EQ(Find<QLabel>("MeterLabel")->text(), QStringLiteral("Gas Meter (m3)"));
  EXPECT_EQ(Find<QLabel>("LoadLabel")->text(), QStringLiteral("Gas Load ON"));
  EXPECT_FALSE(Find("LoadLabel")->isHidden());
  EXPECT_FALSE(Find<QAbstractButton>("TokenEntryTickBox")->isChecked());
  // The log's plain text joins the lines with "\n" and has no trailing newline.
  EXPECT_EQ(Find<QTextEdit>("CommsBox")->toPlainText(), QStringLiteral("first\nsecond"));
  EXPECT_FALSE(Find("TamperImage")->isHidden());
  const auto panels = window_->statusBar()->findChildren<QLabel*>();
  // The status bar holds exactly five panel labels, so panel 4 is the last one.
  ASSERT_EQ(panels.size(), 5);
  EXPECT_EQ(panels[4]->text(), QStringLiteral("Read"));

  ui().ClearComms.Click();
  EXPECT_EQ(Find<QTextEdit>("CommsBox")->toPlainText(), QString());
}

TEST_F(WindowTest, UserEditsReachTheModel) {
  ui().Pages.Show(Page::kMeterPanel);
  // keyClicks sends each character, space included, and the model text must match exactly.
  QTest::keyClicks(Find("TokenEntryBox"), QStringLiteral("1234 5678"));
  EXPECT_EQ(ui().TokenEntryBox.Text(), "1234 5678");

  // The tick box starts checked, so one click must leave the model unchecked.
  ClickIndicator(Find("TokenEntryTickBox"));
  EXPECT_FALSE(ui().TokenEntryTickBox.Checked());

  ui().Pages.Show(Page::kMeterSettings);
  QRadioButton* three_phase = nullptr;
  for (auto* radio : Find("PhasesBox")->findChildren<QRadioButton*>()) {
    if (radio->text() == QStringLiteral("3 Phase")) three_phase = radio;
  }
  ASSERT_NE(three_phase, nullptr);
  ClickIndicator(three_phase);
  // "3 Phase" is index 1 among PhasesBox's choices.
  EXPECT_EQ(ui().PhasesBox.Index(), 1);
}

TEST_F(WindowTest, ReturnEntersTheTokenOnlyInTheTokenBoxAndLeavingAFieldRunsItsRule) {
  int sends = 0;
  int krn_rules = 0;
  ui().SendToken.SetClickHandler([&sends] { ++sends; });
  // Both handlers only count, so the test can tell apart a send, a field rule and neither.
  ui().KRNBox.SetExitHandler([&krn_rules] { ++krn_rules; });

  ui().Pages.Show(Page::kMeterPanel);
  QTest::keyClick(Find("TokenEntryBox"), Qt::Key_Return);
  EXPECT_EQ(sends, 1);

  ui().Pages.Show(Page::kMeterSettings);
  QWidget* krn = Find("KRNBox");
  // TabFocusReason makes the focus change look like keyboard navigation.
  krn->setFocus(Qt::TabFocusReason);
  QTest::keyClick(krn, Qt::Key_Return);
  // Return in a field other than the token box must neither send a token nor run the field's exit
  // rule.
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(krn_rules, 0);

  Find("TIBox")->setFocus(Qt::TabFocusReason);
  // The KRN rule runs once, when focus moves to TIBox.
  EXPECT_EQ(krn_rules, 1);
}

TEST_F(WindowTest, LeavingTheSettingsPageRunsTheFieldRuleBeforeThePageChange) {
  std::vector<std::string> events;
  ui().KRNBox.SetExitHandler([&events] { events.push_back("leave KRNBox"); });
  ui().Pages.SetChangeHandler([&events](Page from, Page to) {
    events.push_back(PageControl::PageName(from) + " -> " + PageControl::PageName(to));
  });
  ui().Pages.Show(Page::kMeterSettings);
  Find("KRNBox")->setFocus(Qt::MouseFocusReason);
  // Showing the page and focusing KRNBox may log events, so the log is cleared and only the tab
  // click's events are compared.
  events.clear();

  QTabBar* bar = Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  // The field's exit rule must come before the page change, and the page names are the pages'
  // object names.
  EXPECT_EQ(events, (std::vector<std::string>{"leave KRNBox", "MeterSettingsTab -> StartupTab"}));
}

TEST_F(WindowTest, LockedRegisterTicksCannotBeChanged) {
  auto* list = Find<QListWidget>("SupportedRegistersBox");
  // Item 0 is locked and ticked before the widget is touched.
  ASSERT_TRUE(ui().SupportedRegistersBox.Locked(0));
  ASSERT_TRUE(ui().SupportedRegistersBox.Ticked(0));
  // Unchecking the widget item directly must be undone: the model and the widget both stay
  // checked.
  list->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(ui().SupportedRegistersBox.Ticked(0));
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  // The widget item's text is the model's item text at the same index.
  EXPECT_EQ(list->item(0)->text().toStdString(), ui().SupportedRegistersBox.Items()[0]);
}

TEST_F(WindowTest, EnableCommPortSaysItActsAtTheNextStart) {
  auto* note = window_->findChild<QLabel*>(QStringLiteral("NextStartNote"));
  ASSERT_NE(note, nullptr);
  // The note starts hidden, and setting the box to true then back to false shows and then hides
  // it.
  EXPECT_TRUE(note->isHidden());
  // However it changes, a click or a script line, the note shows while it differs.
  ui().CommPortEnabled.SetChecked(true);
  EXPECT_FALSE(note->isHidden());
  ui().CommPortEnabled.SetChecked(false);
  EXPECT_TRUE(note->isHidden());
}

}  // namespace
}  // namespace ardvane::testing
