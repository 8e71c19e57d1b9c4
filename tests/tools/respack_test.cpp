// The resource pipeline: ini and language sources, descriptions, id
// numbering, manifests and archives as the program will read them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/bytes.h"
#include "tools/respack/description.h"
#include "tools/respack/language_text.h"
#include "tools/respack/record_image.h"

using namespace tovali::respack;
using tovali::test::TempPath;
using tovali::test::WriteTempFile;

namespace {

// The table is copied into the lambda. An unknown name returns false and leaves *id untouched.
SymbolLookup Symbols(std::map<std::string, uint32_t> table) {
  return [table](std::string_view name, uint32_t* id) {
    auto found = table.find(std::string(name));
    if (found == table.end()) return false;
    *id = found->second;
    return true;
  };
}

// Only IMG (7) is known, so any other $(NAME) fails; a successful parse returns "ok" instead of an
// error.
std::string ParseError(const std::string& text) {
  IniDocument document;
  std::string error;
  return ParseIniText(text, Symbols({{"IMG", 7}}), &document, &error) ? "ok" : error;
}

// Each failure gives a marker in angle brackets, so a failed comparison shows which step went
// wrong. The first listing with a matching name is the one used.
std::string Entry(const std::string& archiveFile, const std::string& name) {
  std::string bytes;
  std::string error;
  std::vector<ArchiveListing> listing;
  if (!ReadWholeFile(archiveFile, &bytes) || !ReadArchiveIndex(bytes, &listing, &error)) return "<no archive>";
  for (const ArchiveListing& entry : listing) {
    if (entry.name != name) continue;
    std::string data;
    return ExtractArchiveEntry(bytes, entry, &data, &error) ? data : "<" + error + ">";
  }
  return "<no entry>";
}

// The result of the dump is ignored: on failure the text is whatever DumpRecordImage left in it.
std::string Dumped(const std::string& image) {
  std::string text;
  std::string error;
  DumpRecordImage(image, &text, &error);
  return text;
}

}  // namespace

// Seven keys survive: rect, image twice, Version, spaced, money and empty. The comment lines with
// '#' and ';' are dropped.
TEST(IniText, KeepsOrderDuplicatesAndResolvesSymbols) {
  IniDocument document;
  std::string error;
  ASSERT_TRUE(ParseIniText("# comment\n; other comment\n[screen]\n  rect = 0 0 480 800 \nimage = $(IMG) 1\n"
                           "image = second\nVersion 2.1 (3644) = 1\nspaced = \"  kept  \"\nmoney = $$(IMG)\nempty =\n",
                           Symbols({{"IMG", 7}}), &document, &error))
      << error;
  ASSERT_EQ(document.sections.size(), 1u);
  const auto& keys = document.sections[0].keys;
  ASSERT_EQ(keys.size(), 7u);
  // The spaces around a value are trimmed.
  EXPECT_EQ(keys[0].value, "0 0 480 800");
  // "$(IMG) 1" becomes "7 1" through the lookup.
  EXPECT_EQ(keys[1].value, "7 1");
  EXPECT_EQ(keys[2].value, "second");
  // A key may contain spaces, dots and parentheses.
  EXPECT_EQ(keys[3].key, "Version 2.1 (3644)");
  EXPECT_EQ(keys[4].value, "  kept  ");
  // "$$(" is an escape: it gives a literal "$(IMG)" without a lookup.
  EXPECT_EQ(keys[5].value, "$(IMG)");
  EXPECT_EQ(keys[6].value, "");
}

TEST(IniText, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"k = v\n", "line 1: key before the first section"},
      {"[s]\nno equals sign\n", "line 2: expected \"key = value\" or \"[section]\""},
      {"[s\n", "line 1: section line without closing ']'"},
      {"[s]\nk = $(MISSING)\n", "line 2: unknown resource symbol \"MISSING\""},
      {"[s]\nk = $(IMG\n", "line 2: unclosed \"$(\""},
      {"[s]\n = v\n", "line 2: empty key"},
  };
  // Line numbers in the errors count from 1.
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

