#ifndef ARDVANE_CORE_PAGE_CONTROL_H_
#define ARDVANE_CORE_PAGE_CONTROL_H_

#include <functional>
#include <string>

#include "core/control.h"

namespace ardvane {

// The window's pages, in tab order: the three of the meter, then the link traffic and the
// tokens of the session.
enum class Page { kMeterPanel = 0, kMeterSettings = 1, kHome = 2, kTraffic = 3 };

// The page control: which page is current and whether the introduction page's tab shows.
class PageControl : public Control {
 public:
  using ChangeHandler = std::function<void(Page from, Page to)>;

  PageControl(ControlRegistry& registry, std::string name) : Control(registry, std::move(name)) {}

  Page Current() const { return current_; }
  bool HomeTabVisible() const { return home_tab_visible_; }
  void SetHomeTabVisible(bool visible) {
    if (visible == home_tab_visible_) return;
    home_tab_visible_ = visible;
    Changed();
  }

  // Shows a page; the handler runs when the current page changes.
  void Show(Page page) {
    if (page == current_) return;
    Page from = current_;
    current_ = page;
    Changed();
    Run([this, from, page] {
      if (on_change_) on_change_(from, page);
    });
  }

  // The name of the control that has the keyboard focus.
  const std::string& Focus() const { return focus_; }
  void SetFocus(std::string name) {
    if (name == focus_) return;
    focus_ = std::move(name);
    Changed();
  }

  void SetChangeHandler(ChangeHandler handler) { on_change_ = std::move(handler); }

  // The current page's control name.
  std::string ScriptValue() const override { return PageName(current_); }

  static std::string PageName(Page page) {
    switch (page) {
      case Page::kMeterPanel:
        return "StartupTab";
      case Page::kMeterSettings:
        return "MeterSettingsTab";
      case Page::kHome:
        return "HomeTab";
      case Page::kTraffic:
        return "TrafficTab";
    }
    return "";
  }

 private:
  Page current_ = Page::kMeterPanel;
  bool home_tab_visible_ = true;
  std::string focus_;
  ChangeHandler on_change_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_PAGE_CONTROL_H_
