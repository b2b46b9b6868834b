#ifndef ARDVANE_UI_METER_SETTINGS_PAGE_H_
#define ARDVANE_UI_METER_SETTINGS_PAGE_H_

#include <QGridLayout>
#include <QWidget>

#include "core/controls.h"
#include "ui/view_registry.h"

namespace ardvane {

// The meter's configuration: meter type, phases and the algorithms on the left, the meter
// features and their fields in the middle, the register lists and the display tests on the
// right. Every selector, switch and field runs its rule through the model.
class MeterSettingsPage : public QWidget {
 public:
  MeterSettingsPage(ViewRegistry& views, Controls& ui, QWidget* parent);

 private:
  QLayout* MakeMeterColumn();
  QWidget* MakeAlgos();
  QWidget* MakeFeatures();
  QLayout* MakeFeatureFields();
  QLayout* MakeRegisterColumn();
  int FieldWidth() const;

  // Adds a row "caption, field, unit" to a form grid.
  void AddField(QGridLayout* grid, TextControl& control, const QString& caption,
                const QString& hint, const QString& unit = QString());

  ViewRegistry& views_;
  Controls& ui_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_METER_SETTINGS_PAGE_H_
