#include "ui/page_tabs.h"

#include <QSignalBlocker>

namespace ardvane {

namespace {

const QString kHomeCaption = QStringLiteral("Home");

}  // namespace

PageTabs::PageTabs(ViewRegistry& views, PageControl& control, QWidget* meter_panel,
                   QWidget* meter_settings, QWidget* home, QWidget* traffic, QWidget* parent)
    : QTabWidget(parent), views_(views), control_(control) {
  addTab(meter_panel, QStringLiteral("Meter Panel"));
  addTab(meter_settings, QStringLiteral("Meter Settings"));
  addTab(home, kHomeCaption);
  addTab(traffic, QStringLiteral("Traffic"));
  meter_panel->setObjectName(QString::fromLatin1(PageControl::PageName(Page::kMeterPanel)));
  meter_settings->setObjectName(QString::fromLatin1(PageControl::PageName(Page::kMeterSettings)));
  home->setObjectName(QString::fromLatin1(PageControl::PageName(Page::kHome)));
  traffic->setObjectName(QString::fromLatin1(PageControl::PageName(Page::kTraffic)));
  connect(this, &QTabWidget::currentChanged, [this](int index) {
    control_.Show(static_cast<Page>(index));
    Refresh();
  });
  views.Add(control_, this, this);
}

void PageTabs::Refresh() {
  QSignalBlocker block(this);
  const int home = static_cast<int>(Page::kHome);
  // The tab is hidden before its page is made current: hiding the current tab would make
  // another one current. The tab bar still draws a current tab that is hidden, so it loses
  // its caption too.
  setTabVisible(home, control_.HomeTabVisible());
  setTabText(home, control_.HomeTabVisible() ? kHomeCaption : QString());
  setCurrentIndex(static_cast<int>(control_.Current()));
  QWidget* focus = views_.WidgetNamed(control_.Focus());
  if (focus != nullptr && currentWidget()->isAncestorOf(focus)) focus->setFocus();
}

}  // namespace ardvane
