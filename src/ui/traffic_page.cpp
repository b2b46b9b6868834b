/*
 * A page with two record lists, split three to one: link events from the monitor above, token
 * events below. The page registers with the monitor in its constructor and removes itself in its
 * destructor, so it gets OnLinkEvent and OnTokenEvent calls for its whole lifetime. Link events go
 * through ShowEvent, or wait in held_ while paused and are replayed in order on resume. Token
 * events are always added. Each row carries its TraceWriter record, which Save writes out through
 * a file dialog.
 */
#include "ui/traffic_page.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/text_numbers.h"
#include "trace/trace_writer.h"
#include "ui/latin1.h"

namespace ardvane {

namespace {

QString Time(std::int64_t t_ms) { return QString::number(t_ms); }

// What the meter made of a link event: "read 2000", "data 2000 (02), ServerStatus 0F",
// "dropped (noise)".
QString Meaning(const LinkEvent& event) {
  // Checked in order: a line change wins, then a drop reason, then a frame; an event with none of
  // these gets an empty cell. Register, value and status are each appended only when present, so a
  // bare frame shows just its name.
  if (event.line) return ToQt(DescribeLineChange(*event.line));
  if (!event.dropped.empty()) return ToQt("dropped (" + event.dropped + ")");
  if (event.frame.empty()) return QString();
  std::string meaning = event.frame;
  if (!event.register_id.empty()) meaning += " " + event.register_id;
  if (event.value) meaning += " (" + *event.value + ")";
  if (!event.server_status.empty()) meaning += ", ServerStatus " + event.server_status;
  return ToQt(meaning);
}

// An empty optional gives an empty cell, not a zero.
template <typename Number>
QString Optional(const std::optional<Number>& value) {
  return value ? QString::number(*value) : QString();
}

// Widths are applied from column 0 in order; a column with no width given keeps its default.
void SetColumnWidths(RecordList& list, std::initializer_list<int> widths) {
  int column = 0;
  for (int width : widths) list.setColumnWidth(column++, width);
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TrafficPage::TrafficPage(LinkMonitor& monitor, QWidget* parent)
    : QWidget(parent), monitor_(monitor) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(MakeTraffic());
  splitter->addWidget(MakeTokens());
  // The traffic list gets three parts of the height for every one given to tokens.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  monitor_.Add(*this);
}

// Unregisters before the widget goes away, pairing the Add in the constructor.
TrafficPage::~TrafficPage() { monitor_.Remove(*this); }

void TrafficPage::OnLinkEvent(const LinkEvent& event) {
  // While paused, at most kMaxRows (10000) events are held; later ones are discarded and are not
  // shown on resume.
  if (!paused_) return ShowEvent(event);
  if (held_.size() < static_cast<std::size_t>(RecordList::kMaxRows)) held_.push_back(event);
}

void TrafficPage::OnTokenEvent(const TokenEvent& event) {
  const TokenDecoding& decoding = event.decoding;
  // Tokens ignore the pause and always scroll to the bottom; an absent class, subclass or TID
  // leaves its cell empty.
  tokens_->Add(
      {Time(event.t_ms), ToQt(event.token), QString::fromLatin1(TokenSourceName(event.source)),
       Optional(decoding.token_class), Optional(decoding.subclass),
       decoding.tid ? ToQt(ToHex(*decoding.tid, 6)) : QString(), ToQt(event.display),
       ToQt(event.token_status), event.accepted ? QStringLiteral("yes") : QStringLiteral("no"),
       ToQt(TraceWriter::Tenths(event.credit))},
      TraceWriter::Record(event));
  tokens_->scrollToBottom();
}

QWidget* TrafficPage::MakeTraffic() {
  auto* group = new QGroupBox(QStringLiteral("Link traffic"), this);
  auto* layout = new QVBoxLayout(group);
  auto* tools = new QHBoxLayout;
  // Starts checked and is read on each shown event, so toggling it needs no handler.
  autoscroll_ = new QCheckBox(QStringLiteral("Autoscroll"), group);
  autoscroll_->setObjectName(QStringLiteral("TrafficAutoscroll"));
  autoscroll_->setChecked(true);
  auto* pause = Button("TrafficPause", QStringLiteral("Pause"), group);
  pause->setCheckable(true);
  auto* clear = Button("TrafficClear", QStringLiteral("Clear"), group);
  auto* save = Button("TrafficSave", QStringLiteral("Save..."), group);
  tools->addWidget(autoscroll_);
  tools->addStretch();
  tools->addWidget(pause);
  tools->addWidget(clear);
  tools->addWidget(save);
  layout->addLayout(tools);
  traffic_ =
      new RecordList({QStringLiteral("Time (ms)"), QStringLiteral("Dir"), QStringLiteral("Hex"),
                      QStringLiteral("ASCII"), QStringLiteral("Meaning")},
                     group);
  traffic_->setObjectName(QStringLiteral("TrafficView"));
  // Four widths for five columns: Meaning, the last, is left to the stretching last section.
  SetColumnWidths(*traffic_, {90, 40, 420, 220});
  layout->addWidget(traffic_);
  // The checkable Pause button's toggled state drives SetPaused, so pressing it again resumes.
  connect(pause, &QPushButton::toggled, [this](bool paused) { SetPaused(paused); });
  // Clear empties only the list; events held during a pause are kept.
  connect(clear, &QPushButton::clicked, [this] { traffic_->Clear(); });
  connect(save, &QPushButton::clicked, [this] { Save(*traffic_, QStringLiteral("link traffic")); });
  return group;
}

QWidget* TrafficPage::MakeTokens() {
  auto* group = new QGroupBox(QStringLiteral("Tokens this session"), this);
  auto* layout = new QVBoxLayout(group);
  auto* tools = new QHBoxLayout;
  auto* copy = Button("TokensCopy", QStringLiteral("Copy"), group);
  auto* save = Button("TokensSave", QStringLiteral("Save..."), group);
  tools->addStretch();
  tools->addWidget(copy);
  tools->addWidget(save);
  layout->addLayout(tools);
  tokens_ = new RecordList(
      {QStringLiteral("Time (ms)"), QStringLiteral("Token"), QStringLiteral("Source"),
       QStringLiteral("Class"), QStringLiteral("Subclass"), QStringLiteral("TID"),
       QStringLiteral("Display"), QStringLiteral("TokenStatus"), QStringLiteral("Accepted"),
       QStringLiteral("Credit")},
      group);
  tokens_->setObjectName(QStringLiteral("TokenHistoryView"));
  // Nine widths for ten columns, leaving Credit to stretch.
  SetColumnWidths(*tokens_, {90, 220, 90, 50, 70, 70, 120, 90, 70});
  layout->addWidget(tokens_);
  connect(copy, &QPushButton::clicked,
          [this] { QApplication::clipboard()->setText(tokens_->Text()); });
  connect(save, &QPushButton::clicked, [this] { Save(*tokens_, QStringLiteral("tokens")); });
  return group;
}

void TrafficPage::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) return;
  // The held events are moved out before replay, and the clear makes the moved-from vector
  // certainly empty. With three events held, they are shown in arrival order and the buffer starts
  // fresh.
  std::vector<LinkEvent> held = std::move(held_);
  held_.clear();
  for (const LinkEvent& event : held) ShowEvent(event);
}

void TrafficPage::ShowEvent(const LinkEvent& event) {
  // Line-change events get a blank direction; others show tx when sent and rx when received.
  QString direction = event.sent ? QStringLiteral("tx") : QStringLiteral("rx");
  if (event.line) direction.clear();
  traffic_->Add({Time(event.t_ms), direction, ToQt(TraceWriter::Hex(event.bytes)),
                 ToQt(TraceWriter::Printable(event.bytes)), Meaning(event)},
                TraceWriter::Record(event));
  if (autoscroll_->isChecked()) traffic_->scrollToBottom();
}

void TrafficPage::Save(const RecordList& list, const QString& what) {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save the %1").arg(what), QString(),
                                   QStringLiteral("JSON Lines (*.jsonl);;All files (*)"));
  // A cancelled dialog gives an empty path and ends quietly; the error box appears only when a
  // path was chosen and SaveTo returned false.
  if (path.isEmpty() || list.SaveTo(path)) return;
  QMessageBox::critical(this, QStringLiteral("Ardvane"),
                        QStringLiteral("Could not write %1").arg(path));
}

}  // namespace ardvane
