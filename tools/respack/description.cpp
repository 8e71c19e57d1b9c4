// Reading resource descriptions, numbering symbols and building every archive
// (see description.h and the README's Resources section).
#include "tools/respack/description.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "tools/respack/archive_writer.h"
#include "tools/respack/bytes.h"
#include "tools/respack/language_text.h"
#include "tools/respack/record_image.h"

namespace tovali::respack {

namespace {


bool IsSymbol(const std::string& text) {
  if (text.empty() || !std::isupper(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

bool ParseNumber(const std::string& text, uint32_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || parsed > 0xFFFFFFFFull) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

// Splits a line into words; "key=value" words keep the key, a quoted value
// may hold blanks.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      if (line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) return *error = "unclosed quote", false;
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    words->push_back(word);
  }
  return true;
}

std::string ManifestSymbol(const std::string& file) {
  std::string stem = std::filesystem::path(file).stem().string();
  std::string symbol;
  for (char c : stem) symbol += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return symbol + "_MANIFEST";
}

std::string ResolveSource(const Project& project, const std::string& descriptionFolder, const std::string& source) {
  if (source.rfind("@work/", 0) == 0) return project.workDir + "/" + source.substr(6);
  std::filesystem::path path(source);
  if (path.is_absolute()) return source;
  return (std::filesystem::path(descriptionFolder) / path).lexically_normal().string();
}

}  // namespace

bool ReadDescriptionFile(const std::string& path, Project* project, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, &text)) return *error = path + ": cannot be read", false;
  project->inputs.push_back(path);
  std::string folder = std::filesystem::path(path).parent_path().string();
  std::istringstream lines(text);
  std::string raw;
  std::string line;
  int number = 0;
  int firstLine = 0;
  while (std::getline(lines, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (line.empty()) firstLine = number;
    // A trailing backslash continues the line.
    if (!raw.empty() && raw.back() == '\\') {
      line += raw.substr(0, raw.size() - 1) + " ";
      continue;
    }
    line += raw;
    std::string current;
    current.swap(line);
    size_t start = current.find_first_not_of(" \t");
    if (start == std::string::npos || current[start] == '#') continue;
    std::string origin = path + ":" + std::to_string(firstLine);
    auto fail = [&](const std::string& why) { return *error = origin + ": " + why, false; };
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(current, &words, &why)) return fail(why);
    if (words.size() < 2) return fail("expected \"<archive|entry|loose> <name> key=value...\"");
    std::map<std::string, std::string> attributes;
    std::vector<std::pair<std::string, std::string>> ordered;
    for (size_t k = 2; k < words.size(); ++k) {
      size_t equals = words[k].find('=');
      if (equals == std::string::npos || equals == 0) return fail("expected key=value, got \"" + words[k] + "\"");
      std::string key = words[k].substr(0, equals);
      if (attributes.count(key)) return fail("\"" + key + "\" given twice");
      attributes[key] = words[k].substr(equals + 1);
      ordered.emplace_back(key, words[k].substr(equals + 1));
    }
    auto take = [&](const std::string& key, const std::string& fallback) {
      auto found = attributes.find(key);
      if (found == attributes.end()) return fallback;
      std::string value = found->second;
      attributes.erase(found);
      return value;
    };
    const std::string& directive = words[0];
    if (directive == "archive") {
      ArchiveDesc archive;
      archive.file = words[1];
      archive.origin = origin;
      std::string ids = take("ids", "");
      size_t dash = ids.find('-');
      if (dash == std::string::npos || !ParseNumber(ids.substr(0, dash), &archive.first) ||
          !ParseNumber(ids.substr(dash + 1), &archive.last) || archive.first == 0 || archive.first >= archive.last) {
        return fail("ids=FIRST-LAST with 0 < FIRST < LAST is required");
      }
      std::string type = take("type", "");
      if (type.empty()) return fail("type= is required (shell, games, sound or a word of your own)");
      archive.typeTag = take("tag", "");
      if (archive.typeTag.empty()) {
        archive.typeTag = type;
        std::transform(archive.typeTag.begin(), archive.typeTag.end(), archive.typeTag.begin(), ::toupper);
      }
      archive.title = take("title", archive.file);
      if (archive.typeTag.size() > 8) return fail("tag= holds at most 8 characters");
      archive.title = archive.title.substr(0, 16);
      archive.manifest.emplace_back("filter", take("filter", "*"));
      archive.manifest.emplace_back("type", type);
      for (const auto& [key, value] : ordered) {
        if (key == "preload" || key == "preload_mem_limit") archive.manifest.emplace_back(key, take(key, value));
      }
      archive.manifestSymbol = ManifestSymbol(archive.file);
      if (!attributes.empty()) return fail("unknown attribute \"" + attributes.begin()->first + "\"");
      project->archives.push_back(archive);
    } else if (directive == "entry") {
      EntryDesc entry;
      entry.symbol = words[1];
      entry.origin = origin;
      if (!IsSymbol(entry.symbol)) return fail("symbol \"" + entry.symbol + "\" must be upper case letters, digits and '_'");
      entry.archive = take("archive", "");
      std::string source = take("source", "");
      if (entry.archive.empty() || source.empty()) return fail("archive= and source= are required");
      entry.source = ResolveSource(*project, folder, source);
      std::string extension = std::filesystem::path(source).extension().string();
      if (!extension.empty()) extension = extension.substr(1);
      std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
      entry.kind = take("kind", extension == "INI" ? "ini" : "raw");
      if (entry.kind != "ini" && entry.kind != "lang" && entry.kind != "raw") return fail("kind= is ini, lang or raw");
      entry.tag = take("tag", entry.kind == "ini" ? "INI" : entry.kind == "lang" ? "TXT" : extension);
      entry.name = take("name", entry.symbol);
      entry.pack = take("pack", "auto");
      entry.parts = take("parts", "auto");
      entry.ino = take("ino", "");
      std::string pinned = take("id", "");
      if (!pinned.empty() && !ParseNumber(pinned, &entry.id)) return fail("id= must be a number");
      if (entry.tag.size() > 8) return fail("tag= holds at most 8 characters");
      if (entry.name.size() > 48) return fail("name= holds at most 48 characters");
      if (entry.pack != "auto" && entry.pack != "zlib" && entry.pack != "none") return fail("pack= is auto, zlib or none");
      uint32_t partSize = 0;
      if (entry.parts != "auto" && !ParseNumber(entry.parts, &partSize)) return fail("parts= is auto or a part size");
      if (!entry.ino.empty() && entry.ino.find_first_not_of("APL-") != std::string::npos) return fail("ino= is A, P, L or -");
      if (!entry.ino.empty() && entry.kind != "ini") return fail("only ini entries can be listed as layouts (ino=)");
      if (!attributes.empty()) return fail("unknown attribute \"" + attributes.begin()->first + "\"");
      project->entries.push_back(entry);
    } else if (directive == "loose") {
      LooseDesc loose;
      loose.file = words[1];
      loose.origin = origin;
      std::string source = take("source", "");
      if (source.empty()) return fail("source= is required");
      loose.source = ResolveSource(*project, folder, source);
      loose.kind = take("kind", "raw");
      if (loose.kind != "lang" && loose.kind != "raw") return fail("kind= is lang or raw");
      if (loose.file.find('/') != std::string::npos || loose.file.find("..") != std::string::npos) {
        return fail("a loose file is a plain file name");
      }
      if (!attributes.empty()) return fail("unknown attribute \"" + attributes.begin()->first + "\"");
      project->loose.push_back(loose);
    } else {
      return fail("unknown directive \"" + directive + "\"");
    }
  }
  return true;
}