TEST(RecordImages, DumpShowsScrambledFilesAndDamage) {
  IniDocument document;
  std::string error;
  ASSERT_TRUE(ParseIniText("[main]\nguid = {X}\n[b]\nk =  \"  v\"\n", nullptr, &document, &error));
  RecordImageOptions options;
  options.header = true;
  options.scramble = true;
  std::string image;
  ASSERT_TRUE(BuildRecordImage(document, options, &image, &error));
  // The dump reports the scrambling and the checksum, and writes the quoted value back with its
  // inner spaces but with the extra space before the quote gone.
  EXPECT_EQ(Dumped(image), "# scrambled\n# checksum ok\n[main]\nguid = {X}\n\n[b]\nk = \"  v\"\n");
  options.scramble = false;
  ASSERT_TRUE(BuildRecordImage(document, options, &image, &error));
  // One bit is flipped inside the unscrambled image: the dump still succeeds but reports the
  // mismatch.
  image[30] ^= 1;
  EXPECT_NE(Dumped(image).find("# checksum MISMATCH"), std::string::npos);
  // Removing three bytes from the end makes the record unreadable, so the dump fails outright.
  std::string cut = image.substr(0, image.size() - 3);
  EXPECT_FALSE(DumpRecordImage(cut, &image, &error));
  EXPECT_NE(error.find("damaged record"), std::string::npos);
}

// "respack dump" on a FIFO or a device once waited for a writer, or read
// forever; only regular files are read.
TEST(Files, OnlyRegularFilesAreRead) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(WriteTempFile("plain.bin", "abc"), &bytes));
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(ReadWholeFile("/dev/null", &bytes)) << "a device";
  // TempPath("") is the temporary folder itself, since TempDir ends in '/'.
  EXPECT_FALSE(ReadWholeFile(TempPath(""), &bytes)) << "a folder";
  EXPECT_FALSE(ReadWholeFile(TempPath("missing.bin"), &bytes));
  // A FIFO with a writer that has written but not closed: a reader that
  // took it would wait for the writer to end. It ends after the read, so a
  // reader that takes the FIFO gets its bytes and fails the test instead of
  // hanging it.
  const std::string fifo = TempPath("pipe");
  // Removes any leftover pipe so mkfifo does not fail with EEXIST.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // On Linux, opening a FIFO with O_RDWR does not wait for a reader, so the test itself does not
  // block here.
  int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "xyz", 3), 3);
  // After 200 ms the writer closes, so a reader that opened the FIFO would get "xyz" and then
  // end-of-file instead of hanging.
  std::thread closer([writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(writer);
  });
  EXPECT_FALSE(ReadWholeFile(fifo, &bytes)) << "a FIFO";
  closer.join();
  unlink(fifo.c_str());
}

// Comments and blank lines are dropped, CRLF becomes LF, and the @ header lines move ahead of the
// others in their own order. A BOM is put in front and the text is converted to UTF-16LE, with the
// four-byte emoji becoming a surrogate pair.
TEST(LanguageSources, BecomeUtf16WithTheHeaderFirst) {
  std::string utf16;
  std::string error;
  ASSERT_TRUE(BuildLanguageText("# group\nOK|Fine\r\n\n@lang_name|English\n@lang_cp|1252 0 0\nsmile|\xF0\x9F\x98\x80\n",
                                &utf16, &error))
      << error;
  std::string expected;
  ASSERT_TRUE(Utf8ToUtf16Le("\xEF\xBB\xBF@lang_name|English\n@lang_cp|1252 0 0\nOK|Fine\nsmile|\xF0\x9F\x98\x80\n",
                            &expected));
  EXPECT_EQ(utf16, expected);
  // The encoded BOM shows as the bytes FF FE.
  EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");

  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"no bar\n", "line 1: expected \"key|text\""},
      {"k|\n", "line 1: empty text (the key would show as itself)"},
      {"|t\n", "line 1: empty key"},
      {"k|a|b\n", "line 1: a text cannot contain '|'"},
      {"k|\xC3\n", "line 1: invalid UTF-8"},
      {"k|" + std::string(8192, 'x') + "\n", "line 1: field longer than 8191 units"},
  };
  for (const Case& c : cases) {
    // The same output string is reused for every case; only the result and the error are checked.
    EXPECT_FALSE(BuildLanguageText(c.text, &utf16, &error));
    EXPECT_EQ(error, c.error);
  }
}

