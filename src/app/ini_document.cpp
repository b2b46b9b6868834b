/*
 * Keeps an INI file as its list of lines, so Set rewrites or inserts a single line and everything
 * else is saved back as read, comments and blank lines included. A section runs from its header to
 * the next header line. Section and key names match without regard to case, and the first match
 * wins, so a repeated section or key after it is never read or written. Lines are stored without
 * their "\r", and Text ends each with "\n", so a CRLF file is saved with LF line ends.
 */
#include "app/ini_document.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  // For " [ ALGOS ] " the name is "ALGOS".
  return Trim(line.substr(1, line.size() - 2));
}

// The key of a "KEY=VALUE" line, or nullopt.
std::optional<std::string_view> KeyOf(std::string_view line) {
  // The first '=' splits the line, so a value may itself contain '='.
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, equals));
  if (key.empty() || key.front() == ';' || key.front() == '#') return std::nullopt;
  return key;
}

}  // namespace

std::optional<IniDocument> IniDocument::Load(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return Parse(text.str());
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  std::size_t start = 0;
  // A final "\n" adds no empty last line, since start then equals the size; empty text gives no
  // lines.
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

std::optional<std::string> IniDocument::Get(std::string_view section,
                                            std::string_view key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    auto line_key = KeyOf(lines_[i]);
    if (line_key && EqualsIgnoreCase(*line_key, key)) {
      // The value is not trimmed: "Credit = 0000" yields " 0000".
      return std::string(lines_[i].substr(lines_[i].find('=') + 1));
    }
  }
  return std::nullopt;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string entry = std::string(key) + "=" + std::string(value);
  auto header = FindSection(section);
  if (!header) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(entry);
    return;
  }
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    auto line_key = KeyOf(lines_[i]);
    if (line_key && EqualsIgnoreCase(*line_key, key)) {
      // The key keeps the spelling it has in the file.
      lines_[i] = std::string(*line_key) + "=" + std::string(value);
      return;
    }
  }
  // Append after the section's last non-blank line.
  std::size_t insert = end;
  while (insert > *header + 1 && Trim(lines_[insert - 1]).empty()) --insert;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), entry);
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
  std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Text();
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  // On POSIX the rename replaces the file in one step, so a reader finds the old text or the new,
  // never part of it. On any failure the temporary file is removed and the original stays.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i]);
    if (name && EqualsIgnoreCase(*name, section)) return i;
  }
  return std::nullopt;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !SectionName(lines_[i])) ++i;
  return i;
}

}  // namespace ardvane
