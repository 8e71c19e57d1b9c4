// Entry of every test executable. ctest either runs an executable's cases one
// after another (TOVALI_TEST_WHOLE_EXECUTABLES, the default) or starts one
// process per test case; either way each case starts on a temporary folder
// of its own and with the process-wide folder answers and options as a fresh
// process has them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/system.h"
#include "platform/files.h"
#include "platform/options.h"
#include "tests/support/temp_dir.h"

namespace tovali::test {
void SetTempDir(const std::string& path);
}

namespace {

// Points the test's folder and the environment the program reads at dir.
bool UseTempDir(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    perror(dir.c_str());
    return false;
  }
  tovali::test::SetTempDir(dir);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "xdg-data").c_str(), 1);
  setenv("TOVALI_DATA_DIR", (dir + "data").c_str(), 1);
  setenv("TMPDIR", dir.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}

// A case after the first would otherwise see the files, environment and
// folder answers the cases before it left behind.
class FreshCaseState : public testing::EmptyTestEventListener {
 public:
  explicit FreshCaseState(std::string root) : root_(std::move(root)) {}

  void OnTestStart(const testing::TestInfo&) override {
    if (++started_ == 1) return;  // the first case has the process's folder
    if (!UseTempDir(root_ + "case" + std::to_string(started_) + "/")) std::abort();
    EGetProcessOptions() = EProcessOptions{};
    // Saves are written in the call, so a test reads them back at once; a
    // test of the saver's thread turns this off itself.
    ESaver::SetSynchronous(true);
    ESaver::TakeFinished();
    EResetFolders();
    ResetSystemCaches();
  }

 private:
  std::string root_;
  int started_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string base = std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/tovali-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  std::string dir = pattern + "/";
  if (!UseTempDir(dir)) return 1;

  ESaver::SetSynchronous(true);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshCaseState(dir));
  int result = RUN_ALL_TESTS();

  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