// A source ending in "en/" takes every text in that folder as one language file. The expected
// bytes put core.txt's lines before game.txt's, with @lang_cp moved to the front.
TEST(LanguageSources, AFolderJoinsItsAreasAndRefusesAKeyTwice) {
  std::filesystem::create_directories(TempPath("res/en"));
  WriteTempFile("res/archives.resources", "archive languages.erc ids=90000-90999 type=language\n");
  WriteTempFile("res/en/core.txt", "@lang_cp|1252 0 0\nOK|OK\n");
  WriteTempFile("res/en/game.txt", "Ready|Ready?\n");
  WriteTempFile("res/lang.resources", "loose KESTROTovali_en.txt source=en/ kind=lang\n");
  Project project;
  project.workDir = TempPath("work");
  std::string error;
  for (const char* file : {"res/archives.resources", "res/lang.resources"}) {
    ASSERT_TRUE(ReadDescriptionFile(TempPath(file), &project, &error)) << error;
  }
  ASSERT_TRUE(AssignIds(&project, &error)) << error;
  ASSERT_TRUE(BuildAll(&project, TempPath("out"), &error)) << error;
  std::string loose;
  ASSERT_TRUE(ReadWholeFile(TempPath("out/KESTROTovali_en.txt"), &loose));
  std::string expected;
  ASSERT_TRUE(Utf8ToUtf16Le("\xEF\xBB\xBF@lang_cp|1252 0 0\nOK|OK\nReady|Ready?\n", &expected));
  EXPECT_EQ(loose, expected);

  // Adding a third area after the first build and running BuildAll again on the same project picks
  // it up, and the second "OK" is refused with the file and line named.
  WriteTempFile("res/en/other.txt", "OK|Fine\n");
  EXPECT_FALSE(BuildAll(&project, TempPath("out"), &error));
  EXPECT_NE(error.find("other.txt: line 1: key \"OK\" is defined twice"), std::string::npos) << error;
}

