// The language manager and its table (see localizer.h).
#include "resources/localizer.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/cstring.h"
#include "foundation/narrow_string.h"
#include "foundation/system.h"
#include "platform/codecs.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"

namespace {

// Longest key or text kept from one line, in UTF-16 units; CutLanguageLine shortens a longer field
// to this length but still consumes all of it.
constexpr size_t kFieldLimit = 8191;

// Only a line break can end a key without a text. A '|' ends either field, so "a|b|c|d" yields a→b
// and then c→d.
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsDelimiter(char16_t c) { return c == u'\r' || c == u'\n' || c == u'|'; }

}  // namespace

// ---------------------------------------------------------------------------
// CeHashTable

CeHashTable::CeHashTable() = default;

// Clear frees the nodes a block at a time, so no node is ever freed on its own.
CeHashTable::~CeHashTable() { Clear(); }

// Drops every entry before taking the new block size. A size of zero or below falls back to 10
// nodes per block.
void CeHashTable::Init(int32_t blockSize) {
  Clear();
  blockSize_ = blockSize > 0 ? blockSize : 10;
}

// Hashes as h = h*33 + unit over the key's units. For example, "ab" gives 97*33+98 = 3299, and
// 3299 % 17 puts it in bucket 1. The bucket is written out even when no buckets exist yet, so
// Insert can link a new node there.
CeHashTable::Node* CeHashTable::FindNode(const CString& key, uint32_t* bucket) const {
  uint32_t h = 0;
  for (int32_t i = 0; i < key.GetLength(); ++i) h = h * 33 + static_cast<uint32_t>(key.GetAt(i));
  *bucket = h % kBucketCount;
  // Buckets are made only by the first Insert; before that, every lookup misses.
  if (!buckets_) return nullptr;
  for (Node* node = buckets_[*bucket]; node; node = node->next) {
    // Lengths are compared first, so Compare runs only on keys of equal length.
    if (node->key.GetLength() == key.GetLength() && node->key.Compare(key) == 0) return node;
  }
  return nullptr;
}

// On an empty free list, allocates blockSize_ nodes and threads them so that element 0 is handed
// out first. blocks_ owns that memory. Nothing puts a node back on the free list; Clear is the
// only release.
CeHashTable::Node* CeHashTable::NewNode() {
  if (!free_) {
    auto block = std::make_unique<Node[]>(static_cast<size_t>(blockSize_));
    for (int32_t i = blockSize_ - 1; i >= 0; --i) {
      block[static_cast<size_t>(i)].next = free_;
      free_ = &block[static_cast<size_t>(i)];
    }
    blocks_.push_back(std::move(block));
  }
  Node* node = free_;
  free_ = node->next;
  node->next = nullptr;
  node->key.Empty();
  node->text.Empty();
  // count_ counts distinct keys inserted. The loaders compare it before and after a load to tell
  // whether any line was added.
  ++count_;
  return node;
}

// A known key returns its existing slot, so a later line with the same key overwrites the earlier
// text. A new key's node goes to the head of its bucket's chain.
CString* CeHashTable::Insert(const CString& key) {
  uint32_t bucket = 0;
  if (Node* node = FindNode(key, &bucket)) return &node->text;
  if (!buckets_) {
    buckets_ = std::make_unique<Node*[]>(kBucketCount);
    for (uint32_t i = 0; i < kBucketCount; ++i) buckets_[i] = nullptr;
  }
  Node* node = NewNode();
  node->bucket = bucket;
  node->key = key;
  node->next = buckets_[bucket];
  buckets_[bucket] = node;
  return &node->text;
}

// Answers 1 or 0. A null text only tests for the key, and on a miss the text is left as it was.
int CeHashTable::Find(const CString& key, CString* text) const {
  uint32_t bucket = 0;
  Node* node = FindNode(key, &bucket);
  if (!node) return 0;
  if (text) *text = node->text;
  return 1;
}

// After this the table behaves as new: buckets come back on the next Insert, blocks on the next
// NewNode, and blockSize_ is kept.
void CeHashTable::Clear() {
  buckets_.reset();
  free_ = nullptr;
  blocks_.clear();
  count_ = 0;
}

// ---------------------------------------------------------------------------
// Line cutting, shared by archive texts and loose files

