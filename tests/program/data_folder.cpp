// See data_folder.h.
#include "tests/program/data_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/debug.h"
#include "platform/options.h"
#include "program/program_parts.h"

namespace fs = std::filesystem;

namespace tovali::test {

Folder ReadFolder(const std::string& dir) {
  Folder folder;
  std::error_code error;
  // With an error code, a missing or unreadable folder yields an empty or partial map instead of
  // throwing.
  for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Keys are relative paths such as "sub/a.ino", so a map read from one folder can be compared
    // against another folder.
    folder[fs::relative(entry.path(), dir).string()] = bytes.str();
  }
  return folder;
}

void PutBackFolder(const std::string& dir, const Folder& folder) {
  std::error_code error;
  std::vector<fs::path> extra;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
    // Files are only collected here and removed after the walk, so the folder does not change
    // while it is being iterated.
    if (entry.is_regular_file() && folder.count(fs::relative(entry.path(), dir).string()) == 0) {
      extra.push_back(entry.path());
    }
  }
  for (const fs::path& path : extra) fs::remove(path, error);
  const Folder now = ReadFolder(dir);
  for (const auto& [name, bytes] : folder) {
    auto found = now.find(name);
    // Files whose bytes already match are left untouched; only changed or missing ones are
    // rewritten, with truncation.
    if (found != now.end() && found->second == bytes) continue;
    std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
}

std::string StartHeadlessIn(const std::string& folder, const std::string& fixture, const std::string& resDir,
                            uint32_t seed) {
  const std::string data = folder + "/data";
  std::error_code error;
  // Removing the whole folder first ensures no file from an earlier run survives.
  fs::remove_all(folder, error);
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all, error);
  if (!fixture.empty()) fs::copy(fixture, data, fs::copy_options::recursive, error);
  EProcessOptions& options = EGetProcessOptions();
  // Options are reset to defaults first, so no flag set by an earlier start carries over into this
  // one.
  options = EProcessOptions{};
  options.headless = true;
  options.resDir = resDir;
  options.dataDir = data;
  options.trace = true;
  options.offline = true;
  options.hasSeed = true;
  options.seed = seed;
  EResetFolders();
  EDebugSetEcho(false);
  InstallProgramParts();
  return data;
}

}  // namespace tovali::test
