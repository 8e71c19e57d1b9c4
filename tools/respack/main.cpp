// respack: the resource pipeline's command line.
//   respack build --work DIR --out DIR --header FILE [--table FILE] [--depfile FILE --stamp FILE] DESCRIPTION...
//   respack ids --work DIR --header FILE DESCRIPTION...
//   respack list ARCHIVE
//   respack extract ARCHIVE ID|NAME OUTPUT
//   respack packing ARCHIVE OUTPUT VALUE   (a copy whose packed entries carry packing VALUE)
//   respack dump FILE | dump ARCHIVE ID|NAME      (record images, scrambled ones too, as ini text)
//   respack ini SOURCE OUTPUT [--header] [--scramble]
//   respack lang SOURCE OUTPUT
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/respack/archive_writer.h"
#include "tools/respack/bytes.h"
#include "tools/respack/description.h"
#include "tools/respack/language_text.h"
#include "tools/respack/record_image.h"

using namespace tovali::respack;

namespace {

// Runtime errors exit with 1, while Usage exits with 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "respack: %s\n", message.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: respack build --work DIR --out DIR --header FILE [--table FILE] [--depfile FILE --stamp FILE] DESC...\n"
               "       respack ids --work DIR --header FILE DESC...\n"
               "       respack list ARCHIVE\n"
               "       respack extract ARCHIVE ID|NAME OUTPUT\n"
               "       respack packing ARCHIVE OUTPUT VALUE\n"
               "       respack dump FILE | respack dump ARCHIVE ID|NAME\n"
               "       respack ini SOURCE OUTPUT [--header] [--scramble]\n"
               "       respack lang SOURCE OUTPUT\n");
  return 2;
}

// An identical file is left unwritten, so its modification time stays as it was. A file that
// cannot be read is simply written.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::string old;
  if (ReadWholeFile(path, &old) && old == text) return true;
  return WriteWholeFile(path, text);
}

std::string EscapeDepPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '$') out += '\\';
    out += c;
  }
  return out;
}

// Any argument that is not a known option is a description path. An option given as the last
// argument with no value is a usage error.
int Build(const std::vector<std::string>& args, bool idsOnly) {
  Project project;
  std::string out, header, table, depfile, stamp;
  std::vector<std::string> descriptions;
  for (size_t i = 0; i < args.size(); ++i) {
    auto value = [&](std::string* target) {
      if (i + 1 >= args.size()) return false;
      *target = args[++i];
      return true;
    };
    if (args[i] == "--work") {
      if (!value(&project.workDir)) return Usage();
    } else if (args[i] == "--out") {
      if (!value(&out)) return Usage();
    } else if (args[i] == "--header") {
      if (!value(&header)) return Usage();
    } else if (args[i] == "--table") {
      if (!value(&table)) return Usage();
    } else if (args[i] == "--depfile") {
      if (!value(&depfile)) return Usage();
    } else if (args[i] == "--stamp") {
      if (!value(&stamp)) return Usage();
    } else {
      descriptions.push_back(args[i]);
    }
  }
  // The output directory is needed only for a full build; "ids" writes the header alone.
  if (project.workDir.empty() || header.empty() || (!idsOnly && out.empty())) return Usage();
  std::string error;
  for (const std::string& description : descriptions) {
    if (!ReadDescriptionFile(description, &project, &error)) return Fail(error);
  }
  // Ids are numbered only after every description has been read, because symbols are shared across
  // all of them.
  if (!AssignIds(&project, &error)) return Fail(error);
  if (!WriteIfChanged(header, GenerateIdsHeader(project))) return Fail(header + ": cannot be written");
  if (idsOnly) return 0;
  if (!BuildAll(&project, out, &error)) return Fail(error);
  // Unchanged archives leave the table's file alone, and the program unbuilt.
  if (!table.empty() && !WriteIfChanged(table, GenerateBuiltTable(project))) return Fail(table + ": cannot be written");
  if (!depfile.empty()) {
    // The target is the stamp file when there is one, otherwise the header. Each input goes on its
    // own continued line.
    std::string text = EscapeDepPath(stamp.empty() ? header : stamp) + ":";
    for (const std::string& input : project.inputs) text += " \\\n  " + EscapeDepPath(input);
    text += "\n";
    if (!WriteWholeFile(depfile, text)) return Fail(depfile + ": cannot be written");
  }
  // The empty stamp is written last, so its time marks a build that finished completely.
  if (!stamp.empty() && !WriteWholeFile(stamp, "")) return Fail(stamp + ": cannot be written");
  return 0;
}

