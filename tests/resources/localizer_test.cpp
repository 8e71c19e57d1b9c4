// The language manager: parsing texts, the header, where a language is found.
#include "resources/localizer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "foundation/system.h"
#include "platform/memory.h"
#include "platform/options.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/language_text.h"

using tovali::respack::ArchiveEntryPlan;
using tovali::test::Archive;

namespace {

// UTF-16LE text in an allocator block with its NUL, as an archive hands it out.
void* Utf16Block(const std::u16string& text, int32_t* size) {
  *size = static_cast<int32_t>((text.size() + 1) * 2);
  // The block comes from EMemAlloc, the allocator an archive load uses (a later test frees such a
  // block with EMemFree), and its size counts the closing NUL, so u"ab" gives a size of 6 bytes.
  auto* block = static_cast<char16_t*>(EMemAlloc(static_cast<uint32_t>(*size)));
  std::memcpy(block, text.data(), text.size() * 2);
  // memcpy copies only the text's units, so the terminator that the size already counts is written
  // here by hand.
  block[text.size()] = 0;
  return block;
}

// Returns ParseLanguageText's own result, which the tests below expect to be 1 for a parsed text
// and 0 for a block too small or null.
int Parse(CeKestroLocalizer& localizer, const std::u16string& text) {
  int32_t size = 0;
  void* block = Utf16Block(text, &size);
  return localizer.ParseLanguageText(block, size);
}

// A missing key maps to the marker "<absent>", so that an EXPECT_EQ can tell a key that was never
// stored from one stored with an empty text.
CString Text(const CeKestroLocalizer& localizer, const wchar_t* key) {
  CString text;
  return localizer.GetTable().Find(CString(key), &text) ? text : CString(L"<absent>");
}

// English and French texts from UTF-8 sources, as the pipeline makes them.
std::string Language(const std::string& utf8) {
  // BuildLanguageText turns UTF-8 into the UTF-16 bytes the build writes, so the language texts
  // here match what the archives and loose files hold; a failed build is reported through its
  // error and leaves whatever utf16 holds.
  std::string utf16;
  std::string error;
  EXPECT_TRUE(tovali::respack::BuildLanguageText(utf8, &utf16, &error)) << error;
  return utf16;
}

// Points the resource folder at a fresh folder of the test and picks the
// system language through the locale variables.
std::string UseResources(const std::string& locale) {
  // The environment is set before the folders are reset and the resource path is read again, so
  // that the new folder and locale take effect for this test rather than whatever an earlier test
  // left cached.
  std::string folder = tovali::test::TempPath("res/");
  std::filesystem::create_directories(folder);
  setenv("TOVALI_RES_DIR", folder.c_str(), 1);
  setenv("LC_ALL", locale.c_str(), 1);
  EResetFolders();
  GetResPath(nullptr, true);
  return folder;
}

// The archive of `entries` (name, UTF-8 text) with the stream of entry
// `damaged` spoilt, when one is named.
void WriteLanguageArchive(std::vector<std::pair<std::string, std::string>> entries, const std::string& damaged = "") {
  std::vector<ArchiveEntryPlan> plans;
  // Ids rise from 100 in the order given, so the first entry is id 100; the archive test further
  // down expects that id in its message.
  uint32_t id = 100;
  for (auto& [name, utf8] : entries) {
    ArchiveEntryPlan entry;
    entry.id = id++;
    entry.name = name;
    entry.tag = "TXT";
    entry.data = Language(utf8);
    entry.pack = true;
    plans.push_back(entry);
  }
  // The archive is packed and then spoilt in the stream of the named entry only, so one language
  // can fail while the others still load.
  tovali::test::WriteTempFile("res/languages.erc", tovali::test::DamageEntry(Archive(plans), damaged));
}

}  // namespace

