#include "ui/status_bar_view.h"

#include "ui/latin1.h"

namespace ardvane {

namespace {

constexpr std::array<int, StatusBarControl::kPanelCount> kPanelWidths = {120, 100, 100, 100, 50};

}  // namespace

StatusBarView::StatusBarView(ViewRegistry& views, const StatusBarControl& control, QWidget* parent)
    : QStatusBar(parent), control_(control) {
  setSizeGripEnabled(false);
  for (int i = 0; i < StatusBarControl::kPanelCount; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A panel is at least as wide as the window has always shown it, and wider when its text
    // needs it (a listener's address in panel 3).
    panel->setMinimumWidth(kPanelWidths[i]);
    const bool last = i + 1 == StatusBarControl::kPanelCount;
    addWidget(panel, last ? 1 : 0);
    panels_[i] = panel;
  }
  views.Add(control_, this, this);
}

void StatusBarView::Refresh() {
  for (int i = 0; i < StatusBarControl::kPanelCount; ++i) {
    panels_[i]->setText(ToQt(control_.Panel(i)));
  }
}

}  // namespace ardvane
