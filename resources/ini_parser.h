// The ini store: settings, profiles, layouts and game data are files of named
// sections holding key/value records (format in resources/ini_format.h). A
// loaded file stays one image in memory and its sections point into it, so
// reading a value copies nothing; owned sections (added or copied) have a
// block of their own in the same record format and can be edited.
//
// Files: ini_parser.cpp (files, loading, saving), ini_section.cpp (section
// lookup, parents, editing, typed values, copying).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "foundation/geometry.h"

struct ESaveRequest;
class CeIniParser;
// Defined by gui/ (gui/layout_images.cpp): the image loaders below live with
// the surfaces and sprites they fill.
class CeGLSurface;
class CeGLSprite;

struct SIniFile {
  wchar_t name[256] = {0};   // path or name given when added; nothing reads it back
  uint8_t* image = nullptr;  // owned (EMemAlloc); null for a new file
  int32_t imageSize = 0;
  int32_t kind = 0;          // bit mask every section of the file takes
  // The archive entry a layout file was read from (0: none), so a value
  // its reader cannot use names the entry to reinstall.
  uint32_t resourceId = 0;
};

struct SIniSectionInfo {
  const char* name = nullptr;   // into the image (loaded) or the own block (owned)
  uint8_t* buffer = nullptr;    // loaded: the '[' in the image; owned: the block
  uint8_t* start = nullptr;     // first key record
  uint8_t* end = nullptr;       // one past the last key record
  int32_t bufferSize = 0;       // owned block size; 0 for a loaded section
  int32_t recordSpace = 0;      // bytes available for key records from start
  int32_t fileIndex = -1;
  int32_t kind = 0;
  int32_t ownsBuffer = 0;       // 1: editable
  SIniSectionInfo* parent = nullptr;
  CeIniParser* parser = nullptr;

  // Raw access and editing.
  const char* GetValue(const char* key) const;  // first record here, then the parents
  int EnumKeys(const char** key, const char** value, int offset) const;
  int SetValue(const char* key, const char* value);  // appends
  int DeleteKey(const char* key);                     // every record of the key
  int Clear();
  int IsEmpty() const;

  // Typed getters; a missing key gives the default or leaves the output as it was.
  int32_t GetInt(const char* key, int32_t defaultValue) const;
  uint32_t GetUInt(const char* key, uint32_t defaultValue) const;
  int GetBool(const char* key, int defaultValue) const;
  int GetIntPair(const char* key, int32_t* values) const;  // 2 values
  int GetPoint(const char* key, efcPoint* point) const;
  int GetRect(const char* key, efcRect* rect) const;       // x y w h
  int GetRectRaw(const char* key, efcRect* rect) const;    // l t r b
  int GetInt4(const char* key, int32_t* values) const;     // 4th may be 0x hex
  int GetInt8(const char* key, int32_t* values) const;     // 7th, 8th may be 0x hex
  int GetColor(const char* key, uint32_t* color) const;    // "r g b a" -> 0xAABBGGRR
  // Lists: a count, then that many values (numbers or x y pairs). A count
  // the text that follows does not back is refused: 0, and the list left
  // empty (an array untouched), never filled with zeros past the text; the
  // layout entry the value came from is named as damaged
  // (ReportDamagedLayoutValue, resources/damaged_resources.h).
  int GetIntList(const char* key, efcArray<int32_t, int32_t>* list) const;
  // The same, but a count above its items is held to the items there (and
  // named as above): for a list a reader cannot do without. 1 when the key
  // exists.
  int GetHeldIntList(const char* key, efcArray<int32_t, int32_t>* list) const;
  int GetPointList(const char* key, efcArray<efcPoint, const efcPoint&>* list) const;
  // The count a list value starts with, as written, before the list getters
  // check it against the text: lets a caller refuse an oversized list before
  // it is built. -1 when the key is missing.
  int32_t GetListCount(const char* key) const;
  // count 0 in: allocates *array (EMemAlloc; the caller frees it with EMemFree).
  int GetIntArray(const char* key, int32_t** array, int32_t* count) const;
  int GetString(const char* key, CString* text, int translate) const;
  int GetPlainString(const char* key, CString* text) const;

