#ifndef ARDVANE_UI_TRAFFIC_PAGE_H_
#define ARDVANE_UI_TRAFFIC_PAGE_H_

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "trace/link_monitor.h"
#include "ui/record_list.h"

namespace ardvane {

// The bench's view of the link, beside the meter's own pages: every event on the link as it
// happens (time, direction, bytes in hexadecimal and ASCII, meaning), with autoscroll, pause,
// clear and save; below it the tokens this session processed, with their outcome, to copy or
// save. Both save as JSON Lines, the records of --trace.
class TrafficPage : public QWidget, public LinkObserver {
 public:
  TrafficPage(LinkMonitor& monitor, QWidget* parent);
  ~TrafficPage() override;
  TrafficPage(const TrafficPage&) = delete;
  TrafficPage& operator=(const TrafficPage&) = delete;

  void OnLinkEvent(const LinkEvent& event) override;
  void OnTokenEvent(const TokenEvent& event) override;

 private:
  QWidget* MakeTraffic();
  QWidget* MakeTokens();
  // While paused, events wait and are shown once the pause ends.
  void SetPaused(bool paused);
  void ShowEvent(const LinkEvent& event);
  // Asks for a file and saves the list's records there.
  void Save(const RecordList& list, const QString& what);

  LinkMonitor& monitor_;
  RecordList* traffic_ = nullptr;
  RecordList* tokens_ = nullptr;
  QCheckBox* autoscroll_ = nullptr;
  bool paused_ = false;
  std::vector<LinkEvent> held_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_TRAFFIC_PAGE_H_
