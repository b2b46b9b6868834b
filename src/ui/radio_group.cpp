/*
 * Builds one radio button per selector item, with each button's id equal to its item index, and
 * keeps the checked button in step with the selector's index. A click goes to the model first,
 * then Refresh redraws from whatever the model holds.
 */
#include "ui/radio_group.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/latin1.h"

namespace ardvane {

RadioGroup::RadioGroup(ViewRegistry& views, SelectorControl& control, const QString& caption,
                       const QString& hint, int columns, QWidget* parent)
    : QGroupBox(caption, parent), control_(control) {
  setToolTip(hint);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(5, 3, 5, 4);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  const auto& items = control_.Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    auto* button = new QRadioButton(ToQt(items[i]), this);
    buttons_.addButton(button, i);
    // Row-major placement: with 3 columns, item 4 lands at row 1, column 1.
    grid->addWidget(button, i / columns, i % columns);
  }
  connect(&buttons_, &QButtonGroup::idClicked, [this](int index) {
    control_.Choose(index);
    // A rule may have put the selection back.
    Refresh();
  });
  views.Add(control_, this, this);
}

void RadioGroup::Refresh() {
  // The group's signals stay quiet while the model's state is copied in.
  QSignalBlocker block(&buttons_);
  const int index = control_.Index();
  // An index with no matching button, as when nothing is selected, falls to the branch that clears
  // the current check.
  if (QAbstractButton* button = buttons_.button(index)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_.checkedButton()) {
    // An exclusive group cannot uncheck its last button.
    buttons_.setExclusive(false);
    checked->setChecked(false);
    buttons_.setExclusive(true);
  }
}

}  // namespace ardvane