TEST(Localizer, ParsesLinesAsTheFormatSays) {
  CeKestroLocalizer localizer;
  int32_t size = 0;
  // Each line probes one rule: the mark is skipped; an empty text, a line with no bar, a comment
  // and an empty key store nothing; a second bar ends the text; the last duplicate wins; keys keep
  // their case; escapes stay literal; a surrogate pair survives; and a lone high surrogate drops
  // its line.
  void* text = Utf16Block(
      u"\uFEFFplain|Text\r\n"
      u"keyonly|\n"
      u"alone\n"
      u"after_alone|kept\n"
      u"#comment|no\n"
      u"|leading bar\n"
      u"k|A|B\n"
      u"dup|first\n"
      u"dup|second\n"
      u"Case|upper\n"
      u"escape|a\\nb\n"
      u"pair|\U0001F600\n"
      u"broken|\xD800x\n",
      &size);
  // The line with no bar must not swallow the line after it, which is why after_alone is checked
  // for "kept".
  ASSERT_EQ(localizer.ParseLanguageText(text, size), 1);
  struct Case {
    const wchar_t* key;
    const wchar_t* text;
  } cases[] = {
      {L"plain", L"Text"},          {L"keyonly", L"<absent>"},   {L"alone", L"<absent>"},
      {L"after_alone", L"kept"},    {L"#comment", L"<absent>"},  {L"k", L"A"},
      {L"B", L"<absent>"},          {L"dup", L"second"},         {L"case", L"<absent>"},
      {L"escape", L"a\\nb"},        {L"pair", L"\U0001F600"},    {L"broken", L"<absent>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(localizer, c.key), CString(c.text)) << c.key;
  // Seven keys are stored: plain, after_alone, k, dup, Case, escape and pair; both dup lines share
  // one slot and every other line is refused.
  EXPECT_EQ(localizer.GetTable().GetCount(), 7);

  CeKestroLocalizer withoutMark;
  ASSERT_EQ(Parse(withoutMark, u"plain|Text\n"), 1);
  EXPECT_EQ(Text(withoutMark, L"plain"), CString(L"Text"));
  // A block holding only its terminator has no text to parse and returns 0, and so does a null
  // block of any size.
  char16_t tiny[1] = {0};
  EXPECT_EQ(withoutMark.ParseLanguageText(tiny, 1), 0);
  EXPECT_EQ(withoutMark.ParseLanguageText(nullptr, 10), 0);
}

TEST(Localizer, LongFieldsAreCutAt8191Units) {
  CeKestroLocalizer localizer;
  // The long field is followed by a second line, so the check shows that the cut drops the rest of
  // the long line and does not run into the next one.
  std::u16string line = u"long|" + std::u16string(9000, u'x') + u"\nnext|ok\n";
  ASSERT_EQ(Parse(localizer, line), 1);
  // A text of 9000 units is stored as its first 8191 units.
  EXPECT_EQ(Text(localizer, L"long").GetLength(), 8191);
  EXPECT_EQ(Text(localizer, L"next"), CString(L"ok"));
}

TEST(Localizer, HeaderValues) {
  struct Case {
    const char16_t* cp;
    int32_t codePage, scale, adjust;
    uint32_t flags;
  } cases[] = {
      {u"1251", 1251, 0, 0, 0},
      {u"-1 2 10", 0, 1, 2, 0x10},
      {u"1252 -1 0x1000", 1252, 0, -1, 0x1000},
  };
  // The @lang_cp line is traced case by case: in the second case the -1 gives code page 0 and
  // scale 1, the 2 becomes the adjust and 10 the flags 0x10; in the third the -1 is the adjust and
  // 0x1000 the flags.
  for (const Case& c : cases) {
    CeKestroLocalizer localizer;
    ASSERT_EQ(Parse(localizer, u"@lang_cp|" + std::u16string(c.cp) + u"\n"), 1);
    localizer.ReadLanguageHeader();
    EXPECT_EQ(localizer.GetCodePage(), c.codePage);
    EXPECT_EQ(localizer.GetScaleFonts(), c.scale);
    EXPECT_EQ(localizer.GetFontSizeAdjust(), c.adjust);
    EXPECT_EQ(localizer.GetLanguageFlags(), c.flags);
    // With no @lang_name line, the display name falls back to "(en) Default".
    EXPECT_EQ(localizer.GetDisplayName(), CString(L"(en) Default"));
  }
}

TEST(Localizer, TranslateAndLookupLeaveUnknownKeys) {
  CeKestroLocalizer localizer;
  ASSERT_EQ(Parse(localizer, u"OK|Fine\n"), 1);
  // Lookup is case-sensitive, so "ok" misses and Translate hands back the key itself; a null key
  // gives an empty string.
  EXPECT_EQ(localizer.Translate(L"OK"), CString(L"Fine"));
  EXPECT_EQ(localizer.Translate(L"ok"), CString(L"ok"));
  EXPECT_EQ(localizer.Translate(nullptr), CString());
  CString text(L"Absent");
  // On a miss, Lookup returns 0 and leaves its argument as it was; on a hit, it returns 1 and
  // replaces the argument with the text.
  EXPECT_EQ(localizer.Lookup(text), 0);
  EXPECT_EQ(text, CString(L"Absent"));
  text = L"OK";
  EXPECT_EQ(localizer.Lookup(text), 1);
  EXPECT_EQ(text, CString(L"Fine"));
}

TEST(Localizer, RefusedOrMissingLanguagesFallBackToTheArchivesEnglish) {
  struct Case {
    const char* locale;
    const char* why;
  } cases[] = {{"ko_KR.UTF-8", "a language this platform cannot show"},
               {"de_DE.UTF-8", "a language the archive has no text for"}};
  for (const Case& c : cases) {
    UseResources(c.locale);
    WriteLanguageArchive({{"FR_TXT", "@lang_cp|1252\nOK|D'accord\n"},
                                  {"EN_TXT", "@lang_cp|1252 0 0\n@lang_name|English\nOK|Okay\n"}});
    // A loose English file with a different text is written on purpose, so the check on "Okay"
    // proves that the archive's English is chosen over it.
    tovali::test::WriteTempFile("res/KESTROTovali_en.txt", "OK|loose\n");
    CeKestroLocalizer localizer;
    EXPECT_EQ(localizer.LoadLanguage(L"en", nullptr), 1) << c.why;
    EXPECT_EQ(localizer.Translate(L"OK"), CString(L"Okay")) << c.why;
    // The code page and display name come from the EN_TXT header, so the header is read from the
    // text that was actually used.
    EXPECT_EQ(localizer.GetCodePage(), 1252);
    EXPECT_EQ(localizer.GetDisplayName(), CString(L"English"));
  }
}

TEST(Localizer, ADamagedTextIsNamedAndTheNextTextStandsIn) {
  struct Case {
    const char* what;
    const char* locale;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* damaged;  // the entry whose stream is spoilt, if any
    const wchar_t* shown;
  } cases[] = {
      {"English that does not unpack: the loose file", "en_US.UTF-8", {{"EN_TXT", "OK|Okay\n"}}, "EN_TXT",
       L"loose"},
      {"French that does not unpack: the archive's English", "fr_FR.UTF-8",
       {{"FR_TXT", "OK|D'accord\n"}, {"EN_TXT", "OK|Okay\n"}}, "FR_TXT", L"Okay"},
      {"English without a single line: the loose file", "en_US.UTF-8", {{"EN_TXT", "# nothing but a comment\n"}},
       nullptr, L"loose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    ResetSystemCaches();  // the locale is read once a run
    UseResources(c.locale);
    WriteLanguageArchive(c.entries, c.damaged != nullptr ? c.damaged : "");
    tovali::test::WriteTempFile("res/KESTROTovali_en.txt", "OK|loose\n");
    CeKestroLocalizer localizer;
    EXPECT_EQ(localizer.LoadLanguage(L"en", nullptr), 1);
    EXPECT_EQ(localizer.Translate(L"OK"), CString(c.shown));
    // A damaged entry is named even in the third case, whose stream is sound: an entry that parses
    // to no line counts as damaged too.
    const SDamagedEntry* named = GetFirstDamagedEntry();
    ASSERT_NE(named, nullptr);
    // Each case lists the failing entry first, so the first one named must be that entry, recorded
    // under the archive's file name.
    EXPECT_EQ(named->entry, c.entries.front().first);
    EXPECT_EQ(named->archive, CString(L"languages.erc"));
  }
  ResetDamagedEntries();
}

TEST(Localizer, TheSystemLanguageChoosesTheArchiveEntry) {
  UseResources("fr_FR.UTF-8");
  WriteLanguageArchive({{"FR_TXT", "OK|D'accord\n"}, {"EN_TXT", "OK|Okay\n"}});
  CeKestroLocalizer french;
  // The system locale picks FR_TXT even though "en" is passed, which shows that the code argument
  // does not decide the entry when an archive holds the locale's text.
  EXPECT_EQ(french.LoadLanguage(L"en", nullptr), 1);
  EXPECT_EQ(french.Translate(L"OK"), CString(L"D'accord"));
}

TEST(Localizer, LooseFilesAre8BitOrUtf16) {
  UseResources("en_US.UTF-8");
  // No archive: the loose file named after the code argument.
  tovali::test::WriteTempFile("res/KESTROTovali_en.txt", "OK|caf\xE9\r\n@lang_name|Latin\n");
  CeKestroLocalizer latin;
  EXPECT_EQ(latin.LoadLanguage(L"en", nullptr), 1);
  EXPECT_EQ(latin.Translate(L"OK"), CString(L"caf\u00E9")) << "each byte one character";
  EXPECT_EQ(latin.GetDisplayName(), CString(L"Latin"));

  std::string many;
  // Three thousand lines make the UTF-16 file longer than one read window, so key2999 proves that
  // later windows are parsed.
  for (int i = 0; i < 3000; ++i) many += "key" + std::to_string(i) + "|text number " + std::to_string(i) + "\n";
  std::filesystem::create_directories(tovali::test::TempPath("other"));
  tovali::test::WriteTempFile("other/KESTROTovali_xx.txt", Language("OK|\xE2\x9C\x93\n" + many));
  CeKestroLocalizer utf16;
  std::wstring other = tovali::test::Wide(tovali::test::TempPath("other"));
  // The second argument names a folder to search instead of the resource folder.
  EXPECT_EQ(utf16.LoadLanguage(L"xx", other.c_str()), 1);
  EXPECT_EQ(utf16.Translate(L"OK"), CString(L"\u2713"));
  EXPECT_EQ(utf16.Translate(L"key2999"), CString(L"text number 2999")) << "lines beyond the first window";

  CeKestroLocalizer none;
  // With no archive and no file for "zz", loading returns 0 and the code page stays 0.
  EXPECT_EQ(none.LoadLanguage(L"zz", nullptr), 0);
  EXPECT_EQ(none.GetCodePage(), 0);
}

// The loose English file is no archive entry, but is held to what the build
// wrote all the same when it is read: a changed byte anywhere in it, the
// windows after the first included, names the file (its own name standing
// for the entry), and so does a read that stops early at a 0 unit (a unit
// set to 0, a lost byte-order mark that leaves UTF-16 read as 8-bit text):
// the rest is read for the checksum all the same. Without a table, a read
// that stops early or a file of no line is still named, as unusable.
TEST(Localizer, TheLooseFileIsHeldToWhatTheBuildWrote) {
  const std::string folder = UseResources("en_US.UTF-8");
  // Removing the archive forces the loose file to be read.
  std::filesystem::remove(folder + "languages.erc");  // read only when the archive has no text
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "key" + std::to_string(i) + "|text number " + std::to_string(i) + "\n";
  const std::string built = Language("OK|Okay\n" + many);
  // The table's checksum is zlib's crc32 of the built bytes, seeded with 0, so any change to the
  // bytes makes it differ.
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(built.data()), static_cast<uInt>(built.size())));
  const SBuiltEntry entry{0, static_cast<uint32_t>(built.size()), crc, "KESTROTovali_en.txt"};
  const SBuiltFile table[] = {{"KESTROTovali_en.txt", &entry, 1, 0}};
  std::string late = built;
  late[late.size() - 4] = 'X';  // "2999" becomes "29X9"
  std::string zeroUnit = built;
  // Halving and then clearing the low bit keeps the offset on a UTF-16 unit boundary; a size of 70
  // gives 35, then 34, so both bytes of a single unit are zeroed.
  const size_t middle = built.size() / 2 & ~static_cast<size_t>(1);
  zeroUnit[middle] = '\0';
  zeroUnit[middle + 1] = '\0';
  std::string lostMark = built;
  // Spoiling the mark's second byte makes the file read as 8-bit text, which is why "OK" no longer
  // yields "Okay" in that case.
  lostMark[1] = 'x';
  enum class Named { kNo, kDiffers, kUnreadable };
  struct Case {
    const char* what;
    std::string bytes;
    bool okay;  // the first line's text is there
    Named tabled;
    Named untabled;
  } cases[] = {
      {"as built", built, true, Named::kNo, Named::kNo},
      {"a byte changed in its last window", late, true, Named::kDiffers, Named::kNo},
      {"one line more", built + std::string("\n\0", 2), true, Named::kDiffers, Named::kNo},
      {"a 0 unit in its middle", zeroUnit, true, Named::kDiffers, Named::kUnreadable},
      {"the mark's second byte changed", lostMark, false, Named::kDiffers, Named::kUnreadable},
      {"cut in its middle", built.substr(0, middle), true, Named::kDiffers, Named::kNo},
      {"emptied", "", false, Named::kDiffers, Named::kUnreadable},
      {"zeros behind its last line", built + std::string(6, '\0'), true, Named::kDiffers, Named::kNo},
  };
  for (const bool tabled : {true, false}) {
    // Every case is run once with the built table and once with an empty span; an empty span means
    // no table, and only reads that stop early or find no line are named then.
    SetBuiltFiles(tabled ? std::span<const SBuiltFile>(table) : std::span<const SBuiltFile>());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (tabled ? "" : ", without a table"));
      ResetDamagedEntries();
      tovali::test::WriteTempFile("res/KESTROTovali_en.txt", c.bytes);
      CeKestroLocalizer localizer;
      testing::internal::CaptureStderr();
      EXPECT_EQ(localizer.LoadLanguage(L"en", nullptr), 1);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(localizer.Translate(L"OK") == CString(L"Okay"), c.okay);
      const Named expected = tabled ? c.tabled : c.untabled;
      const SDamagedEntry* named = GetFirstDamagedEntry();
      // The captured stderr is attached to the assertion, so a failure shows what the loader
      // reported.
      ASSERT_EQ(named != nullptr, expected != Named::kNo) << said;
      EXPECT_EQ(localizer.IsTextDamaged(), expected != Named::kNo);
      if (named != nullptr) {
        EXPECT_EQ(named->entry, "KESTROTovali_en.txt");
        EXPECT_EQ(named->archive, CString(L"KESTROTovali_en.txt"));
        EXPECT_TRUE(named->wholeFile);
        EXPECT_EQ(named->kind, expected == Named::kDiffers ? EDamageKind::kDiffers : EDamageKind::kUnreadable);
      }
    }
  }
  // The empty span clears the table again, so later tests read loose files without checks.
  SetBuiltFiles({});
  ResetDamagedEntries();
}

