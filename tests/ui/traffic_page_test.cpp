/*
 * Drives the traffic page through the fake host. Received bytes become rows in TrafficView, and
 * the pause button holds new rows back until it is clicked again. SaveTo writes one JSON object
 * per row, and TrafficClear empties the list. A token sent from the token box adds a row to
 * TokenHistoryView.
 */
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_tokens.h"
#include "ui/record_list.h"
#include "window_fixture.h"

namespace ardvane::testing {
namespace {

// The texts of a list's row.
QStringList Row(QTreeWidget* list, int row) {
  QStringList cells;
  const QTreeWidgetItem* item = list->topLevelItem(row);
  // A row index past the end gives an empty list, because the loop checks item before reading any
  // cell.
  for (int i = 0; item != nullptr && i < list->columnCount(); ++i) cells << item->text(i);
  return cells;
}

TEST_F(WindowTest, TheTrafficPageShowsTheLinkAndTheTokensAsTheyHappen) {
  ui().Pages.Show(Page::kTraffic);
  EXPECT_EQ(Tabs()->currentWidget()->objectName(), QStringLiteral("TrafficTab"));
  auto* traffic = Find<RecordList>("TrafficView");
  ASSERT_NE(traffic, nullptr);

  // The 40 that Advance adds shows up as the time cell of the rows that follow.
  host_.Advance(40);
  // The literal is split so that the hex digits after \x02 are not read as part of that escape,
  // since a hex escape takes every hex digit after it; the same holds for "\x01" followed by "B".
  host_.Receive(
      "\x01R\x02"
      "20001\x03\x60");
  ASSERT_EQ(traffic->topLevelItemCount(), 1);
  // The hex cell lists every byte, and the text cell shows each non-printable byte as '.', so 01
  // 52 02 becomes ".R.".
  EXPECT_EQ(Row(traffic, 0),
            (QStringList{"40", "rx", "01 52 02 32 30 30 30 31 03 60", ".R.20001.`", "read 2000"}));

  // Paused, the list holds still; the events show once the pause ends.
  Find<QPushButton>("TrafficPause")->click();
  host_.Receive(
      "xy\x01"
      "B");
  // While paused, the new bytes add no row.
  EXPECT_EQ(traffic->topLevelItemCount(), 1);
  Find<QPushButton>("TrafficPause")->click();
  ASSERT_EQ(traffic->topLevelItemCount(), 3);
  // The leading "xy" becomes its own row, marked as dropped noise.
  EXPECT_EQ(Row(traffic, 1), (QStringList{"40", "rx", "78 79", "xy", "dropped (noise)"}));
  EXPECT_EQ(Row(traffic, 2).last(), QStringLiteral("break"));

  const std::string path = (dir_.Path() / "traffic.jsonl").string();
  ASSERT_TRUE(traffic->SaveTo(QString::fromStdString(path)));
  std::ifstream saved(path);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(saved, line)) lines.push_back(line);
  // Three rows give three JSON lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            R"({"t":40,"dir":"rx","hex":"01 52 02 32 30 30 30 31 03 60","text":".R.20001.`",)"
            R"("frame":"read","register":"2000"})");
  EXPECT_EQ(lines[1], R"({"t":40,"dir":"rx","hex":"78 79","text":"xy","dropped":"noise"})");
  Find<QPushButton>("TrafficClear")->click();
  EXPECT_EQ(traffic->topLevelItemCount(), 0);

  ui().TokenEntryBox.SetText(MakeCreditToken(0, 0x5A45B0, 100));
  ui().SendToken.Click();
  auto* tokens = Find<RecordList>("TokenHistoryView");
  ASSERT_EQ(tokens->topLevelItemCount(), 1);
  // mid(2) skips the first two columns, Time and Token, which the header text below names.
  EXPECT_EQ(Row(tokens, 0).mid(2),
            (QStringList{"token-box", "0", "0", "5A45B0", "10.0", "01", "yes", "10.0"}));
  EXPECT_TRUE(tokens->Text().startsWith(QStringLiteral("Time (ms)\tToken\tSource\t")));
}

}  // namespace
}  // namespace ardvane::testing
