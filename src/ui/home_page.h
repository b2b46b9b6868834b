#ifndef ARDVANE_UI_HOME_PAGE_H_
#define ARDVANE_UI_HOME_PAGE_H_

#include <QWidget>

namespace ardvane {

// The introduction page: a picture, the program's title and what it simulates, the
// warranty note and the acknowledgement of MISTY1's designer.
class HomePage : public QWidget {
 public:
  explicit HomePage(QWidget* parent);
};

}  // namespace ardvane

#endif  // ARDVANE_UI_HOME_PAGE_H_