// strtoul with base 0 reads "0x10" as 16 and "010" as 8. The argument counts as numeric only when
// the whole string is consumed, so "logo" is matched by name instead. The first entry that matches
// wins.
bool FindEntry(const std::vector<ArchiveListing>& entries, const std::string& which, ArchiveListing* found) {
  char* end = nullptr;
  unsigned long id = std::strtoul(which.c_str(), &end, 0);
  bool numeric = !which.empty() && *end == '\0';
  for (const ArchiveListing& entry : entries) {
    if ((numeric && entry.id == id) || (!numeric && entry.name == which)) {
      *found = entry;
      return true;
    }
  }
  return false;
}

// Returns 0 on success, otherwise Fail's exit code, which the caller passes straight on.
int LoadEntry(const std::string& archivePath, const std::string& which, std::string* data) {
  std::string bytes, error;
  std::vector<ArchiveListing> entries;
  if (!ReadWholeFile(archivePath, &bytes)) return Fail(archivePath + ": cannot be read");
  if (!ReadArchiveIndex(bytes, &entries, &error)) return Fail(archivePath + ": " + error);
  ArchiveListing entry;
  if (!FindEntry(entries, which, &entry)) return Fail(archivePath + ": no entry " + which);
  if (!ExtractArchiveEntry(bytes, entry, data, &error)) return Fail(archivePath + ": " + error);
  return 0;
}

int List(const std::string& path) {
  std::string bytes, error;
  std::vector<ArchiveListing> entries;
  if (!ReadWholeFile(path, &bytes)) return Fail(path + ": cannot be read");
  if (!ReadArchiveIndex(bytes, &entries, &error)) return Fail(path + ": " + error);
  std::printf("%10s %10s %10s %4s %5s %-8s %s\n", "id", "stored", "unpacked", "zlib", "kind", "tag", "name");
  for (const ArchiveListing& entry : entries) {
    std::printf("%10u %10u %10u %4u %5d %-8s %s\n", entry.id, entry.stored, entry.unpacked, entry.packing, entry.kind,
                entry.tag.c_str(), entry.name.c_str());
  }
  return 0;
}

int SetPacking(const std::string& path, const std::string& output, const std::string& value) {
  char* end = nullptr;
  // Base 0 accepts hex such as "0x8". Zero and values above 16 bits are refused before the archive
  // is read.
  const unsigned long packing = std::strtoul(value.c_str(), &end, 0);
  if (value.empty() || *end != '\0' || packing == 0 || packing > 0xFFFF) return Fail("packing is 1 to 65535");
  std::string bytes, error;
  if (!ReadWholeFile(path, &bytes)) return Fail(path + ": cannot be read");
  if (!SetArchivePacking(&bytes, static_cast<uint16_t>(packing), &error)) return Fail(path + ": " + error);
  // The changed copy goes to `output`; the source archive is only read.
  return WriteWholeFile(output, bytes) ? 0 : Fail(output + ": cannot be written");
}

// Whatever text was produced is printed even on failure, so the dump shows up to the failing
// record.
int Dump(const std::string& bytes) {
  std::string text, error;
  bool ok = DumpRecordImage(bytes, &text, &error);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return ok ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "build" || command == "ids") return Build(args, command == "ids");
  if (command == "list" && args.size() == 1) return List(args[0]);
  if (command == "extract" && args.size() == 3) {
    std::string data;
    // A non-zero result is already the exit code, so it is returned as it is.
    if (int result = LoadEntry(args[0], args[1], &data)) return result;
    return WriteWholeFile(args[2], data) ? 0 : Fail(args[2] + ": cannot be written");
  }
  if (command == "packing" && args.size() == 3) return SetPacking(args[0], args[1], args[2]);
  if (command == "dump" && (args.size() == 1 || args.size() == 2)) {
    std::string data;
    if (args.size() == 2) {
      if (int result = LoadEntry(args[0], args[1], &data)) return result;
    } else if (!ReadWholeFile(args[0], &data)) {
      return Fail(args[0] + ": cannot be read");
    }
    return Dump(data);
  }
  if ((command == "ini" || command == "lang") && args.size() >= 2) {
    std::string source, image, error;
    if (!ReadWholeFile(args[0], &source)) return Fail(args[0] + ": cannot be read");
    if (command == "lang") {
      if (!BuildLanguageText(source, &image, &error)) return Fail(args[0] + ": " + error);
    } else {
      RecordImageOptions options;
      // Flags follow the two paths, and "--scramble" turns the header on as well. An unknown flag
      // prints the usage.
      for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--header") options.header = true;
        else if (args[i] == "--scramble") options.scramble = options.header = true;
        else return Usage();
      }
      IniDocument document;
      // With no symbol lookup, "$(name)" is kept as written rather than replaced by an id.
      if (!ParseIniText(source, nullptr, &document, &error) || !BuildRecordImage(document, options, &image, &error)) {
        return Fail(args[0] + ": " + error);
      }
    }
    return WriteWholeFile(args[1], image) ? 0 : Fail(args[1] + ": cannot be written");
  }
  // Unknown commands and wrong argument counts both end here.
  return Usage();
}