  // Typed setters: each appends a record (-2 on a read-only section).
  int SetInt(const char* key, int32_t value);
  int SetUInt(const char* key, uint32_t value);
  int SetBool(const char* key, int value);
  int SetPoint(const char* key, const efcPoint& point);
  int SetRectRaw(const char* key, const efcRect& rect);
  int SetInt4(const char* key, const int32_t* values);
  int SetInt8(const char* key, const int32_t* values);
  int SetIntList(const char* key, const efcArray<int32_t, int32_t>& list);
  int SetIntArray(const char* key, const int32_t* values, int32_t count);
  int SetPointList(const char* key, const efcArray<efcPoint, const efcPoint&>& list);
  int SetString(const char* key, const CString& text);

  // Replacing setters: the new record is appended as above and every earlier
  // record of the key goes, so a key written on every save stays one record
  // (readers take the first). When the append fails the section is left as
  // it was, the old value included.
  int ReplaceValue(const char* key, const char* value);
  int ReplaceInt(const char* key, int32_t value);
  int ReplaceUInt(const char* key, uint32_t value);
  int ReplaceRectRaw(const char* key, const efcRect& rect);
  int ReplacePointList(const char* key, const efcArray<efcPoint, const efcPoint&>& list);
  int ReplaceBool(const char* key, int value);
  int ReplacePoint(const char* key, const efcPoint& point);
  int ReplaceInt4(const char* key, const int32_t* values);
  int ReplaceInt8(const char* key, const int32_t* values);
  int ReplaceIntList(const char* key, const efcArray<int32_t, int32_t>& list);
  int ReplaceString(const char* key, const CString& text);

  // Images named by resource id; defined in gui/layout_images.cpp.
  int LoadSurface(CeGLSurface* surface, const char* key) const;
  int LoadSprite(CeGLSprite* sprite, const char* key, int sliceFlag) const;
  int LoadTwoSprites(CeGLSprite* first, const char* firstKey, CeGLSprite* second, const char* secondKey) const;

  // Size of the owned block's header record (0 for a loaded section).
  int32_t HeaderSize() const;
};

// Four blank-separated decimals from a text that is not a key; 0 for null.
int ParseInt4(const char* text, int32_t* values);

class CeIniParser {
 public:
  CeIniParser();
  virtual ~CeIniParser();
  CeIniParser(const CeIniParser&) = delete;
  CeIniParser& operator=(const CeIniParser&) = delete;