// An archive's text with a 0 unit before its end would drop every line
// behind it: the entry is named and the next text serves (the English
// entry, else the loose file), complete.
TEST(Localizer, AnArchiveTextWithA0UnitBeforeItsEndIsNamedAndTheNextServes) {
  UseResources("fr_FR.UTF-8");
  ResetDamagedEntries();
  WriteLanguageArchive({{"FR_TXT", "OK|D'accord\nBye|Salut\n"}, {"EN_TXT", "OK|Okay\nBye|Goodbye\n"}});
  CeResFile reader;
  // The archive is opened directly to get FR_TXT's unpacked UTF-16 bytes, so the 0 unit can be
  // placed at a known spot.
  ASSERT_EQ(reader.Open(tovali::test::Wide(tovali::test::TempPath("res/languages.erc")).c_str(), 0), 1);
  void* text = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(reader.LoadByName("FR_TXT", "TXT", &text, &size), 1);
  std::string french(static_cast<const char*>(text), size);
  EMemFree(text);
  reader.Close();
  // In UTF-16LE a newline is the pair of bytes "\n\0"; zeroing its first byte turns the first line
  // end into a 0 unit.
  const size_t line = french.find(std::string("\n\0", 2));
  ASSERT_NE(line, std::string::npos);
  french[line] = '\0';  // the first line's end becomes a 0 unit
  ArchiveEntryPlan fr;
  fr.id = 100;
  fr.name = "FR_TXT";
  fr.tag = "TXT";
  fr.data = french;
  fr.pack = true;
  ArchiveEntryPlan en;
  en.id = 101;
  en.name = "EN_TXT";
  en.tag = "TXT";
  en.data = Language("OK|Okay\nBye|Goodbye\n");
  en.pack = true;
  // The archive is rebuilt with FR_TXT as id 100, the id the expected message names.
  tovali::test::WriteTempFile("res/languages.erc", Archive({fr, en}));

  testing::internal::CaptureStderr();
  CeKestroLocalizer localizer;
  EXPECT_EQ(localizer.LoadLanguage(L"en", nullptr), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(localizer.Translate(L"Bye"), CString(L"Goodbye")) << "the English entry, whole";
  // Nothing of the French text survives the fallback: even OK, which comes before the 0 unit,
  // reads the English text.
  EXPECT_EQ(localizer.Translate(L"OK"), CString(L"Okay")) << "nothing of the damaged text stays";
  ASSERT_NE(GetFirstDamagedEntry(), nullptr);
  EXPECT_EQ(GetFirstDamagedEntry()->entry, "FR_TXT");
  EXPECT_NE(said.find("its entry FR_TXT (id 100) holds a 0 unit before its end"), std::string::npos) << said;
  ResetDamagedEntries();
}

TEST(Localizer, DestroyedLocalizerStaysGone) {
  ASSERT_NE(GetLocalizer(0), nullptr);
  // Index 0 returns the same instance on every call; index 1 destroys it and returns null, and
  // after that index 0 returns null as well.
  EXPECT_EQ(GetLocalizer(0), GetLocalizer(0));
  EXPECT_EQ(GetLocalizer(1), nullptr);
  EXPECT_EQ(GetLocalizer(0), nullptr);
}

TEST(Localizer, TheProcessTranslationKeepsTheKeyWithoutALanguageOrALocalizer) {
  // ResetLocalizer recreates the process localizer, which the previous test leaves destroyed.
  ResetLocalizer();
  ASSERT_EQ(Parse(*GetLocalizer(0), u"OK|Fine\n"), 1);
  EXPECT_EQ(TranslateText(L"OK"), CString(L"Fine"));
  EXPECT_EQ(TranslateText(L"Absent"), CString(L"Absent"));
  CString text(L"OK");
  EXPECT_TRUE(LookupText(text));
  EXPECT_EQ(text, CString(L"Fine"));
  text = L"Absent";
  EXPECT_FALSE(LookupText(text));
  EXPECT_EQ(text, CString(L"Absent"));

  // Once the localizer is destroyed, TranslateText hands back the key itself and LookupText
  // reports a miss and leaves the text unchanged.
  GetLocalizer(1);
  EXPECT_EQ(TranslateText(L"OK"), CString(L"OK")) << "no localiser: the key itself";
  EXPECT_EQ(TranslateText(nullptr), CString());
  text = L"OK";
  EXPECT_FALSE(LookupText(text));
  EXPECT_EQ(text, CString(L"OK"));
  // Recreated again, so tests that run afterwards find a localizer.
  ResetLocalizer();
}
