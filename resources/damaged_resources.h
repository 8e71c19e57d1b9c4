// The one road of a damaged resource: an archive entry that is in the index
// but does not load (a bad stream, a bad size) or does not parse as what its
// reader expects (a layout, a picture, a font, a text table, a sound). Every
// loader that meets one calls ReportDamagedEntry instead of skipping it. The
// archive reader also sends here what is not as the build wrote it (an entry
// the index lacks, other bytes under an entry: resources/res_file_built.h).
//
// A damaged installation usually breaks several entries at once, and a
// picture drawn every frame fails every frame: the player is told once per
// run, about the first entry met (the application asks for it at its next
// tick and shows it in a box: a loader may meet the damage in the middle of
// a paint, where no window may be made), and standard error gets one line
// per entry.
//
// An id that no archive holds is not reported here: layouts name optional
// pictures, and the loaders keep their own answer for "nothing there". Only
// the archive reader says that an entry the build wrote is missing
// (ReportMissingEntry), since only it knows what the build wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/cstring.h"

class CeIniParser;
class CeResFile;
struct SIniSectionInfo;

// What is wrong with a damaged entry, for words that say it truly.
enum class EDamageKind {
  kUnreadable,  // it does not load or does not read as what its reader needs
  kDiffers,     // it reads, but its bytes are not the ones the build wrote
  kMissing,     // the build wrote it and it is not there
};

struct SDamagedEntry {
  // The archive's path as it was opened, and its file name alone.
  CString path;
  CString archive;
  // The entry's name as the archive's index gives it (its symbol), or "#id"
  // when the name itself cannot be read; kDamagedIndexName for the index.
  std::string entry;
  uint32_t id = 0;
  EDamageKind kind = EDamageKind::kUnreadable;
  // The file as a whole (a loose file, or an archive missing): no part of
  // it is named.
  bool wholeFile = false;
};

// Reports entry `id` of `archive`, which failed as `problem` says ("does not
// load", "is not a layout", ...). True when the archive holds the entry (it
// was reported, or had been), false when it holds no such id or `archive` is
// null: then nothing is damaged, only absent.
bool ReportDamagedEntry(CeResFile* archive, uint32_t id, const char* problem);
// The same for an entry found by its index (a name lookup); `kind` says
// which words the box has for it.
bool ReportDamagedEntryAt(CeResFile* archive, int index, const char* problem,
                          EDamageKind kind = EDamageKind::kUnreadable);

// Reports the layout entry a value of `section` came from, for a value its
// reader refuses or holds to a bound: a layout that parses but holds such a
// value is as damaged as one that does not parse. The entry is the file of
// the first section of the parent chain that holds `key` itself (the
// section's own file when none does, or when `key` is null), read from the
// archive entry its resourceId names; the line on standard error names the
// section, the key and `why`. False when that file came from no archive
// entry (a test's text, a file of its own): nothing is reported.
bool ReportDamagedLayoutValue(const SIniSectionInfo* section, const char* key, std::string_view why);

// Reports the layout entry `sameFile` was read from as one its reader
// cannot be built from, as `problem` says: for a section the reader needs
// that is not there (its header damaged, or cut away), which no value can
// name. False as ReportDamagedLayoutValue.
bool ReportDamagedLayoutFile(const SIniSectionInfo* sameFile, std::string_view problem);

// Reports the layout entry that should hold the section `name` a window
// cannot be made without, which `parser` does not have: its header damaged
// or cut away, so the section's keys stand under another name or its
// neighbour's. Its file is the one whose section names share the most with
// `name`, at least its first word ("ms_" of "ms_help"): a layout's sections
// share their window's words. False when no file shares that much, or as
// ReportDamagedLayoutFile.
bool ReportMissingLayoutSection(CeIniParser* parser, const char* name, std::string_view problem);

// "[section] key" (the key left out when null), as the lines about a
// layout value name it.
std::string LayoutValuePlace(const SIniSectionInfo* section, const char* key);

// Reports entry `id`, which the build wrote into the archive at `path`
// under `name` and which that archive's index lacks. Once per run as every
// entry; the name is the build's, as the index would have given it.
void ReportMissingEntry(const CString& path, uint32_t id, const char* name);

// Reports a loose file of the installation (not an archive: the fallback
// language text) that does not hold what the build wrote (kDiffers) or that
// its reader cannot use (kUnreadable); it is named by its file name, as its
// own entry, once per run.
void ReportDamagedLooseFile(const CString& path, const char* problem, EDamageKind kind = EDamageKind::kDiffers);

// Reports a file of the build's table (an archive or a loose file) that
// the resource folder lacks: named by its file name, once per run.
void ReportMissingFile(const CString& path);

// Names every file of the build's table (resources/res_file_built.h) that
// `folder` (ending in '/') lacks or that cannot be opened, whether the start
// would open it or not (an archive of another screen size is not). A
// folder that holds none of them is not an installation, and nothing is
// named (the start says so). The number of files named.
int ReportMissingBuiltFiles(const CString& folder);

// What names an archive's index where an entry's name would stand.
inline constexpr const char* kDamagedIndexName = "index";

// Reports an archive of the installation that opened but does not read as
// one (CeResFile::FoundNoArchive): cut inside its index, or other bytes
// under its name. It is named with the entry kDamagedIndexName (id 0, which
// no entry has), once per run like an entry.
void ReportDamagedArchive(const CString& path);

// The first damaged entry of the run, or null while none was met.
const SDamagedEntry* GetFirstDamagedEntry();
// Forgets the run's reports (a test's fresh start, a new application in the
// same process).
void ResetDamagedEntries();
