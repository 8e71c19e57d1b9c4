// Fixture helpers of the game model tests: a games layout set made from ini
// text (so each test shows its levels), an empty profile store, and a random
// source that plays back a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>

#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"
#include "tests/resources/resource_fixtures.h"

namespace tovali::test {

// A store holding one read-only file made from ini text.
inline std::unique_ptr<CeIniParser> LayoutFromText(const std::string& text) {
  auto parser = std::make_unique<CeIniParser>();
  std::string image = RecordImage(text);
  if (parser->AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"levels", -1) < 0) {
    return nullptr;
  }
  return parser;
}

// An editable store with one empty file, as a new player's profile.
inline std::unique_ptr<CeIniParser> EmptyProfile() {
  auto parser = std::make_unique<CeIniParser>();
  parser->NewFile(0, -1);
  return parser;
}

// An editable section of a store (made when missing).
inline SIniSectionInfo* EditableSection(CeIniParser& store, const char* name) {
  if (SIniSectionInfo* found = store.FindSection(name)) return found;
  return store.GetSection(store.AddSection(0, name, 512));
}

// Answers the values in turn, then repeats the last one.
inline std::function<int32_t()> ScriptedRandom(std::vector<int32_t> values) {
  auto shared = std::make_shared<std::vector<int32_t>>(std::move(values));
  auto next = std::make_shared<size_t>(0);
  return [shared, next]() {
    if (shared->empty()) return 0;
    int32_t value = (*shared)[std::min(*next, shared->size() - 1)];
    ++*next;
    return value;
  };
}

// The folder of the archives the build made (ends with '/').
inline std::string BuiltResDir() {
#ifdef TOVALI_TEST_RES_DIR
  return TOVALI_TEST_RES_DIR;
#else
  std::error_code code;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", code);
  return (exe.parent_path().parent_path().parent_path().parent_path() / "res").string() + "/";
#endif
}

inline std::string BuiltArchivePath(const char* archiveName) { return BuiltResDir() + archiveName; }

// Adds the built archives to the program's resource set.
inline ::testing::AssertionResult AddBuiltArchives(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string path = BuiltResDir() + name;
    if (GetAppContext().m_Resource.AddArchive(Wide(path).c_str(), 0) < 0)
      return ::testing::AssertionFailure() << path << " cannot be added";
  }
  return ::testing::AssertionSuccess();
}

// What may change a layout entry as it is added: given the entry's name and
// its image, the image to add; empty fails the adding. Unset: the entries
// as built.
using LayoutEdit = std::function<std::string(const std::string& entry, const std::string& image)>;

// Adds to a layout set what the start-up adds: every layout file the
// manifest of the built archive lists ("ino"), each knowing the entry it
// came from, as `edit` leaves it. False, with the reason, when the archive
// cannot be read.
inline bool AddBuiltLayouts(const char* archiveName, CeIniParser* set, std::string* error,
                            const LayoutEdit& edit = {}) {
  const std::string path = BuiltArchivePath(archiveName);
  CeResFile archive;
  if (archive.Open(Wide(path).c_str(), 0) != 1) {
    *error = path + " cannot be opened (build the archives first)";
    return false;
  }
  const auto add = [&archive, &edit](uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return -100;
    uint32_t described = 0;
    std::string name;
    if (edit && archive.DescribeEntry(archive.FindIndexIfOpen(id), &described, &name)) {
      const std::string image = edit(name, std::string(static_cast<const char*>(buffer), size));
      EMemFree(buffer);
      if (image.empty()) return -101;
      buffer = OwnedCopy(image);
      size = static_cast<uint32_t>(image.size());
    }
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) {
      EMemFree(buffer);
    } else {
      parser->GetFile(file)->resourceId = id;
    }
    return file;
  };
  uint32_t first = 0;
  uint32_t last = 0;
  CeIniParser manifest;
  if (archive.GetIdRange(&first, &last) != 1 || add(first, &manifest) < 0 || !manifest.FindSection("main")) {
    *error = path + " has no manifest";
    return false;
  }
  const SIniSectionInfo* main = manifest.FindSection("main");
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
    if (std::string(key) != "ino") continue;
    if (add(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), set) < 0) {
      *error = std::string("layout entry ") + value + " does not load or was not changed";
      return false;
    }
  }
  return true;
}

// A layout set of its own, filled as above; null, with the reason, when the
// archive cannot be read.
inline std::unique_ptr<CeIniParser> BuiltLayoutSet(const char* archiveName, std::string* error) {
  auto set = std::make_unique<CeIniParser>();
  if (!AddBuiltLayouts(archiveName, set.get(), error)) return nullptr;
  return set;
}

inline std::unique_ptr<CeIniParser> BuiltGamesLayout(std::string* error) {
  return BuiltLayoutSet("Games_R_480x800.erc", error);
}

}  // namespace tovali::test
