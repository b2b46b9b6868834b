/*
 * Builds the main window around the meter's controls. A PageTabs widget holding the panel,
 * settings, home and traffic pages is the central widget, with a status bar view below it, all
 * built against one ViewRegistry. The title adds the directory of the main settings file, and the
 * icon is painted at run time. Closing the window, from the frame or with Ctrl+Q, calls FormClose
 * on the meter before the close is accepted.
 */
#include "ui/main_window.h"

#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QPainter>

#include "ui/home_page.h"
#include "ui/meter_icon.h"
#include "ui/meter_panel_page.h"
#include "ui/meter_settings_page.h"
#include "ui/page_tabs.h"
#include "ui/status_bar_view.h"
#include "ui/traffic_page.h"

namespace ardvane {

namespace {

constexpr QSize kWindowSize(1280, 800);

QIcon AppIcon() {
  // The icon is a 64 x 64 rounded square with the electricity sign in its 40 x 40 middle, 12
  // pixels in from each side.
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x16, 0x24, 0x29));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
  PaintMeterIcon(painter, MeterIcon::kElectricity, QRectF(12, 12, 40, 40),
                 QColor(0x9b, 0xf0, 0xcf));
  return QIcon(pixmap);
}

}  // namespace

MainWindow::MainWindow(Meter& meter) : meter_(meter), views_(meter.Ui().registry) {
  Controls& ui = meter_.Ui();
  // The working directory tells one meter's window from another's.
  const std::string workdir =
      std::filesystem::path(meter_.State().MainSettingsPath).parent_path().string();
  // ARDVANE_VERSION is joined to the neighbouring literals at compile time, so it has to be a
  // string literal.
  setWindowTitle(QString::fromUtf8("Ardvane " ARDVANE_VERSION " \u2014 ") +
                 QString::fromLocal8Bit(workdir));
  setWindowIcon(AppIcon());
  setCentralWidget(new PageTabs(views_, ui.Pages, new MeterPanelPage(views_, ui, this),
                                new MeterSettingsPage(views_, ui, this), new HomePage(this),
                                new TrafficPage(meter_.Monitor(), this), this));
  setStatusBar(new StatusBarView(views_, ui.StatusBar1, this));

  resize(kWindowSize);

  auto* quit = new QAction(QStringLiteral("Quit"), this);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Quit goes through close(), so it reaches closeEvent just as a close from the title bar does.
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  meter_.FormClose();
  event->accept();
}

}  // namespace ardvane