// ArchiveEntryPlan's fields are id, data, type tag and name, in that order, as the packing test's
// use of packed.data shows.
TEST(Archives, CheckedBuildsRefuseWhatCanNeverLoad) {
  struct Case {
    ArchiveEntryPlan entry;
    const char* error;
  } cases[] = {
      {{0, "x", "T", "zero"}, "id 0 can never be found"},
      {{1, "", "T", "empty"}, "empty entries cannot be loaded"},
      {{1, "x", "TOOLONGTAG", "n"}, "type tag longer than 8"},
      {{1, "x", "T", std::string(49, 'n')}, "name longer than 48"},
  };
  for (const Case& c : cases) {
    ArchivePlan plan;
    plan.entries = {c.entry};
    std::string bytes;
    std::string error;
    EXPECT_FALSE(BuildArchive(plan, &bytes, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // Two entries with the same id are refused even though their names differ.
  ArchivePlan twice;
  twice.entries = {{5, "a", "T", "a"}, {5, "b", "T", "b"}};
  std::string bytes;
  std::string error;
  EXPECT_FALSE(BuildArchive(twice, &bytes, &error));
  EXPECT_NE(error.find("duplicate id"), std::string::npos);
}

// The rewrite the packing scenario relies on: packed entries take the new
// value and still extract; raw ones stay 0, since 0 means raw to a reader.
TEST(Archives, PackingRewriteTouchesOnlyPackedEntries) {
  // The parts entry of 900 bytes with partSize 400 is packed as parts of 400, 400 and 100 bytes.
  ArchivePlan plan;
  ArchiveEntryPlan packed{1, std::string(500, 'z'), "T", "packed"};
  packed.pack = true;
  ArchiveEntryPlan parts{2, std::string(900, 'p'), "T", "parts"};
  parts.pack = true;
  parts.partSize = 400;
  plan.entries = {packed, parts, {3, "raw", "T", "raw"}};
  std::string bytes;
  std::string error;
  ASSERT_TRUE(BuildArchive(plan, &bytes, &error)) << error;
  // 0 is refused because a reader takes packing 0 to mean raw.
  EXPECT_FALSE(SetArchivePacking(&bytes, 0, &error)) << "0 would make zlib data raw";
  ASSERT_TRUE(SetArchivePacking(&bytes, 0xFFFF, &error)) << error;
  std::vector<ArchiveListing> listing;
  ASSERT_TRUE(ReadArchiveIndex(bytes, &listing, &error)) << error;
  ASSERT_EQ(listing.size(), 3u);
  // The listing keeps the plan's order: two packed entries, then the raw one.
  const uint16_t expected[] = {0xFFFF, 0xFFFF, 0};
  const std::string contents[] = {packed.data, parts.data, "raw"};
  for (size_t i = 0; i < listing.size(); ++i) {
    EXPECT_EQ(listing[i].packing, expected[i]) << listing[i].name;
    std::string data;
    ASSERT_TRUE(ExtractArchiveEntry(bytes, listing[i], &data, &error)) << error;
    EXPECT_EQ(data, contents[i]) << listing[i].name;
  }
}

// The Shell archive's block is 1000–1999 and the Sound block 2000–2099. The plain sources,
// layout.ini and click.wav, sit beside the description that names them.
TEST(Descriptions, BuildArchivesManifestsHeaderAndLooseFiles) {
  std::filesystem::create_directories(TempPath("res/art"));
  WriteTempFile("res/archives.resources",
                "archive Shell_R_480x800.erc ids=1000-1999 type=shell preload=1\n"
                "archive Sound.erc ids=2000-2099 type=sound\n");
  WriteTempFile("res/layout.ini", "[screen]\nBackTileRCID = $(IMG_PANEL)\nshow_sound = $(SOUND_CLICK)\n");
  WriteTempFile("res/layout.resources",
                "entry SHELL_LAYOUT archive=Shell_R_480x800.erc source=layout.ini ino=A\n"
                "entry PORTRAIT archive=Shell_R_480x800.erc source=layout.ini ino=P id=1500\n");
  WriteTempFile("res/en.txt", "@lang_cp|1252\nOK|OK\n");
  WriteTempFile("res/lang.resources", "loose KESTROTovali_en.txt source=en.txt kind=lang\n");
  std::filesystem::create_directories(TempPath("work/art"));
  // 300000 bytes with parts=65536 make four full parts and a fifth of 37856 bytes.
  WriteTempFile("work/art/panel.ebm", std::string(300000, 'p'));
  WriteTempFile("res/art/art.resources",
                "# generated by the art emitter\n"
                "entry IMG_PANEL archive=Shell_R_480x800.erc \\\n  source=@work/art/panel.ebm parts=65536\n"
                "entry SOUND_CLICK archive=Sound.erc source=click.wav\n");
  WriteTempFile("res/art/click.wav", "RIFF....WAVE");

  Project project;
  project.workDir = TempPath("work");
  std::string error;
  for (const char* file : {"res/archives.resources", "res/layout.resources", "res/lang.resources", "res/art/art.resources"}) {
    ASSERT_TRUE(ReadDescriptionFile(TempPath(file), &project, &error)) << error;
  }
  ASSERT_TRUE(AssignIds(&project, &error)) << error;
  // The manifest takes the block's first id. Entries without id= follow in order of symbol name,
  // so IMG_PANEL (1001) comes before SHELL_LAYOUT (1002), while PORTRAIT keeps its fixed 1500.
  EXPECT_EQ(project.symbols["SHELL_R_480X800_MANIFEST"], 1000u);
  EXPECT_EQ(project.symbols["IMG_PANEL"], 1001u) << "entries numbered by symbol name";
  EXPECT_EQ(project.symbols["SHELL_LAYOUT"], 1002u);
  EXPECT_EQ(project.symbols["PORTRAIT"], 1500u);
  // SOUND_CLICK gets 2001, not its block's first id.
  EXPECT_EQ(project.symbols["SOUND_CLICK"], 2001u);
  EXPECT_NE(GenerateIdsHeader(project).find("inline constexpr uint32_t IMG_PANEL = 1001u;"), std::string::npos);
  ASSERT_TRUE(BuildAll(&project, TempPath("out"), &error)) << error;

  std::string shell = TempPath("out/Shell_R_480x800.erc");
  // The manifest lists filter, type, preload and one "ino = id letter" line per entry that has
  // ino=.
  EXPECT_EQ(Dumped(Entry(shell, "manifest")),
            "# no header\n[main]\nfilter = *\ntype = shell\npreload = 1\nino = 1002 A\nino = 1500 P\n");
  // The $(…) names in layout.ini resolve to ids assigned in both archives, so the ini is read
  // after numbering.
  EXPECT_EQ(Dumped(Entry(shell, "SHELL_LAYOUT")), "# no header\n[screen]\nBackTileRCID = 1001\nshow_sound = 2001\n");
  EXPECT_EQ(Entry(shell, "IMG_PANEL"), std::string(300000, 'p')) << "packed in parts and unpacked whole";
  EXPECT_EQ(Entry(TempPath("out/Sound.erc"), "SOUND_CLICK"), "RIFF....WAVE");
  std::string loose;
  ASSERT_TRUE(ReadWholeFile(TempPath("out/KESTROTovali_en.txt"), &loose));
  EXPECT_EQ(loose.substr(0, 2), "\xFF\xFE");

  // The program's table of what was written: each entry's unpacked size and
  // the CRC-32 of its unpacked bytes (a multi-part entry's whole), and the
  // loose file as one entry of id 0.
  const auto crc = [](const std::string& data) {
    // This is zlib's CRC-32, started from 0, over the unpacked bytes.
    return static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  };
  const std::string table = GenerateBuiltTable(project);
  char line[160];
  std::snprintf(line, sizeof line, "{1001u, 300000u, 0x%08Xu, \"IMG_PANEL\"}", crc(std::string(300000, 'p')));
  EXPECT_NE(table.find(line), std::string::npos) << table;
  // The loose file's row has id 0 and the size and CRC of the UTF-16 bytes as written.
  std::snprintf(line, sizeof line, "{0u, %zuu, 0x%08Xu, \"KESTROTovali_en.txt\"}", loose.size(), crc(loose));
  EXPECT_NE(table.find(line), std::string::npos) << table;
  // Three files are built: the two archives and the loose language file.
  ASSERT_EQ(project.built.size(), 3u);
  for (const BuiltFile& built : project.built) {
    SCOPED_TRACE(built.file);
    std::string bytes;
    if (built.file == "KESTROTovali_en.txt") {
      EXPECT_EQ(built.stamp, 0u) << "a loose file has no header";
      continue;
    }
    EXPECT_EQ(built.stamp, BuildStamp(built.entries));
    ASSERT_TRUE(ReadWholeFile(TempPath("out/" + built.file), &bytes));
    // The stamp is read back with GetU32 at offset 36 of the archive's file.
    EXPECT_EQ(GetU32(bytes, 36), built.stamp) << "the header carries the stamp the table gives";
  }
  // built[1] is taken to be Sound.erc, which the table names by its entry array kEntries1.
  std::snprintf(line, sizeof line, "{\"Sound.erc\", kEntries1, std::size(kEntries1), 0x%08Xu}",
                project.built[1].stamp);
  EXPECT_NE(table.find(line), std::string::npos) << table;
  // Another build of an archive with other contents has another stamp.
  std::vector<BuiltEntry> other = project.built[1].entries;
  // Flipping one bit of one entry's CRC is enough to change the stamp.
  other.back().crc ^= 1;
  EXPECT_NE(BuildStamp(other), project.built[1].stamp);
  // The table exposes all three built files as one span.
  EXPECT_NE(table.find("BuiltFilesOfThisBuild() { return std::span<const SBuiltFile>(kFiles, 3); }"), std::string::npos)
      << table;
}

// Each mistake must be reported by reading the description or by numbering its ids, with a clue
// from the message and with the file's name.
TEST(Descriptions, MistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"archive A.erc ids=10-5 type=shell\n", "ids=FIRST-LAST"},
      {"archive A.erc ids=1-100\n", "type= is required"},
      {"archive A.erc ids=1-100 type=shell\narchive B.erc ids=50-200 type=games\n", "overlaps"},
      {"archive A.erc ids=1-100 type=shell\nentry lower archive=A.erc source=x.ini\n", "must be upper case"},
      {"archive A.erc ids=1-100 type=shell\nentry X archive=B.erc source=x.ini\n", "no archive \"B.erc\""},
      {"archive A.erc ids=1-100 type=shell\nentry X archive=A.erc source=x.ini\nentry X archive=A.erc source=y.ini\n",
       "used twice"},
      {"archive A.erc ids=1-100 type=shell\nentry X archive=A.erc source=x.ini id=500\n", "outside the archive's block"},
      {"archive A.erc ids=1-100 type=shell\nentry X archive=A.erc source=x.wav ino=A\n", "only ini entries"},
      {"archive A.erc ids=1-100 type=shell colour=red\n", "unknown attribute \"colour\""},
      {"archive A.erc ids=1-100 type=shell\nentry X archive=A.erc source=x.ebm pack=lz\n", "pack= is auto"},
      {"loose ../escape.txt source=x.txt\n", "a plain file name"},
      {"frobnicate X\n", "unknown directive"},
  };
  for (const Case& c : cases) {
    WriteTempFile("bad.resources", c.text);
    Project project;
    project.workDir = TempPath("work");
    std::string error;
    // AssignIds runs only if the description was read, so errors such as an overlap can come from
    // either step.
    bool ok = ReadDescriptionFile(TempPath("bad.resources"), &project, &error) && AssignIds(&project, &error);
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    EXPECT_NE(error.find("bad.resources:"), std::string::npos) << error;
  }
}
