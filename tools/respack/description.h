// Resource descriptions: the "*.resources" files under res/ that say which
// archives exist and which entries go into them. See the README's Resources
// section for the syntax. A description is read whole, symbolic ids are
// numbered, and then archives, loose files and the C++ id header are written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tovali::respack {

struct ArchiveDesc {
  std::string file;                 // e.g. "Shell_R_480x800.erc"
  uint32_t first = 0;               // id block, inclusive
  uint32_t last = 0;
  std::string typeTag;              // header tag
  std::string title;                // header title
  std::string manifestSymbol;       // symbol of the manifest entry (block's first id)
  std::vector<std::pair<std::string, std::string>> manifest;  // "main" keys before the "ino" lines
  std::string origin;               // file:line
};

struct EntryDesc {
  std::string symbol;
  std::string archive;
  std::string source;               // resolved path
  std::string kind;                 // "ini", "lang" or "raw"
  std::string tag;
  std::string name;
  std::string pack = "auto";        // "auto", "zlib", "none"
  std::string parts = "auto";       // "auto" or a part size in bytes ("0": one piece)
  std::string ino;                  // manifest letters ("A", "P", "L", "-" for none) or empty: not a layout
  uint32_t id = 0;                  // pinned number, 0 = assigned
  std::string origin;
};

struct LooseDesc {
  std::string file;                 // file name in the resource folder
  std::string kind;                 // "lang" or "raw"
  std::string source;
  std::string origin;
};

// What BuildAll wrote into one archive or loose file, for the program's
// table of built entries (resources/res_file_built.h): per entry its id (0
// for a loose file's one entry), name, unpacked size and the CRC-32 of its
// unpacked bytes, in ascending id.
struct BuiltEntry {
  uint32_t id = 0;
  std::string name;
  uint32_t size = 0;
  uint32_t crc = 0;
};

struct BuiltFile {
  std::string file;
  std::vector<BuiltEntry> entries;
  uint32_t stamp = 0;  // an archive's build stamp (its header's too); 0 for a loose file
};

// The build stamp of an archive that holds `entries`: a checksum of their
// ids, names, sizes and checksums, never 0. Another build of the same
// archive with other contents has another stamp.
uint32_t BuildStamp(const std::vector<BuiltEntry>& entries);

struct Project {
  std::string workDir;              // intermediate files ("@work/" in sources)
  std::vector<ArchiveDesc> archives;
  std::vector<EntryDesc> entries;
  std::vector<LooseDesc> loose;
  std::map<std::string, uint32_t> symbols;
  std::vector<std::string> inputs;  // every file read, for the build's dependency file
  std::vector<BuiltFile> built;     // filled by BuildAll
};

bool ReadDescriptionFile(const std::string& path, Project* project, std::string* error);
// Checks the descriptions and numbers every symbol (archive manifests first,
// then each archive's entries by symbol name).
bool AssignIds(Project* project, std::string* error);
std::string GenerateIdsHeader(const Project& project);
// Writes every archive and loose file into outDir, and notes what it wrote
// in project->built.
bool BuildAll(Project* project, const std::string& outDir, std::string* error);
// The C++ source of the program's table of what BuildAll wrote.
std::string GenerateBuiltTable(const Project& project);

}  // namespace tovali::respack
