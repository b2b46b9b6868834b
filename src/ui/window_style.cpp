/*
 * Gives the application a widget style, a fixed light palette and one style sheet. Each "@N" size
 * in the sheet is replaced by pixels computed from the application font's resolved pixel size. The
 * sheet picks widgets by object name and by the "role" property, so renaming a control or changing
 * its role changes its look. The palette's colours repeat the sheet's own colours, so widgets the
 * sheet does not reach look the same as those it styles.
 */
#include "ui/window_style.h"

#include <QFontInfo>
#include <QPalette>
#include <QRegularExpression>

#include "ui/compact_style.h"

namespace ardvane {

namespace {

// Widgets are picked by object name (the control names) and by the "role" property. A size
// written "@N" is N percent of the desktop's font size, so the window follows that size.
constexpr char kStyleSheet[] = R"(
QMainWindow, QTabWidget > QWidget, QScrollArea, QScrollArea > QWidget > QWidget {
  background: #eef1f4; }
QTabWidget::pane { border: 1px solid #c8d0d8; border-radius: 6px; top: -1px; background: #eef1f4; }
QTabBar::tab { background: #dde3e9; color: #34404c; padding: 5px 18px; margin-right: 2px;
  border: 1px solid #c8d0d8; border-bottom: none; border-top-left-radius: 6px;
  border-top-right-radius: 6px; }
QTabBar::tab:selected { background: #eef1f4; color: #10181f; font-weight: bold; }
QTabBar::tab:focus { border: 2px solid #2f7fb8; border-bottom: none; }
QGroupBox { border: 1px solid #c8d0d8; border-radius: 8px; margin-top: @90; padding: 4px 2px 2px 2px;
  background: #f8fafb; font-weight: bold; color: #34404c; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QGroupBox QRadioButton, QGroupBox QCheckBox, QGroupBox QLabel, QGroupBox QListWidget,
QGroupBox QLineEdit, QGroupBox QPushButton, QGroupBox QComboBox, QGroupBox QTextEdit,
QGroupBox QGroupBox { font-weight: normal; }
QLineEdit, QComboBox, QListWidget, QTextEdit { background: white; border: 1px solid #b9c3cc;
  border-radius: 4px; padding: 2px 4px; selection-background-color: #2f7fb8; }
QLineEdit:focus, QComboBox:focus, QListWidget:focus, QTextEdit:focus {
  border: 2px solid #2f7fb8; padding: 1px 3px; }
QLineEdit:read-only { background: #eef1f4; }
QListWidget, QListWidget:focus { padding: 0px; }
QTextEdit#CommsBox { font-family: "DejaVu Sans Mono", monospace; font-size: @92; }
QLineEdit[role="mono"] { font-family: "DejaVu Sans Mono", monospace; }
QLineEdit[role="token"] { font-family: "DejaVu Sans Mono", monospace; font-size: @140;
  padding: 4px 6px; }
QLineEdit[role="token"]:focus { padding: 3px 5px; }
QPushButton { background: #ffffff; border: 1px solid #aab5c0; border-radius: 5px;
  padding: 4px 10px; color: #1d2730; }
QPushButton:hover { background: #f0f5fa; }
QPushButton:pressed { background: #dce6ef; }
QPushButton:focus { border: 2px solid #2f7fb8; padding: 3px 9px; }
QPushButton[role="primary"] { background: #2f7fb8; border: 1px solid #256897; color: white;
  font-weight: bold; padding: 7px 18px; }
QPushButton[role="primary"]:hover { background: #3a8ccb; }
QPushButton[role="primary"]:focus { border: 2px solid #0f3c5c; padding: 6px 17px; }
QFrame#MeterFront { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd,
  stop:1 #dfe5ea); border: 1px solid #aab5c0; border-radius: 18px; }
QFrame#MeterFront QLabel { background: transparent; }
QLabel#MeterLabel { font-size: @150; font-weight: bold; color: #1d2730; }
QLabel#TCTLabel { color: #34404c; background: #e4e9ee; border: 1px solid #c8d0d8;
  border-radius: 9px; padding: 1px 8px; }
QFrame#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1b2b31,
  stop:1 #101a1e); border: 2px solid #0b1215; border-radius: 12px; }
QFrame#Panel1 QLabel { color: #9bf0cf; background: transparent; }
QLabel#UnitLabel { font-size: @200; }
QLabel[role="annunciator"] { color: #ffb84d; font-weight: bold; letter-spacing: 1px; }
QFrame#Panel2 { background: #cfd7de; border: 1px solid #aab5c0; border-radius: 12px; }
QPushButton[role="key"] { font-size: @160; font-weight: bold; padding: 0px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e9eef2);
  border: 1px solid #95a2ae; border-bottom: 3px solid #7d8a96; border-radius: 8px; }
QPushButton[role="key"]:pressed { background: #d5dee6; border-bottom: 1px solid #7d8a96; }
QLabel#LoadLabel { color: #34404c; }
QLabel[role="title"] { font-size: @300; font-weight: bold; color: #10181f; }
QLabel[role="subtitle"] { font-size: @140; color: #2f7fb8; }
QLabel[role="note"] { color: #5a6672; }
QStatusBar { background: #e4e9ee; }
QStatusBar::item { border: none; }
QStatusBar QLabel { border: 1px solid #c8d0d8; border-radius: 3px; padding: 1px 0px;
  color: #1d2730; }
QToolTip { background: #1d2730; color: white; border: none; padding: 4px 6px; }
)";

// The one palette of the whole window, light whatever the desktop's theme, so that the
// style sheet's colours and the widgets' own colours always agree.
QPalette BenchPalette() {
  QPalette palette;
  // This one dark colour serves as text in the window, base and button roles and as the tooltip
  // background. That matches the sheet's QToolTip rule of #1d2730 with white text.
  const QColor text(0x1d, 0x27, 0x30);
  // Window repeats the sheet's #eef1f4 background, and Base and Button repeat its white field and
  // button backgrounds.
  palette.setColor(QPalette::Window, QColor(0xee, 0xf1, 0xf4));
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf6, 0xf8));
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, Qt::white);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  // Highlight and Link use the sheet's selection and focus blue, #2f7fb8.
  palette.setColor(QPalette::Highlight, QColor(0x2f, 0x7f, 0xb8));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, text);
  palette.setColor(QPalette::ToolTipText, Qt::white);
  palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x96, 0xa3));
  palette.setColor(QPalette::Link, QColor(0x2f, 0x7f, 0xb8));
  // Disabled text takes the same grey as placeholder text, set here for the three text roles only.
  const QColor disabled(0x8a, 0x96, 0xa3);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

// The style sheet with every "@N" turned into pixels of the base font size.
QString ScaledStyleSheet(int base_pixels) {
  // The sheet literal holds only ASCII characters, so reading it as Latin-1 keeps every character
  // unchanged.
  QString sheet = QString::fromLatin1(kStyleSheet);
  // The pattern is static, so it is built once across calls. It matches "@" followed by digits and
  // captures the digits.
  static const QRegularExpression percent(QStringLiteral("@(\\d+)"));
  QString scaled;
  qsizetype last = 0;
  // The result is built left to right: the text between matches is copied as it is, and each match
  // is replaced. last marks the end of the previous match.
  for (const QRegularExpressionMatch& match : percent.globalMatch(sheet)) {
    scaled += sheet.mid(last, match.capturedStart() - last);
    // Adding 50 before dividing by 100 rounds to the nearest pixel. With a 13-pixel base, @90
    // gives (1170+50)/100 = 12 and @150 gives (1950+50)/100 = 20.
    const int pixels = (base_pixels * match.captured(1).toInt() + 50) / 100;
    // The "px" unit is appended because the sheet itself carries no unit after an "@N".
    scaled += QString::number(pixels) + QStringLiteral("px");
    last = match.capturedEnd();
  }
  // The tail after the last match is appended, or the whole sheet when it has no "@".
  return scaled + sheet.mid(last);
}

}  // namespace

void ApplyWindowStyle(QApplication& app) {
  // QApplication takes ownership of the style object passed to setStyle.
  app.setStyle(new CompactStyle);
  app.setPalette(BenchPalette());
  // QFontInfo gives the pixel size the font actually resolves to. This also covers a font given in
  // points, for which QFont::pixelSize would return -1.
  app.setStyleSheet(ScaledStyleSheet(QFontInfo(QApplication::font()).pixelSize()));
}

}  // namespace ardvane
