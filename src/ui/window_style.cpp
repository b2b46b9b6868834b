#include "ui/window_style.h"

#include <QFont>
#include <QStyleFactory>

namespace ardvane {

namespace {

// Widgets are picked by object name (the control names) and by the "role" property.
constexpr char kStyleSheet[] = R"(
QMainWindow, QTabWidget > QWidget { background: #eef1f4; }
QTabWidget::pane { border: 1px solid #c8d0d8; border-radius: 6px; top: -1px; background: #eef1f4; }
QTabBar::tab { background: #dde3e9; color: #34404c; padding: 7px 22px; margin-right: 2px;
  border: 1px solid #c8d0d8; border-bottom: none; border-top-left-radius: 6px;
  border-top-right-radius: 6px; }
QTabBar::tab:selected { background: #eef1f4; color: #10181f; font-weight: bold; }
QGroupBox { border: 1px solid #c8d0d8; border-radius: 8px; margin-top: 12px; padding: 8px 6px 6px 6px;
  background: #f8fafb; font-weight: bold; color: #34404c; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QGroupBox QRadioButton, QGroupBox QCheckBox, QGroupBox QLabel, QGroupBox QListWidget,
QGroupBox QLineEdit, QGroupBox QPushButton, QGroupBox QComboBox, QGroupBox QPlainTextEdit,
QGroupBox QGroupBox { font-weight: normal; }
QLineEdit, QComboBox, QListWidget, QPlainTextEdit { background: white; border: 1px solid #b9c3cc;
  border-radius: 4px; padding: 3px 5px; selection-background-color: #2f7fb8; }
QLineEdit:focus, QComboBox:focus { border: 1px solid #2f7fb8; }
QLineEdit:read-only { background: #eef1f4; }
QPlainTextEdit#CommsBox { font-family: "DejaVu Sans Mono"; font-size: 12px; }
QLineEdit[role="mono"] { font-family: "DejaVu Sans Mono"; }
QLineEdit[role="token"] { font-family: "DejaVu Sans Mono"; font-size: 20px; padding: 6px 8px; }
QPushButton { background: #ffffff; border: 1px solid #aab5c0; border-radius: 5px;
  padding: 5px 14px; color: #1d2730; }
QPushButton:hover { background: #f0f5fa; }
QPushButton:pressed { background: #dce6ef; }
QPushButton[role="primary"] { background: #2f7fb8; border-color: #256897; color: white;
  font-weight: bold; padding: 9px 22px; }
QPushButton[role="primary"]:hover { background: #3a8ccb; }
QFrame#MeterFront { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd,
  stop:1 #dfe5ea); border: 1px solid #aab5c0; border-radius: 22px; }
QFrame#MeterFront QLabel { background: transparent; }
QLabel#MeterLabel { font-size: 20px; font-weight: bold; color: #1d2730; }
QLabel#TCTLabel { font-size: 13px; color: #34404c; background: #e4e9ee; border: 1px solid #c8d0d8;
  border-radius: 9px; padding: 2px 10px; }
QFrame#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1b2b31,
  stop:1 #101a1e); border: 2px solid #0b1215; border-radius: 14px; }
QFrame#Panel1 QLabel { color: #9bf0cf; background: transparent; }
QLabel#CreditDisplay { font-family: "DejaVu Sans Mono"; font-size: 80px; font-weight: bold; }
QLabel#UnitLabel { font-size: 28px; padding-bottom: 14px; }
QLabel[role="annunciator"] { color: #ffb84d; font-size: 13px; font-weight: bold;
  letter-spacing: 1px; }
QFrame#Panel2 { background: #cfd7de; border: 1px solid #aab5c0; border-radius: 14px; }
QPushButton[role="key"] { font-size: 22px; font-weight: bold; background: qlineargradient(
  x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e9eef2); border: 1px solid #95a2ae;
  border-bottom: 3px solid #7d8a96; border-radius: 10px; }
QPushButton[role="key"]:pressed { background: #d5dee6; border-bottom: 1px solid #7d8a96; }
QLabel#LoadLabel { color: #34404c; }
QLabel[role="title"] { font-size: 40px; font-weight: bold; color: #10181f; }
QLabel[role="subtitle"] { font-size: 18px; color: #2f7fb8; }
QLabel[role="note"] { color: #5a6672; }
QStatusBar { background: #e4e9ee; }
QStatusBar::item { border: none; }
QStatusBar QLabel { border: 1px solid #c8d0d8; border-radius: 3px; padding: 1px 0px;
  color: #1d2730; font-size: 12px; }
QToolTip { background: #1d2730; color: white; border: none; padding: 4px 6px; }
)";

}  // namespace

void ApplyWindowStyle(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  app.setFont(font);
  app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

}  // namespace ardvane