size_t CutLanguageLine(const char16_t* units, size_t available, const char16_t** key, size_t* keyLength,
                       const char16_t** text, size_t* textLength) {
  *key = units;
  *keyLength = 0;
  *text = units;
  *textLength = 0;
  size_t i = 0;
  // Nothing is consumed at the end of the input or at a 0 unit; the callers' loops stop on this 0.
  if (available == 0 || units[0] == 0) return 0;
  while (i < available && units[i] != 0 && !IsDelimiter(units[i])) ++i;
  *keyLength = i < kFieldLimit ? i : kFieldLimit;
  // Input ending (or a 0 unit) right after the key gives the key with no text, and the 0 unit is
  // not consumed.
  if (i >= available || units[i] == 0) return i;
  char16_t ended = units[i++];
  // An empty key, such as the blank line "\n", consumes its one delimiter and yields nothing to
  // add.
  if (*keyLength == 0) return i;
  if (IsBreak(ended)) {
    // A key alone on its line has no text; it must not take the next line.
    if (ended == u'\r' && i < available && units[i] == u'\n') ++i;
    return i;
  }
  size_t textStart = i;
  while (i < available && units[i] != 0 && !IsDelimiter(units[i])) ++i;
  *text = units + textStart;
  *textLength = i - textStart < kFieldLimit ? i - textStart : kFieldLimit;
  // One further break after the text's delimiter is eaten too. For "k|t\r\n", i stops at 3 on
  // '\r', steps to 4, and the '\n' takes it to 5, all five units.
  if (i < available && units[i] != 0) {
    ++i;
    if (i < available && IsBreak(units[i])) ++i;
  }
  return i;
}

namespace {

// Lines whose key starts with '#', and lines with an empty key or text, are skipped, so the table
// never holds an empty text.
void AddLine(CeHashTable& table, const char16_t* key, size_t keyLength, const char16_t* text, size_t textLength) {
  CString keyString;
  CStringFromUtf16(keyString, key, static_cast<int32_t>(keyLength));
  if (keyString.IsEmpty() || keyString.GetAt(0) == L'#') return;
  CString textString;
  CStringFromUtf16(textString, text, static_cast<int32_t>(textLength));
  if (textString.IsEmpty()) return;
  *table.Insert(keyString) = textString;
}

}  // namespace

// ---------------------------------------------------------------------------
// CeKestroLocalizer

CeKestroLocalizer::CeKestroLocalizer() : displayName_(L"(en) Default") { table_.Init(10); }

CeKestroLocalizer::~CeKestroLocalizer() = default;

// size is in bytes, and halving it drops an odd last byte. A leading 0xFEFF byte-order mark is
// skipped. Any buffer taken returns 1, even one that gives no line; callers compare counts to
// tell.
int CeKestroLocalizer::ParseLanguageText(void* text, int32_t size) {
  if (!text || size < 2) return 0;
  const auto* units = static_cast<const char16_t*>(text);
  size_t available = static_cast<size_t>(size) / 2;
  size_t position = 0;
  if (available > 0 && units[0] == 0xFEFF) position = 1;
  while (position < available) {
    const char16_t* key;
    const char16_t* value;
    size_t keyLength;
    size_t valueLength;
    size_t consumed = CutLanguageLine(units + position, available - position, &key, &keyLength, &value, &valueLength);
    // A 0 unit ends the parse; no line after it is read.
    if (consumed == 0) break;
    AddLine(table_, key, keyLength, value, valueLength);
    position += consumed;
  }
  EMemFree(text);
  return 1;
}

