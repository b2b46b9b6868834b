#include "ui/page_tabs.h"

#include <QScrollArea>
#include <QSignalBlocker>

namespace ardvane {

namespace {

const QString kHomeCaption = QStringLiteral("Home");

// The page in a scroll area that carries the page's name: the page fills the area, and
// scroll bars appear only when the window is smaller than the page can be laid out in.
QScrollArea* Scrolled(QWidget* page, Page which) {
  auto* area = new QScrollArea;
  area->setObjectName(QString::fromLatin1(PageControl::PageName(which)));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  // The controls take the focus, not the area: it scrolls to the control that has it.
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidget(page);
  return area;
}

}  // namespace

PageTabs::PageTabs(ViewRegistry& views, PageControl& control, QWidget* meter_panel,
                   QWidget* meter_settings, QWidget* home, QWidget* traffic, QWidget* parent)
    : QTabWidget(parent), views_(views), control_(control) {
  addTab(Scrolled(meter_panel, Page::kMeterPanel), QStringLiteral("Meter Panel"));
  addTab(Scrolled(meter_settings, Page::kMeterSettings), QStringLiteral("Meter Settings"));
  addTab(Scrolled(home, Page::kHome), kHomeCaption);
  addTab(Scrolled(traffic, Page::kTraffic), QStringLiteral("Traffic"));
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