bool AssignIds(Project* project, std::string* error) {
  project->symbols.clear();
  std::map<std::string, ArchiveDesc*> archives;
  for (ArchiveDesc& archive : project->archives) {
    if (archive.file.find(".erc") == std::string::npos || archive.file.find('/') != std::string::npos) {
      return *error = archive.origin + ": an archive is a plain file name ending in .erc", false;
    }
    if (!archives.emplace(archive.file, &archive).second) return *error = archive.origin + ": archive described twice", false;
    for (const ArchiveDesc& other : project->archives) {
      if (&other != &archive && archive.first <= other.last && other.first <= archive.last) {
        return *error = archive.origin + ": id block overlaps that of " + other.file, false;
      }
    }
    project->symbols[archive.manifestSymbol] = archive.first;
  }
  std::map<std::string, std::vector<EntryDesc*>> byArchive;
  for (EntryDesc& entry : project->entries) {
    auto found = archives.find(entry.archive);
    if (found == archives.end()) return *error = entry.origin + ": no archive \"" + entry.archive + "\" is described", false;
    if (project->symbols.count(entry.symbol)) return *error = entry.origin + ": symbol " + entry.symbol + " used twice", false;
    project->symbols[entry.symbol] = 0;
    byArchive[entry.archive].push_back(&entry);
  }
  for (auto& [file, entries] : byArchive) {
    const ArchiveDesc& archive = *archives[file];
    std::set<uint32_t> taken{archive.first};
    for (EntryDesc* entry : entries) {
      if (entry->id == 0) continue;
      if (entry->id <= archive.first || entry->id > archive.last || !taken.insert(entry->id).second) {
        return *error = entry->origin + ": id " + std::to_string(entry->id) + " is taken or outside the archive's block", false;
      }
    }
    std::sort(entries.begin(), entries.end(), [](const EntryDesc* a, const EntryDesc* b) { return a->symbol < b->symbol; });
    uint32_t next = archive.first + 1;
    for (EntryDesc* entry : entries) {
      if (entry->id != 0) continue;
      while (taken.count(next)) ++next;
      if (next > archive.last || next < archive.first) return *error = archive.origin + ": id block is full", false;
      entry->id = next;
      taken.insert(next);
    }
  }
  for (const EntryDesc& entry : project->entries) project->symbols[entry.symbol] = entry.id;
  return true;
}

