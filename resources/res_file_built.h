// What the build wrote into each archive and loose file of the resource
// folder: every entry's id, name, unpacked size and CRC-32 of its unpacked
// bytes. The archive reader holds an archive it opens to this table, so an
// installation that lost an entry, or holds other bytes under an entry's
// name than the build wrote, is named wherever it is met, whatever reads the
// entry (a layout, a picture, a font, a sound, a text, a game's data).
//
// The table is generated with the archives (tools/respack, beside
// resource_ids.h) and only the program installs it. The build also stamps
// each archive's header with the stamp the table gives it: an archive that
// another build of the pipeline wrote (other contents, another stamp) is
// held to nothing, as is a file the table does not name; both read as they
// always did. An archive without a stamp (one written by other means) is
// held to the table like one with this build's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct SBuiltEntry {
  uint32_t id;    // 0 for a loose file's one entry
  uint32_t size;  // unpacked
  uint32_t crc;   // CRC-32 of the unpacked bytes
  const char* name;
};

struct SBuiltFile {
  const char* name;  // file name in the resource folder, e.g. "Sound.erc"
  const SBuiltEntry* entries;  // ascending ids
  size_t count;
  uint32_t stamp;  // the archive header's build stamp; 0 for a loose file
};

// Installs the table (the program does, at its start); an empty span
// removes it. The table is kept by reference and must outlive its use.
void SetBuiltFiles(std::span<const SBuiltFile> files);

// The installed table; empty without one.
std::span<const SBuiltFile> InstalledBuiltFiles();

// The table's file named as the last part of `path` (after its last '/');
// null without a table or for a file it does not name.
const SBuiltFile* FindBuiltFile(const wchar_t* path);
// The same for an archive whose header carries `stamp`: null also when the
// stamp is another build's (not 0 and not the table's).
const SBuiltFile* FindBuiltArchive(const wchar_t* path, uint32_t stamp);

// The entry of `file` with `id`; null when the build wrote none.
const SBuiltEntry* FindBuiltEntry(const SBuiltFile& file, uint32_t id);

// Whether `size` bytes at `data` are what the build wrote as `entry`.
bool MatchesBuiltEntry(const SBuiltEntry& entry, const void* data, uint32_t size);
// The same for bytes read in pieces: their size and running CRC-32.
bool MatchesBuiltEntry(const SBuiltEntry& entry, uint32_t size, uint32_t crc);

// The table of this build of the archives, generated with them (the
// library tovali_built_files, which only the program links).
std::span<const SBuiltFile> BuiltFilesOfThisBuild();
