#ifndef ARDVANE_CORE_PAGE_TAB_CONTROL_H_
#define ARDVANE_CORE_PAGE_TAB_CONTROL_H_

#include <string>

#include "core/control.h"
#include "core/page_control.h"

namespace ardvane {

// One page of the page control, by its own name: a script reads "1" while it is the current
// page.
class PageTabControl : public Control {
 public:
  PageTabControl(ControlRegistry& registry, const PageControl& pages, Page page)
      : Control(registry, PageControl::PageName(page)), pages_(pages), page_(page) {}

  bool Current() const { return pages_.Current() == page_; }

  std::string ScriptValue() const override { return Current() ? "1" : "0"; }
  // The introduction page's tab can be hidden; the others always show.
  bool Shown() const override { return page_ != Page::kHome || pages_.HomeTabVisible(); }

 private:
  const PageControl& pages_;
  Page page_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_PAGE_TAB_CONTROL_H_
