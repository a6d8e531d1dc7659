#pragma once
// A folder of the test's own under the system's temporary folder, removed with all it holds when
// the object goes. When none can be made the test program stops with the reason: working in a
// shared folder instead could read another run's files, and removing it would take theirs.

#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct TempDir {
  const std::filesystem::path path;

  // The folder's name is `prefix` and six random characters.
  explicit TempDir(const std::string& prefix = "korvanta-test") : path(Make(prefix)) {}
  ~TempDir() {
    std::error_code ignored;  // a folder already gone, or one the test made unremovable, is left
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] std::string str() const { return path.string(); }
  [[nodiscard]] std::string File(const std::string& name) const { return (path / name).string(); }

 private:
  static std::filesystem::path Make(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (error || !mkdtemp(pattern.data())) {
      std::perror(("TempDir: cannot make a folder like " + pattern).c_str());
      std::abort();
    }
    return pattern;
  }
};