std::string GenerateIdsHeader(const Project& project) {
  std::string text =
      "// Resource ids of the archives in res/, generated by tools/respack from the\n"
      "// *.resources descriptions; do not edit. Layout sources name the same ids\n"
      "// as $(NAME).\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace resid {\n\n";
  std::vector<std::pair<uint32_t, std::string>> sorted;
  for (const auto& [symbol, id] : project.symbols) sorted.emplace_back(id, symbol);
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [id, symbol] : sorted) {
    text += "inline constexpr uint32_t " + symbol + " = " + std::to_string(id) + "u;\n";
  }
  text += "\n}  // namespace resid\n";
  return text;
}

namespace {

// A language source that is a folder: every "*.txt" in it, by name, one file
// per area of the program.
bool ConvertLanguageFolder(Project* project, const std::string& folder, std::string* data, std::string* error) {
  std::vector<std::string> files;
  std::error_code failed;
  for (const auto& item : std::filesystem::directory_iterator(folder, failed)) {
    if (item.is_regular_file() && item.path().extension() == ".txt") files.push_back(item.path().string());
  }
  if (failed) return *error = folder + ": cannot be listed", false;
  if (files.empty()) return *error = folder + ": holds no *.txt language source", false;
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> sources;
  for (const std::string& file : files) {
    std::string bytes;
    if (!ReadWholeFile(file, &bytes)) return *error = file + ": cannot be read", false;
    project->inputs.push_back(file);
    sources.emplace_back(file, std::move(bytes));
  }
  std::string why;
  if (!BuildLanguageTexts(sources, data, &why)) return *error = why, false;
  return true;
}

bool ConvertSource(Project* project, const std::string& kind, const std::string& source, std::string* data,
                   std::string* error) {
  if (kind == "lang" && std::filesystem::is_directory(source)) {
    return ConvertLanguageFolder(project, source, data, error);
  }
  std::string bytes;
  if (!ReadWholeFile(source, &bytes)) return *error = source + ": cannot be read", false;
  project->inputs.push_back(source);
  std::string why;
  if (kind == "ini") {
    const auto& symbols = project->symbols;
    SymbolLookup lookup = [&symbols](std::string_view name, uint32_t* id) {
      auto found = symbols.find(std::string(name));
      if (found == symbols.end()) return false;
      *id = found->second;
      return true;
    };
    IniDocument document;
    if (!ParseIniText(bytes, lookup, &document, &why) || !BuildRecordImage(document, {}, data, &why)) {
      return *error = source + ": " + why, false;
    }
  } else if (kind == "lang") {
    if (!BuildLanguageText(bytes, data, &why)) return *error = source + ": " + why, false;
  } else {
    *data = std::move(bytes);
  }
  if (data->empty()) return *error = source + ": empty resources cannot be loaded", false;
  return true;
}

}  // namespace

namespace {

BuiltEntry Built(uint32_t id, const std::string& name, const std::string& data) {
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  return {id, name, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(crc)};
}

// A C string literal of any bytes; octal escapes, which never run on into
// the next character as hexadecimal ones do.
std::string CLiteral(const std::string& text) {
  std::string literal = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      literal += escaped;
    } else {
      literal += static_cast<char>(c);
    }
  }
  return literal + "\"";
}

}  // namespace

uint32_t BuildStamp(const std::vector<BuiltEntry>& entries) {
  std::string record;
  for (const BuiltEntry& entry : entries) {
    AppendU32(record, entry.id);
    AppendU32(record, entry.size);
    AppendU32(record, entry.crc);
    record += entry.name;
    record += '\0';
  }
  const uLong stamp = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(record.data()), static_cast<uInt>(record.size()));
  return stamp != 0 ? static_cast<uint32_t>(stamp) : 1;
}

