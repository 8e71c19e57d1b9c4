// The per-test temporary folder. test_main.cpp makes one before any test code
// runs and points HOME, XDG_DATA_HOME, TOVALI_DATA_DIR and TMPDIR into it, so no
// test ever touches the real home folder; it is removed when the process ends.
#pragma once

#include <string>

namespace tovali::test {

// Absolute path of this process's temporary folder, ending in '/'.
const std::string& TempDir();

// Path of a file or folder inside TempDir().
std::string TempPath(const std::string& name);

// Writes bytes to a file inside TempDir(), creating the file; returns its path.
std::string WriteTempFile(const std::string& name, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace tovali::test
