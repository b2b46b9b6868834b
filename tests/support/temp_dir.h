#ifndef ARDVANE_TESTS_SUPPORT_TEMP_DIR_H_
#define ARDVANE_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>
#include <string>

namespace ardvane::testing {

// A fresh directory under the system's temporary directory, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_TEMP_DIR_H_
