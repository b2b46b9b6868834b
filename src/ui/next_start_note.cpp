/*
 * A label that appears only while its switch differs from the state the switch had when the note
 * was built.
 */
#include "ui/next_start_note.h"

namespace ardvane {

NextStartNote::NextStartNote(ViewRegistry& views, SwitchControl& control, QWidget* parent)
    : QLabel(QStringLiteral("Takes effect at the next start"), parent),
      control_(control),
      at_start_(control.Checked()) {
  setObjectName(QStringLiteral("NextStartNote"));
  views.AddView(control_, this);
}

// Compares with at_start_, so setting the switch back hides the note again.
void NextStartNote::Refresh() { setVisible(control_.Checked() != at_start_); }

}  // namespace ardvane