  // Files.
  int NewFile(int scramble, int kind);
  // Index, or -3 not opened, -4 no memory, -5 too short, unreadable or damaged
  // records, -10 checksum mismatch.
  int LoadFile(const wchar_t* path, int kind);
  // Takes the image (EMemAlloc'd) over on success. -1 no image or damaged
  // records, -10 checksum mismatch.
  int AddFileFromMemory(uint8_t* image, int32_t size, const wchar_t* name, int kind);
  // 1, or -1 temporary file not made, -2 write failed, -3 image not built,
  // -10 rename failed. The file at the path is never removed before the new
  // one is complete.
  int SaveFile(int fileIndex, const wchar_t* path);
  // The same save on the saver's thread (ESaver): the file's bytes are built
  // here and handed over; the outcome comes back through
  // ESaver::TakeFinished. `after`: a file that must be on the disk first
  // (ESaveRequest::after). 1 handed over, -1 no path, -3 image not built,
  // -4 nothing to save.
  int HandToSaver(int fileIndex, const wchar_t* path, const std::string& after = std::string());
  // The request HandToSaver hands, for a caller that hands two files as a
  // pair (ESaver::HandPair); the same answers.
  int MakeSaveRequest(int fileIndex, const wchar_t* path, ESaveRequest* request);
  // What SaveFile appends to the path for its temporary file (".tmp"
  // unless a caller must avoid something standing at that name).
  void SetTemporarySuffix(const char* suffix) { temporarySuffix_ = suffix; }
  const std::string& GetTemporarySuffix() const { return temporarySuffix_; }
  // Why the last SaveFile failed, as the system's error number (ENOSPC a
  // full disk, EACCES no permission ...); 0 after a save that went through.
  int LastSaveError() const { return lastSaveError_; }
  void SetScramble(int flag) { scramble_ = flag ? 1 : 0; }
  int GetScramble() const { return scramble_; }
  SIniFile* GetFile(int index);
  int GetFileCount() const { return static_cast<int>(files_.size()); }
  int FreeAll();
  int BuildImage(int fileIndex, uint8_t** image, int32_t* size);
  int ParseBuffer(int fileIndex, uint8_t* image, int32_t size);
  int VerifyHeader(const uint8_t* image, int32_t size) const;
  int Scramble(uint8_t* buffer, int32_t size) const;
  int Descramble(uint8_t* buffer, int32_t size) const { return Scramble(buffer, size); }
  static int InitFile(SIniFile* file, const wchar_t* name, uint8_t* image, int32_t size, int kind);

  // Sections (visible ones: file filter and kind mask).
  SIniSectionInfo* FindSection(const char* name) const;
  int FindSectionIndex(const char* name) const;
  SIniSectionInfo* GetSection(int position) const;
  int GetFirstSectionName(CString* name) const;
  int GetNextSectionName(int position, CString* name) const;
  int GetSectionCount() const { return static_cast<int>(sections_.size()); }
  int AddSection(int fileIndex, const char* name, uint32_t leastSize);
  int CopySection(int fileIndex, const SIniSectionInfo* source, const char* newName, uint32_t extraSpace);
  int RemoveSection(int position);
  int LinkParents(int mask);
  int CopyAllSectionsFrom(CeIniParser* source, int kind);
  int SetFileFilter(int fileIndex);
  int SetUIntAt(int position, const char* key, uint32_t value);
  int SetStringAt(int position, const char* key, const CString& value);
  bool IsVisible(const SIniSectionInfo* section) const;

  int32_t m_nKindMask = -1;  // written directly by the application (orientation)

 private:
  friend struct SIniSectionInfo;
  int AddParsedFile(std::unique_ptr<SIniFile> file);
  // The file's bytes as saved (scrambled when the parser scrambles): 1, or
  // SaveFile's -3 and -4.
  int BuildFileBytes(int fileIndex, std::vector<uint8_t>* bytes);

  // The positions holding a name, for FindSectionIndex: a layout set holds a
  // thousand sections, and a screen looks up dozens while it is built. The
  // index takes in appended sections when it is next used; anything that
  // moves or drops positions forgets it (ForgetNames).
  void IndexNewSections() const;
  void ForgetNames();
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct NamedPositions {
    int first = -1;
    int last = -1;
  };

  std::vector<std::unique_ptr<SIniSectionInfo>> sections_;
  mutable std::unordered_map<std::string, NamedPositions, NameHash, std::equal_to<>> positionsByName_;
  mutable std::vector<int> nextWithName_;  // per position: the next one of its name, or -1
  std::vector<std::unique_ptr<SIniFile>> files_;
  int32_t fileFilter_ = -1;
  int32_t scramble_ = 0;
  std::string temporarySuffix_ = ".tmp";
  int lastSaveError_ = 0;
};

// True when the records of an image walk cleanly to its end: every length at
// least 3 and inside the image, every key and value NUL-terminated inside its
// record. Damaged images are refused before a section can point into them.
bool IniRecordsAreSound(const uint8_t* image, int32_t size);
