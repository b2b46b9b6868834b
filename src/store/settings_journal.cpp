/*
 * Journals settings writes as text records. Each record is a "commit N" line, then N lines of four
 * escaped, tab-separated fields (file, section, key, value), then an "end" line. Append hands a
 * whole record to one write on a descriptor opened on first use in append mode and closed by the
 * destructor. Probe writes a line that Read skips. Read returns the complete records from the
 * start of the file up to the first break in the format, and Clear empties the file.
 */
#include "store/settings_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace ardvane {

namespace {

constexpr char kCommit[] = "commit ";
constexpr char kEnd[] = "end";
constexpr char kProbe[] = "probe";
// More entries than any record holds: a count past this is garbled.
constexpr std::size_t kMaxEntries = 100000;

// Tab, backslash, CR and LF become two-character escapes, so raw tabs only ever separate fields
// and raw newlines only end lines.
void AppendEscaped(std::string& out, const std::string& field) {
  for (const char c : field) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
}

// A backslash at the end of the field, or before any other letter, makes the field invalid.
std::optional<std::string> Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::optional<JournalEntry> ParseEntry(std::string_view line) {
  std::string fields[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = line.find('\t');
    // The first three fields must each end at a tab and the fourth must contain none, so a line
    // needs exactly three tabs.
    if ((tab == std::string_view::npos) != (i == 3)) return std::nullopt;
    std::optional<std::string> field = Unescaped(line.substr(0, tab));
    if (!field) return std::nullopt;
    fields[i] = std::move(*field);
    if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  }
  return JournalEntry{fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace

SettingsJournal::SettingsJournal(std::string path) : path_(std::move(path)) {}

SettingsJournal::~SettingsJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool SettingsJournal::Append(const std::vector<JournalEntry>& entries) {
  std::string text = kCommit + std::to_string(entries.size()) + "\n";
  for (const JournalEntry& entry : entries) {
    AppendEscaped(text, entry.file);
    text += '\t';
    AppendEscaped(text, entry.section);
    text += '\t';
    AppendEscaped(text, entry.key);
    text += '\t';
    AppendEscaped(text, entry.value);
    text += '\n';
  }
  text += kEnd;
  text += '\n';
  return Write(text);
}

// A probe line carries no change and Read skips it; it only tests, and opens, the journal for
// writing.
bool SettingsJournal::Probe() { return Write(std::string(kProbe) + "\n"); }

// With no descriptor open, the file is truncated by path, and a missing file counts as already
// empty.
bool SettingsJournal::Clear() {
  if (fd_ < 0) {
    // Never opened by this run: empty it through a fresh open (it may hold a killed run's
    // records, already applied).
    if (::truncate(path_.c_str(), 0) != 0 && errno != ENOENT) return false;
  } else if (::ftruncate(fd_, 0) != 0) {
    return false;
  }
  empty_ = true;
  return true;
}

bool SettingsJournal::Write(const std::string& text) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return false;
  }
  ssize_t written;
  do {
    written = ::write(fd_, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  // Only a write of every byte counts; a short write or an error gives false.
  if (written == static_cast<ssize_t>(text.size())) {
    empty_ = false;
    return true;
  }
  // A part written is no record: reading stops before it, and it is cut off here at once if
  // the file allows, so that the next record is readable.
  if (written > 0) {
    // Because the descriptor appends, the partial bytes are the file's last ones. For example, a
    // 500-byte file after 20 bytes landed is cut back to 480.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end >= written) (void)!::ftruncate(fd_, end - written);
  }
  return false;
}

// A missing file yields no records. Reading stops at the first line that is neither a probe nor a
// valid header, at a bad entry, or at a record lacking its end line; the records before that point
// are kept.
std::vector<std::vector<JournalEntry>> SettingsJournal::Read(const std::string& path) {
  std::vector<std::vector<JournalEntry>> records;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (line == kProbe) continue;
    if (line.rfind(kCommit, 0) != 0) break;
    std::size_t count = 0;
    // The count starts after "commit " (sizeof counts the terminating null) and must fill the rest
    // of the line: "commit 2x" stops reading.
    const char* first = line.data() + sizeof kCommit - 1;
    const char* last = line.data() + line.size();
    auto [end, error] = std::from_chars(first, last, count);
    if (error != std::errc() || end != last || count > kMaxEntries) break;
    std::vector<JournalEntry> record;
    while (record.size() < count && std::getline(file, line)) {
      std::optional<JournalEntry> entry = ParseEntry(line);
      if (!entry) break;
      record.push_back(std::move(*entry));
    }
    if (record.size() != count || !std::getline(file, line) || line != kEnd) break;
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace ardvane