// Answers 0 only for a null path or a file that will not open. Any later trouble is reported once,
// sets damaged_, and still answers 1, keeping the lines already added.
int CeKestroLocalizer::LoadLanguageFile(const wchar_t* path) {
  if (!path) return 0;
  CUtf8String utf8(path);
  EDataFile file;
  if (!file.Open(utf8.GetText(), EFILE_READ)) return 0;
  // Counts the bytes of the file not yet read.
  uint32_t remaining = file.GetSize();
  // The loose file is held to what the build wrote, as an archive's entry is
  // by its reader: it is read in windows, so its checksum runs along.
  const SBuiltFile* built = FindBuiltFile(path);
  const uint32_t fileSize = remaining;
  uint32_t crc = 0;
  // The file is read through a window refilled before each line, so a large
  // file never sits in memory whole.
  constexpr size_t kWindowUnits = 17022;
  std::u16string window;
  window.reserve(kWindowUnits + 1);
  bool wide = false;
  uint8_t first[2] = {0, 0};
  // Up to two head bytes are probed for the UTF-16LE mark FF FE.
  uint32_t headBytes = remaining < 2 ? remaining : 2;
  if (headBytes > 0 && !file.Read(first, headBytes)) {
    ReportDamagedLooseFile(CString(path), "cannot be read to its end", EDamageKind::kUnreadable);
    damaged_ = true;
    return 1;
  }
  const int32_t before = table_.GetCount();
  bool readToEnd = true;
  remaining -= headBytes;
  crc = ECrc32(first, headBytes, crc);
  // Only FF FE switches to UTF-16LE reading. Otherwise the head bytes become the first units of
  // 8-bit text, each byte widened to one unit.
  if (headBytes == 2 && first[0] == 0xFF && first[1] == 0xFE) {
    wide = true;
  } else {
    for (uint32_t i = 0; i < headBytes; ++i) window.push_back(first[i]);
  }
  size_t windowLimit = wide ? kWindowUnits : 8190;
  std::string chunk;
  // Every byte read runs through the checksum, the window's and the rest's
  // alike; a read that fails ends the file there.
  auto readChunk = [&](uint32_t want) {
    chunk.resize(want);
    if (!file.Read(chunk.data(), want)) {
      readToEnd = false;
      return false;
    }
    remaining -= want;
    crc = ECrc32(chunk.data(), want, crc);
    return true;
  };
  while (true) {
    // The window is topped up before every cut. The request is in bytes, two per unit when wide.
    // For example, a wide window holding 1000 units asks for (17022-1000)*2 = 32044 bytes, or
    // fewer if fewer remain.
    size_t room = windowLimit > window.size() ? windowLimit - window.size() : 0;
    uint32_t want = static_cast<uint32_t>(wide ? room * 2 : room);
    if (want > remaining) want = remaining;
    if (want > 0) {
      if (!readChunk(want)) break;
      if (wide) {
        // An odd last byte is dropped. Since a wide request is even, this can only happen when the
        // file ends on an odd byte.
        for (size_t i = 0; i + 1 < chunk.size(); i += 2) {
          window.push_back(static_cast<char16_t>(static_cast<uint8_t>(chunk[i]) | (static_cast<uint8_t>(chunk[i + 1]) << 8)));
        }
      } else {
        for (char c : chunk) window.push_back(static_cast<uint8_t>(c));
      }
    }
    const char16_t* key;
    const char16_t* value;
    size_t keyLength;
    size_t valueLength;
    size_t consumed = CutLanguageLine(window.data(), window.size(), &key, &keyLength, &value, &valueLength);
    // Ends on an empty window or one starting with a 0 unit.
    if (consumed == 0) break;
    AddLine(table_, key, keyLength, value, valueLength);
    // Erasing the consumed units keeps the window's start at the next line.
    window.erase(0, consumed);
  }
  // The lines end at a 0 unit; one with text behind it (a damaged unit, or
  // a lost byte-order mark that leaves UTF-16 read as 8-bit text) dropped
  // every line after it. Zeros alone at the end lose nothing.
  bool stoppedEarly = remaining > 0 || !readToEnd;
  // Any non-zero unit left means a 0 unit stopped the cut with text behind it; a window holding
  // only zeros does not count.
  for (char16_t unit : window) stoppedEarly = stoppedEarly || unit != 0;
  // The rest is read all the same, for its checksum: a file whose read
  // stopped early is held to the table like one read to its end.
  while (readToEnd && remaining > 0) {
    if (!readChunk(remaining < 65536 ? remaining : 65536)) break;
  }
  // The build check comes first, and at most one report is made. It applies only when the build
  // lists exactly one entry and every byte was read, so fileSize and crc cover the whole file.
  if (built != nullptr && built->count == 1 && readToEnd && !MatchesBuiltEntry(built->entries[0], fileSize, crc)) {
    ReportDamagedLooseFile(CString(path), "differs from what the game was built with");
    damaged_ = true;
  } else if (stoppedEarly) {
    ReportDamagedLooseFile(CString(path),
                           readToEnd ? "holds a 0 unit before its end" : "cannot be read to its end",
                           EDamageKind::kUnreadable);
    damaged_ = true;
  } else if (table_.GetCount() == before) {
    ReportDamagedLooseFile(CString(path), "holds no text lines", EDamageKind::kUnreadable);
    damaged_ = true;
  }
  return 1;
}

