// The table of what the build wrote (see res_file_built.h).
#include "resources/res_file_built.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/codecs.h"

namespace {

// A function-local static, so the span exists before its first use whatever order static objects
// start in; SetBuiltFiles replaces only the span, and the table stays where the caller put it.
std::span<const SBuiltFile>& Installed() {
  static std::span<const SBuiltFile> files;
  return files;
}

// Table names are ASCII; a path's other characters simply never match.
bool SameName(const char* name, const wchar_t* wide) {
  // Each narrow byte is widened as unsigned before the compare, so a byte above 127 does not turn
  // negative; "Sound.erc" against L"Sound.erc" reaches both terminators equal.
  for (; *name != 0 && *wide != 0; ++name, ++wide) {
    if (static_cast<wchar_t>(static_cast<unsigned char>(*name)) != *wide) return false;
  }
  // Both strings must end together: "Sound" against L"Sound.erc" stops with the wide side
  // unfinished and fails.
  return *name == 0 && *wide == 0;
}

}  // namespace

void SetBuiltFiles(std::span<const SBuiltFile> files) { Installed() = files; }

std::span<const SBuiltFile> InstalledBuiltFiles() { return Installed(); }

const SBuiltFile* FindBuiltFile(const wchar_t* path) {
  if (path == nullptr || Installed().empty()) return nullptr;
  // Only '/' splits the path, so "res/Sound.erc" looks up "Sound.erc" and a path without '/' is
  // taken whole.
  const wchar_t* slash = std::wcsrchr(path, L'/');
  const wchar_t* name = slash != nullptr ? slash + 1 : path;
  for (const SBuiltFile& file : Installed()) {
    if (file.name != nullptr && SameName(file.name, name)) return &file;
  }
  return nullptr;
}

const SBuiltFile* FindBuiltArchive(const wchar_t* path, uint32_t stamp) {
  const SBuiltFile* file = FindBuiltFile(path);
  return file != nullptr && (stamp == 0 || stamp == file->stamp) ? file : nullptr;
}

const SBuiltEntry* FindBuiltEntry(const SBuiltFile& file, uint32_t id) {
  const SBuiltEntry* end = file.entries + file.count;
  const SBuiltEntry* found =
      std::lower_bound(file.entries, end, id, [](const SBuiltEntry& entry, uint32_t wanted) { return entry.id < wanted; });
  return found != end && found->id == id ? found : nullptr;
}

bool MatchesBuiltEntry(const SBuiltEntry& entry, const void* data, uint32_t size) {
  // && stops at a size mismatch, so the CRC is computed only for bytes of the right size.
  return size == entry.size && ECrc32(data, size) == entry.crc;
}

bool MatchesBuiltEntry(const SBuiltEntry& entry, uint32_t size, uint32_t crc) {
  return size == entry.size && crc == entry.crc;
}
