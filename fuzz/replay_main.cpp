// Replays a fuzz target over its committed corpus in the ordinary build, so
// ctest checks every corpus input (and every crash once found) on each run.
// Arguments: the target's name (fuzz/replay_table.h), then files or
// folders; folders are read recursively.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/replay_table.h"

namespace {

using Entry = int (*)(const uint8_t* data, size_t size);

bool RunFile(Entry entry, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so ASan sees any read past its end.
  std::vector<uint8_t> exact(bytes);
  entry(exact.empty() ? nullptr : exact.data(), exact.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const SFuzzEntry* target = FindFuzzEntry(argc, argv);
  if (target == nullptr) return 2;
  const Entry entry = target->run;
  int count = 0;
  bool ok = true;
  // The empty input is always worth a run.
  entry(nullptr, 0);
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(root, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) files.push_back(item.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        ok = RunFile(entry, file) && ok;
        ++count;
      }
    } else {
      ok = RunFile(entry, root) && ok;
      ++count;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return ok ? 0 : 1;
}
