#ifndef ARDVANE_STORE_INI_DOCUMENT_H_
#define ARDVANE_STORE_INI_DOCUMENT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardvane {

// The text of one settings file, line by line: sections in square brackets, then KEY=VALUE
// lines. Sections and keys are found without regard to letter case. Lines the document does
// not understand (comments, blank lines) are kept as they stand.
class IniDocument {
 public:
  // Reads the whole file. Returns nullopt when the file is missing or cannot be read.
  static std::optional<IniDocument> Load(const std::string& path);
  static IniDocument Parse(std::string_view text);
  // The bytes of a regular file, or nullopt.
  static std::optional<std::string> ReadText(const std::string& path);

  // The value of the key in the section, or nullopt.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Replaces the value where the key stands, or appends the key to the end of its section,
  // or appends the section to the end of the document.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The text with LF line ends.
  std::string Text() const;

  // Writes the text to a new temporary file beside path, then renames it over path, so the
  // file is never left half written. A path that is a symbolic link is written through to the
  // file it names; the new file keeps the old one's permission bits. Returns false when any
  // step fails; the old file then stands.
  bool Save(const std::string& path) const;

  // Removes the temporary files that a run killed while saving path left beside it.
  static void RemoveStaleTemporaries(const std::string& path);

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // The line index of the section header, or nullopt.
  std::optional<std::size_t> FindSection(std::string_view section) const;
  // The line of the key in the section starting at header, or nullopt with *end set one past
  // the section's last line.
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key,
                                     std::size_t* end) const;

  std::vector<std::string> lines_;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_INI_DOCUMENT_H_