std::string GenerateBuiltTable(const Project& project) {
  std::string text =
      "// What the build wrote into each archive and loose file of res/, generated\n"
      "// by tools/respack with the archives; do not edit. See resources/res_file_built.h.\n"
      "#include <iterator>\n\n#include \"resources/res_file_built.h\"\n\nnamespace {\n\n";
  std::string files = "constexpr SBuiltFile kFiles[] = {\n";
  for (size_t i = 0; i < project.built.size(); ++i) {
    const BuiltFile& file = project.built[i];
    const std::string array = "kEntries" + std::to_string(i);
    text += "constexpr SBuiltEntry " + array + "[] = {\n";
    for (const BuiltEntry& entry : file.entries) {
      char numbers[64];
      std::snprintf(numbers, sizeof numbers, "%uu, %uu, 0x%08Xu, ", entry.id, entry.size, entry.crc);
      text += "    {" + std::string(numbers) + CLiteral(entry.name) + "},\n";
    }
    text += "};\n";
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "0x%08Xu", file.stamp);
    files += "    {" + CLiteral(file.file) + ", " + array + ", std::size(" + array + "), " + stamp + "},\n";
  }
  // A build without files still compiles: an array of none is not C++.
  if (project.built.empty()) files += "    {nullptr, nullptr, 0, 0},\n";
  text += files + "};\n\n}  // namespace\n\n";
  text += "std::span<const SBuiltFile> BuiltFilesOfThisBuild() { return std::span<const SBuiltFile>(kFiles, " +
          std::to_string(project.built.size()) + "); }\n";
  return text;
}

bool BuildAll(Project* project, const std::string& outDir, std::string* error) {
  std::error_code ignored;
  std::filesystem::create_directories(outDir, ignored);
  project->built.clear();
  for (const ArchiveDesc& archive : project->archives) {
    ArchivePlan plan;
    plan.typeTag = archive.typeTag;
    plan.title = archive.title;
    std::vector<const EntryDesc*> entries;
    for (const EntryDesc& entry : project->entries) {
      if (entry.archive == archive.file) entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(), [](const EntryDesc* a, const EntryDesc* b) { return a->id < b->id; });
    IniDocument manifest;
    IniSection& main = manifest.Add("main");
    for (const auto& [key, value] : archive.manifest) main.keys.push_back({key, value, 0});
    for (const EntryDesc* entry : entries) {
      if (entry->ino.empty()) continue;
      std::string letters = entry->ino == "-" ? "" : " " + entry->ino;
      main.keys.push_back({"ino", std::to_string(entry->id) + letters, 0});
    }
    ArchiveEntryPlan manifestEntry;
    manifestEntry.id = archive.first;
    manifestEntry.tag = "INI";
    manifestEntry.name = "manifest";
    std::string why;
    if (!BuildRecordImage(manifest, {}, &manifestEntry.data, &why)) return *error = archive.origin + ": " + why, false;
    plan.entries.push_back(manifestEntry);
    for (const EntryDesc* entry : entries) {
      ArchiveEntryPlan item;
      item.id = entry->id;
      item.tag = entry->tag;
      item.name = entry->name;
      if (!ConvertSource(project, entry->kind, entry->source, &item.data, error)) {
        *error = entry->origin + ": " + *error;
        return false;
      }
      // parts=auto keeps every entry whole: the program unpacks an entry in
      // one call however big, and each multi-part entry costs a read of its
      // part table whenever its archive is opened.
      item.partSize = entry->parts == "auto" ? 0 : static_cast<uint32_t>(std::stoul(entry->parts));
      if (entry->pack == "auto") {
        item.pack = ZlibPack(item.data).size() < item.data.size();
      } else {
        item.pack = entry->pack == "zlib";
      }
      plan.entries.push_back(std::move(item));
    }
    BuiltFile built{archive.file, {}};
    for (const ArchiveEntryPlan& item : plan.entries) built.entries.push_back(Built(item.id, item.name, item.data));
    std::sort(built.entries.begin(), built.entries.end(),
              [](const BuiltEntry& a, const BuiltEntry& b) { return a.id < b.id; });
    built.stamp = BuildStamp(built.entries);
    plan.buildStamp = built.stamp;
    std::string bytes;
    if (!BuildArchive(plan, &bytes, &why)) return *error = archive.origin + ": " + why, false;
    project->built.push_back(std::move(built));
    if (!WriteWholeFile(outDir + "/" + archive.file, bytes)) return *error = outDir + "/" + archive.file + ": cannot be written", false;
  }
  for (const LooseDesc& loose : project->loose) {
    std::string data;
    if (!ConvertSource(project, loose.kind, loose.source, &data, error)) {
      *error = loose.origin + ": " + *error;
      return false;
    }
    if (!WriteWholeFile(outDir + "/" + loose.file, data)) return *error = outDir + "/" + loose.file + ": cannot be written", false;
    project->built.push_back({loose.file, {Built(0, loose.file, data)}});
  }
  return true;
}

}  // namespace tovali::respack
