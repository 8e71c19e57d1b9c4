// Per-test temporary folder (see temp_dir.h).
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tovali::test {

namespace {
// Empty until SetTempDir. test_main.cpp sets it with a trailing '/', which TempPath relies on,
// since it joins names to it without a separator.
std::string g_tempDir;
}

void SetTempDir(const std::string& path) { g_tempDir = path; }

const std::string& TempDir() { return g_tempDir; }

std::string TempPath(const std::string& name) { return g_tempDir + name; }

std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  // Replaces any existing file. The parent folder must already exist, and a failed open or write
  // is not reported: the path is returned anyway.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and an empty one both give an empty string.
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tovali::test
