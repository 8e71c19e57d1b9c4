// Entry of every test executable. ctest starts one process per test case, so
// preparing the temporary folder here gives each case a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace tovali::test {
void SetTempDir(const std::string& path);
}

int main(int argc, char** argv) {
  std::string base = std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/tovali-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  std::string dir = pattern + "/";
  tovali::test::SetTempDir(dir);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "xdg-data").c_str(), 1);
  setenv("TOVALI_DATA_DIR", (dir + "data").c_str(), 1);
  setenv("TMPDIR", dir.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();

  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
