#ifndef ARDVANE_UI_PAGE_TABS_H_
#define ARDVANE_UI_PAGE_TABS_H_

#include <QTabWidget>

#include "core/page_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// The window's pages, "Meter Panel", "Meter Settings", "Home" and "Traffic", in that tab order.
// The current page, the introduction page's tab and the keyboard focus follow the model;
// a tab chosen by the user shows that page through the model, so leaving a page runs its
// rules.
class PageTabs : public QTabWidget, public ControlView {
 public:
  PageTabs(ViewRegistry& views, PageControl& control, QWidget* meter_panel, QWidget* meter_settings,
           QWidget* home, QWidget* traffic, QWidget* parent);

  void Refresh() override;

 private:
  ViewRegistry& views_;
  PageControl& control_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_PAGE_TABS_H_