namespace {

// wcstoll returns long long, so out-of-range values saturate; for example, 5000000000 becomes
// INT32_MAX.
int32_t Clamp32(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Where the next number of "@lang_cp" starts: past blanks (when the text
// begins with one), sign characters and decimal digits.
const wchar_t* SkipNumber(const wchar_t* p) {
  if (*p == L' ') {
    while (*p == L' ') ++p;
  }
  while (*p == L'+' || *p == L'-') ++p;
  while (*p >= L'0' && *p <= L'9') ++p;
  return p;
}

}  // namespace

// "@lang_cp" holds a code page, a size adjustment (decimal) and flags (hexadecimal). For example,
// "1252 -2 1F" gives 1252, -2 and 0x1F, and a missing number reads as 0. A negative code page
// turns font scaling on with code page 0.
void CeKestroLocalizer::ReadLanguageHeader() {
  CString value;
  if (table_.Find(CString(L"@lang_cp"), &value)) {
    const wchar_t* p = value.GetString();
    int32_t codePage = Clamp32(std::wcstoll(p, nullptr, 10));
    p = SkipNumber(p);
    int32_t adjust = Clamp32(std::wcstoll(p, nullptr, 10));
    p = SkipNumber(p);
    int32_t flags = Clamp32(std::wcstoll(p, nullptr, 16));
    if (codePage < 0) {
      codePage_ = 0;
      scaleFonts_ = 1;
    } else {
      codePage_ = codePage;
      scaleFonts_ = 0;
    }
    fontSizeAdjust_ = adjust;
    languageFlags_ = static_cast<uint32_t>(flags);
  } else {
    codePage_ = 0;
    scaleFonts_ = 0;
    fontSizeAdjust_ = 0;
    languageFlags_ = 0;
  }
  // Without "@lang_name", the default name is set again.
  if (!table_.Find(CString(L"@lang_name"), &displayName_)) displayName_ = L"(en) Default";
}

// A missing key is echoed back; a null key gives an empty string.
CString CeKestroLocalizer::Translate(const wchar_t* key) const {
  if (!key) return CString();
  CString keyString(key);
  CString text;
  if (table_.Find(keyString, &text)) return text;
  return keyString;
}

// The key is copied first because Find writes into text itself. On a miss, text keeps the key.
int CeKestroLocalizer::Lookup(CString& text) const {
  CString key = text;
  return table_.Find(key, &text);
}

bool CeKestroLocalizer::LoadLanguageEntry(CeResFile& reader, int index) {
  void* buffer = nullptr;
  uint32_t size = 0;
  // Passing a null buffer makes the reader allocate unpacked+2 bytes, ending in two zero bytes.
  if (!reader.LoadByIndex(index, &buffer, &size)) {
    ReportDamagedEntryAt(&reader, index, "does not load");
    return false;
  }
  // The lines end at the first 0 unit: one with text behind it would drop
  // every line after it, so the entry is damaged and the next text serves.
  const auto* units = static_cast<const char16_t*>(buffer);
  // An odd last byte is left out of the unit count.
  const size_t count = size / 2;
  size_t firstZero = 0;
  while (firstZero < count && units[firstZero] != 0) ++firstZero;
  // Zero padding after the text is accepted; only non-zero units after the first 0 mark damage.
  for (size_t i = firstZero; i < count; ++i) {
    if (units[i] != 0) {
      EMemFree(buffer);
      ReportDamagedEntryAt(&reader, index, "holds a 0 unit before its end");
      return false;
    }
  }
  const int32_t before = table_.GetCount();
  // The + 2 takes in the reader's two zero bytes, so the parse always meets a 0 unit.
  // ParseLanguageText frees the buffer.
  ParseLanguageText(buffer, static_cast<int32_t>(size) + 2);
  // Text whose every line is damage gives no "key|text" line at all.
  if (table_.GetCount() == before) {
    ReportDamagedEntryAt(&reader, index, "holds no text lines");
    return false;
  }
  return true;
}

// The archive entry follows the system language, while code only names the loose file.
// languages.erc is preferred over system.erc.
int CeKestroLocalizer::LoadLanguage(const wchar_t* code, const wchar_t* folder) {
  CString resources = GetResPath();
  // Without a resource path, nothing is loaded and 0 is answered.
  if (resources.IsEmpty()) return 0;
  CString archive = GetResPath(L"languages.erc");
  if (!WideFileExists(archive, 0)) {
    archive = GetResPath(L"system.erc");
    if (!WideFileExists(archive, 0)) archive.Empty();
  }
  if (!archive.IsEmpty()) {
    CString language = GetSystemLanguage();
    if (!language.IsEmpty()) {
      if (!IsLanguageSupported(language)) language = L"en";
      CeResFile reader;
      if (reader.Open(archive, 0)) {
        std::string name;
        // Each unit is uppercased and narrowed to one char, so "de" gives "DE_TXT".
        for (int32_t i = 0; i < language.GetLength(); ++i) {
          name.push_back(static_cast<char>(std::towupper(static_cast<wint_t>(language.GetAt(i)))));
        }
        name += "_TXT";
        // A language the archive lacks falls back to its English entry
        // before the loose English file; so does one whose entry is there
        // but damaged, which is said first.
        std::vector<std::string> names{name};
        if (name != "EN_TXT") names.push_back("EN_TXT");
        for (const std::string& entryName : names) {
          // A name missing from the archive is skipped silently; a damaged entry has already been
          // reported by LoadLanguageEntry.
          const int index = reader.FindByName(entryName.c_str(), "TXT");
          if (index < 0) continue;
          if (LoadLanguageEntry(reader, index)) {
            // After an archive text loads, the loose file is not read.
            reader.Close();
            ReadLanguageHeader();
            return 1;
          }
        }
        reader.Close();
      } else if (reader.FoundNoArchive()) {
        // Said as a damaged entry is; the loose file below still serves.
        ReportDamagedArchive(archive);
      }
    }
  }
  // For example, folder "data" and code "de" give "data/KESTROTovali_de.txt", and a null code
  // gives "KESTROTovali_.txt".
  CString path = folder ? CString(folder) : resources;
  if (path.IsEmpty() || path.GetAt(path.GetLength() - 1) != L'/') path += L"/";
  path += L"KESTROTovali_";
  path += code ? code : L"";
  path += L".txt";
  int result = LoadLanguageFile(path);
  // The header is read whatever the file gave, so settings come from what the table holds, or the
  // defaults when it lacks those keys.
  ReadLanguageHeader();
  return result;
}

namespace {

// destroyed keeps GetLocalizer(0) from making a new localiser after a destroy.
struct LocalizerHolder {
  std::unique_ptr<CeKestroLocalizer> localizer;
  bool destroyed = false;
};

LocalizerHolder& Holder() {
  static LocalizerHolder holder;
  return holder;
}

}  // namespace

CeKestroLocalizer* GetLocalizer(int destroy) {
  LocalizerHolder& holder = Holder();
  if (destroy) {
    holder.localizer.reset();
    holder.destroyed = true;
    return nullptr;
  }
  // A destroyed localiser stays absent until ResetLocalizer or ReopenLocalizer clears the flag.
  if (holder.destroyed) return nullptr;
  if (!holder.localizer) holder.localizer = std::make_unique<CeKestroLocalizer>();
  return holder.localizer.get();
}

void ResetLocalizer() {
  LocalizerHolder& holder = Holder();
  holder.localizer.reset();
  holder.destroyed = false;
}
void ReopenLocalizer() { Holder().destroyed = false; }

namespace {

// The set keeps each missed key once, however often it misses.
struct MissedKeys {
  bool recording = false;
  std::unordered_set<std::wstring> keys;
};

MissedKeys& Missed() {
  static MissedKeys missed;
  return missed;
}

void NoteMiss(const wchar_t* key) {
  MissedKeys& missed = Missed();
  // Null and empty keys are not recorded, and nothing is recorded while recording is off.
  if (missed.recording && key != nullptr && *key != L'\0') missed.keys.emplace(key);
}

}  // namespace

CString TranslateText(const wchar_t* key) {
  CeKestroLocalizer* localizer = GetLocalizer(0);
  if (localizer == nullptr) {
    NoteMiss(key);
    return CString(key);
  }
  CString text;
  // The table is searched here first, so a hit is never noted as a miss.
  if (key != nullptr && localizer->GetTable().Find(CString(key), &text)) return text;
  NoteMiss(key);
  return localizer->Translate(key);
}

bool LookupText(CString& text) {
  CeKestroLocalizer* localizer = GetLocalizer(0);
  if (localizer != nullptr && localizer->Lookup(text) != 0) return true;
  // On a miss the text still holds the key, and that key is what is noted.
  NoteMiss(text.GetString());
  return false;
}

void RecordMissedKeys(bool on) {
  MissedKeys& missed = Missed();
  missed.recording = on;
  // Turning recording off forgets every key, so WasKeyMissed answers false until misses are
  // recorded again.
  if (!on) missed.keys.clear();
}

bool WasKeyMissed(const wchar_t* text) {
  const MissedKeys& missed = Missed();
  return missed.recording && text != nullptr && missed.keys.count(text) != 0;
}
