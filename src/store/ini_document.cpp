#include "store/ini_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "core/text_numbers.h"

namespace ardvane {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The section name of a header line "[NAME]", or nullopt.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

// The key of a "KEY=VALUE" line, or nullopt.
std::optional<std::string_view> KeyOf(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, equals));
  if (key.empty() || key.front() == ';' || key.front() == '#') return std::nullopt;
  return key;
}

// What follows a settings file's name in the names of its temporary files; a killed run of an
// older version left ".tmp" and a process number.
constexpr char kTemporaryMark[] = ".tmp";
// Symbolic links followed at most, as the system itself does.
constexpr int kMaxLinks = 40;

// The file a path names once its symbolic links are followed, so that a linked settings file
// is written where it lives; nullopt for a loop of links or one that cannot be read.
std::optional<std::string> ResolveLinks(std::string path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = link.is_absolute() ? link.string()
                              : (std::filesystem::path(path).parent_path() / link).string();
  }
  return std::nullopt;
}

// A temporary file beside target, created exclusively: a name that exists already, a planted
// symbolic link included, is never opened.
struct Temporary {
  std::string path;
  int fd = -1;
};

std::optional<Temporary> CreateTemporary(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The name need not be unpredictable: an existing name is never opened.
  static std::minstd_rand generator(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = target + kTemporaryMark + "-";
    for (int i = 0; i < 6; ++i) path += kLetters[pick(generator)];
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return Temporary{std::move(path), fd};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Writes all of text to fd.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<IniDocument> IniDocument::Load(const std::string& path) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) return std::nullopt;
  return Parse(*text);
}

std::optional<std::string> IniDocument::ReadText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char buffer[16384];
    for (;;) {
      const ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) text.reset();
      if (count <= 0) break;
      text->append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(fd);
  return text;
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    document.lines_.emplace_back(line);
    start = end + 1;
  }
  return document;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  std::size_t end = 0;
  const auto line = FindKey(*header, key, &end);
  if (!line) return std::nullopt;
  // Spaces around a value are not part of it.
  return std::string(Trim(std::string_view(lines_[*line]).substr(lines_[*line].find('=') + 1)));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  auto header = FindSection(section);
  if (!header) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return;
  }
  std::size_t end = 0;
  if (const auto line = FindKey(*header, key, &end)) {
    // The key keeps the spelling it has in the file.
    lines_[*line] = std::string(*KeyOf(lines_[*line])) + "=" + std::string(value);
    return;
  }
  // Append after the section's last non-blank line.
  std::size_t insert = end;
  while (insert > *header + 1 && Trim(lines_[insert - 1]).empty()) --insert;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert),
                std::string(key) + "=" + std::string(value));
}

std::string IniDocument::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

bool IniDocument::Save(const std::string& path) const {
  const std::optional<std::string> target = ResolveLinks(path);
  if (!target) return false;
  struct stat old_file {};
  const bool replacing = ::stat(target->c_str(), &old_file) == 0;
  const std::optional<Temporary> temporary = CreateTemporary(*target);
  if (!temporary) return false;
  // The file is written through the descriptor that created it: opened once, never truncated.
  bool written = WriteAll(temporary->fd, Text());
  // The new file keeps the permission bits of the file it replaces.
  if (written && replacing) written = ::fchmod(temporary->fd, old_file.st_mode & 07777) == 0;
  written = ::close(temporary->fd) == 0 && written;
  if (!written || std::rename(temporary->path.c_str(), target->c_str()) != 0) {
    std::remove(temporary->path.c_str());
    return false;
  }
  return true;
}

void IniDocument::RemoveStaleTemporaries(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string prefix = file.filename().string() + kTemporaryMark;
  std::error_code error;
  std::filesystem::path directory = file.parent_path();
  if (directory.empty()) directory = ".";
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    std::filesystem::remove(entry.path(), error);
  }
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i]);
    if (name && EqualsIgnoreCase(*name, section)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key,
                                                std::size_t* end) const {
  std::size_t i = header + 1;
  for (; i < lines_.size() && !SectionName(lines_[i]); ++i) {
    const auto line_key = KeyOf(lines_[i]);
    if (line_key && EqualsIgnoreCase(*line_key, key)) return i;
  }
  *end = i;
  return std::nullopt;
}

}  // namespace ardvane
