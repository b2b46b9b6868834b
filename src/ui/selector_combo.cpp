/*
 * A combo box that mirrors a selector's entries and index, passing user picks to the model and
 * redrawing afterwards.
 */
#include "ui/selector_combo.h"

#include <QSignalBlocker>

#include "ui/latin1.h"

namespace ardvane {

SelectorCombo::SelectorCombo(ViewRegistry& views, SelectorControl& control, const QString& hint,
                             QWidget* parent)
    : QComboBox(parent), control_(control) {
  setToolTip(hint);
  connect(this, &QComboBox::activated, [this](int index) {
    control_.Choose(index);
    Refresh();
  });
  views.Add(control_, this, this);
}

void SelectorCombo::Refresh() {
  QSignalBlocker block(this);
  QStringList items;
  for (const std::string& item : control_.Items()) items << ToQt(item);
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown << itemText(i);
  // Rebuilds only when the entries differ from those shown; the blocker keeps clear, addItems and
  // setCurrentIndex from emitting change signals.
  if (shown != items) {
    clear();
    addItems(items);
  }
  setCurrentIndex(control_.Index());
}

}  // namespace ardvane
