// The language manager: layouts and code name text keys; the current
// language's table turns a key into its text, or shows the key itself when
// the language has none. Language texts are UTF-16LE "key|text" lines (see
// tools/respack/language_text.h for how ours are made).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/cstring.h"

class CeResFile;

// A string-keyed table with a fixed 17 buckets and nodes allocated in blocks.
class CeHashTable {
 public:
  CeHashTable();
  ~CeHashTable();
  CeHashTable(const CeHashTable&) = delete;
  CeHashTable& operator=(const CeHashTable&) = delete;

  void Init(int32_t blockSize);
  // The text slot of the key's node, made (empty) when the key is new.
  CString* Insert(const CString& key);
  int Find(const CString& key, CString* text) const;
  void Clear();
  int32_t GetCount() const { return count_; }

  static constexpr uint32_t kBucketCount = 17;

 private:
  struct Node {
    Node* next = nullptr;
    uint32_t bucket = 0;
    CString key;
    CString text;
  };
  Node* FindNode(const CString& key, uint32_t* bucket) const;
  Node* NewNode();

  std::unique_ptr<Node*[]> buckets_;
  int32_t count_ = 0;
  Node* free_ = nullptr;
  std::vector<std::unique_ptr<Node[]>> blocks_;
  int32_t blockSize_ = 10;
};

class CeKestroLocalizer {
 public:
  CeKestroLocalizer();
  virtual ~CeKestroLocalizer();

  // Loads one language text (archive entry, else the loose file); 1 when a
  // text was loaded.
  int LoadLanguage(const wchar_t* code, const wchar_t* folder);
  CString Translate(const wchar_t* key) const;
  int Lookup(CString& text) const;
  // Takes the buffer (EMemAlloc, NUL-terminated UTF-16LE) over and frees it.
  int ParseLanguageText(void* text, int32_t size);
  int LoadLanguageFile(const wchar_t* path);
  void ReadLanguageHeader();

  int32_t GetCodePage() const { return codePage_; }
  int32_t GetScaleFonts() const { return scaleFonts_; }
  int32_t GetFontSizeAdjust() const { return fontSizeAdjust_; }
  uint32_t GetLanguageFlags() const { return languageFlags_; }
  const CString& GetDisplayName() const { return displayName_; }
  const CeHashTable& GetTable() const { return table_; }
  // Whether a text this loaded was named as damaged: a key it lacks may be
  // the text's loss, not the layout's that names it.
  bool IsTextDamaged() const { return damaged_; }

 private:
  // Adds the language text of the archive's entry `index`; false, with the
  // entry reported as damaged, when it does not load or holds no line.
  bool LoadLanguageEntry(CeResFile& reader, int index);

  CeHashTable table_;
  bool damaged_ = false;
  int32_t codePage_ = 0;
  int32_t scaleFonts_ = 0;
  CString displayName_;
  int32_t fontSizeAdjust_ = 0;
  uint32_t languageFlags_ = 0;
};

// The process's localiser, made on first use. A non-zero flag destroys it;
// from then on every call answers null.
CeKestroLocalizer* GetLocalizer(int destroy);
// The process's translation of a key; the key itself without a localiser.
CString TranslateText(const wchar_t* key);
// Replaces a key in place by the process's translation; false, with the text
// left as it was, when the language has none (or there is no localiser).
bool LookupText(CString& text);
// The check mode's record of keys that TranslateText or LookupText did not
// find (a text then shows its key). Off by default; turning it off forgets
// the keys.
void RecordMissedKeys(bool on);
// Whether the text is a key missed since recording began.
bool WasKeyMissed(const wchar_t* text);
// Makes the next GetLocalizer(0) start a fresh, empty localiser, even after
// it was destroyed: every test starts from the state a new process has.
void ResetLocalizer();
// Lets GetLocalizer make a localiser again after one was destroyed (an
// existing one stays): an application started anew in the same process loads
// its language as the first one did.
void ReopenLocalizer();

// Cuts one line "key|text" from UTF-16 units (see the Data model of language
// texts): answers the units consumed (0 at a NUL or the end) and the two
// fields, each cut at 8191 units. A key ended by a line break has no text.
size_t CutLanguageLine(const char16_t* units, size_t available, const char16_t** key, size_t* keyLength,
                       const char16_t** text, size_t* textLength);
