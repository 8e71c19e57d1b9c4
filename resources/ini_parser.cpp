// The ini store's files: creating, loading, checking, parsing, building,
// scrambling, saving and freeing record images (see ini_parser.h).
#include "resources/ini_parser.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "resources/ini_format.h"

namespace fmt = tovali::ini_format;

namespace {

// Stores the low 16 bits little-endian, the order ReadU16 reads back; any higher bits of value are
// dropped.
void WriteU16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Little-endian, byte by byte; VerifyHeader rebuilds the checksum from bytes 4 to 7 in this same
// order.
void WriteU32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// Every test must hold: at least 24 bytes, a first length field of 24 and the magic in bytes 2 and
// 3. Any other image is taken as headerless, and its first record is an ordinary one.
bool HasHeader(const uint8_t* image, int32_t size) {
  return image && size >= fmt::kHeaderSize && fmt::ReadU16(image) == fmt::kHeaderSize &&
         fmt::ReadU16(image + 2) == fmt::kHeaderMagic;
}

// A null path gives an empty string, which LoadFile answers with -3.
std::string Utf8Path(const wchar_t* path) {
  if (!path) return std::string();
  CUtf8String utf8(path);
  return std::string(utf8.GetText(), static_cast<size_t>(utf8.GetLength()));
}

// Bytes of a section record: the name + 6, rounded up to even.
int32_t SectionRecordSize(size_t nameLength) {
  // For "Abc": 3 + 6 = 9 bytes (two length bytes, '[', name, ']', NUL, '\n'), padded to 10; "Main"
  // gives exactly 10 with no pad byte.
  size_t length = nameLength + 6;
  return static_cast<int32_t>(length + (length % 2));
}

}  // namespace

// Size 0 walks no record and counts as sound; only a null image or a negative size is refused
// outright.
bool IniRecordsAreSound(const uint8_t* image, int32_t size) {
  if (!image || size < 0) return false;
  int32_t offset = 0;
  while (offset < size) {
    // A single trailing byte cannot hold a length field.
    if (size - offset < 2) return false;
    int32_t length = fmt::ReadU16(image + offset);
    // The length counts its own two bytes, so 3 is the least that carries any text. A length
    // running past the image refuses the whole image instead of being read past.
    if (length < 3 || length > size - offset) return false;
    const uint8_t* text = image + offset + 2;
    int32_t textSize = length - 2;
    // Only a record at offset 0 can be the header; its binary checksum and stamps are not checked
    // for NULs.
    bool isHeader = offset == 0 && HasHeader(image, size);
    if (!isHeader) {
      const void* firstNul = std::memchr(text, 0, static_cast<size_t>(textSize));
      if (!firstNul) return false;
      // A section record needs only the NUL after "[name]". Any other record is a key record,
      // whose first NUL ends the key.
      if (text[0] != '[') {
        // A key record also needs its value terminated inside the record.
        const uint8_t* value = static_cast<const uint8_t*>(firstNul) + 1;
        int32_t left = static_cast<int32_t>(text + textSize - value);
        if (left <= 0 || !std::memchr(value, 0, static_cast<size_t>(left))) return false;
      }
    }
    // Records lie back to back, so the next one starts right after this one's length.
    offset += length;
  }
  return true;
}

CeIniParser::CeIniParser() = default;

CeIniParser::~CeIniParser() { FreeAll(); }

int CeIniParser::InitFile(SIniFile* file, const wchar_t* name, uint8_t* image, int32_t size, int kind) {
  if (!file) return 0;
  // Zeroing first and copying at most 255 wide characters keeps name[255] as the terminator when
  // the name is longer.
  std::memset(file->name, 0, sizeof(file->name));
  if (name) std::wcsncpy(file->name, name, 255);
  file->image = image;
  file->imageSize = size;
  file->kind = kind;
  return 1;
}

SIniFile* CeIniParser::GetFile(int index) {
  // An index out of range answers null.
  if (index < 0 || index >= static_cast<int>(files_.size())) return nullptr;
  return files_[static_cast<size_t>(index)].get();
}

// The flag is the parser's own, not the file's, so it also governs every later load and save
// through this parser.
int CeIniParser::NewFile(int scramble, int kind) {
  auto file = std::make_unique<SIniFile>();
  InitFile(file.get(), L"newfile.ino", nullptr, 0, kind);
  scramble_ = scramble ? 1 : 0;
  files_.push_back(std::move(file));
  return static_cast<int>(files_.size()) - 1;
}

int CeIniParser::Scramble(uint8_t* buffer, int32_t size) const {
  // With scrambling off, the buffer is left as it is and the call still succeeds, so callers can
  // descramble unconditionally.
  if (!scramble_) return 1;
  if (!buffer || size <= 0) return 0;
  fmt::ScrambleBytes(buffer, static_cast<size_t>(size));
  return 1;
}

int CeIniParser::VerifyHeader(const uint8_t* image, int32_t size) const {
  if (!HasHeader(image, size)) return 1;  // no header: a layout file, taken unchecked
  // Bytes 4 to 7 are the stored checksum, little-endian as BuildImage writes it.
  uint32_t stored = static_cast<uint32_t>(image[4] | (image[5] << 8) | (image[6] << 16)) |
                    (static_cast<uint32_t>(image[7]) << 24);
  // The checksum covers only the bytes from offset 24, so the stored field is not part of its own
  // input.
  return fmt::BodyChecksum(image, static_cast<size_t>(size)) == stored ? 1 : 0;
}

int CeIniParser::AddParsedFile(std::unique_ptr<SIniFile> file) {
  // The file is pushed before parsing because ParseBuffer fetches it by index to give its sections
  // the file's kind.
  files_.push_back(std::move(file));
  int index = static_cast<int>(files_.size()) - 1;
  SIniFile* added = files_.back().get();
  // The count of sections made is not checked, so a file yielding no section is still kept and its
  // index returned.
  ParseBuffer(index, added->image, added->imageSize);
  return index;
}

namespace {

// Reads a whole file into a new block with two zero bytes behind it.
int ReadImage(const std::string& path, uint8_t** image, int32_t* size) {
  EDataFile file;
  // Answering -3 for a file that cannot be opened is what lets LoadFile fall back to the temporary
  // copy.
  if (!file.Open(path.c_str(), EFILE_READ)) return -3;
  uint32_t length = file.GetSize();
  // An image shorter than a header is refused as -5, even a headerless one. The upper bound keeps
  // length + 2 and the int32 size from overflowing.
  if (length < fmt::kHeaderSize || length > 0x7FFFFFF0u) return -5;
  auto* block = static_cast<uint8_t*>(EMemAlloc(length + 2));
  if (!block) return -4;
  if (!file.Read(block, length)) {
    EMemFree(block);
    return -5;
  }
  file.Close();
  // The two zero bytes lie beyond size, so no record walk covers them.
  block[length] = 0;
  block[length + 1] = 0;
  *image = block;
  *size = static_cast<int32_t>(length);
  return 0;
}

}  // namespace

int CeIniParser::LoadFile(const wchar_t* path, int kind) {
  // An empty or null path reports -3, like a file that cannot be opened.
  std::string utf8 = Utf8Path(path);
  if (utf8.empty()) return -3;
  uint8_t* image = nullptr;
  int32_t size = 0;
  int result = ReadImage(utf8, &image, &size);
  bool fromTemporary = false;
  // Only a failure to open starts the fallback; a file that opens but is too short or unreadable
  // returns its own code.
  if (result == -3) {
    // A save that stopped after writing its temporary file but before the
    // rename left the only complete copy there; take it when it checks.
    result = ReadImage(utf8 + ".tmp", &image, &size);
    // Any failure reading the temporary copy is reported as the original -3.
    if (result != 0) return -3;
    fromTemporary = true;
  }
  if (result != 0) return result;
  // A file saved scrambled shows no readable header until it is descrambled, while an unscrambled
  // file with a header is left alone. With scrambling off, this call changes nothing and the image
  // stays headerless.
  if (!HasHeader(image, size)) Descramble(image, size);
  // A temporary copy must carry a header, so its checksum is always checked; one without a header
  // counts as not found (-3). A main file whose checksum fails gives -10.
  if ((fromTemporary && !HasHeader(image, size)) || !VerifyHeader(image, size)) {
    EMemFree(image);
    return fromTemporary ? -3 : -10;
  }
  // The records are checked before any section points into the image, so ParseBuffer never meets a
  // length past its end.
  if (!IniRecordsAreSound(image, size)) {
    EMemFree(image);
    return -5;
  }
  auto file = std::make_unique<SIniFile>();
  // The path the caller gave is recorded as the name, even when the bytes came from the temporary
  // copy.
  InitFile(file.get(), path, image, size, kind);
  return AddParsedFile(std::move(file));
}

int CeIniParser::AddFileFromMemory(uint8_t* image, int32_t size, const wchar_t* name, int kind) {
  // On every failure the caller keeps the image; only a successful add takes it over.
  if (!image || size <= 0) return -1;
  // Descrambles the caller's buffer in place. A checksum failure returns with the buffer still
  // descrambled.
  Descramble(image, size);
  if (!VerifyHeader(image, size)) return -10;
  if (!IniRecordsAreSound(image, size)) {
    Descramble(image, size);  // hand the caller's bytes back as they came
    return -1;
  }
  auto file = std::make_unique<SIniFile>();
  InitFile(file.get(), name, image, size, kind);
  return AddParsedFile(std::move(file));
}

int CeIniParser::ParseBuffer(int fileIndex, uint8_t* image, int32_t size) {
  SIniFile* file = GetFile(fileIndex);
  if (!image || size <= 0 || !file) return 0;
  int made = 0;
  SIniSectionInfo* current = nullptr;
  int32_t counted = 0;
  // Closes the open section. Its key records are the bytes counted since its section record, so
  // end is start + counted, and recordSpace equals counted, leaving no room to append.
  auto close = [&]() {
    if (!current) return;
    current->end = current->start + counted;
    current->recordSpace = counted;
  };
  int32_t offset = 0;
  // Bounds are checked again here because ParseBuffer is public; a damaged
  // record ends the walk instead of being read past.
  while (offset + 2 < size) {
    int32_t length = fmt::ReadU16(image + offset);
    if (length < 3 || length > size - offset) break;
    // The header's third byte belongs to the magic, not '[', so the header never opens a section.
    // Key records before the first section belong to none and are skipped.
    if (image[offset + 2] == '[') {
      close();
      auto section = std::make_unique<SIniSectionInfo>();
      // The name is cut out in place: the image itself is modified, and section->name points into
      // it.
      char* text = reinterpret_cast<char*>(image + offset + 3);
      size_t room = static_cast<size_t>(length - 3);
      const void* nul = std::memchr(text, 0, room);
      size_t textLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : 0;
      if (!nul) {
        // No terminator inside the record: end the name at its last byte.
        textLength = room > 0 ? room - 1 : 0;
        text[textLength] = '\0';
      }
      // For "[Main]\0\n" the text after '[' has its NUL at index 5, so textLength is 5, and
      // text[4], the ']', becomes the terminator, leaving "Main".
      if (textLength > 0) text[textLength - 1] = '\0';  // the closing ']'
      section->name = text;
      // buffer is the section record's text, starting at '['. start is the record after it, the
      // first key record.
      section->buffer = image + offset + 2;
      section->start = image + offset + length;
      section->kind = file->kind;
      section->fileIndex = fileIndex;
      section->parser = this;
      current = section.get();
      sections_.push_back(std::move(section));
      counted = 0;
      ++made;
    } else if (current) {
      counted += length;
    }
    offset += length;
  }
  // The last section runs to where the walk stopped.
  close();
  return made;
}

int CeIniParser::BuildImage(int fileIndex, uint8_t** image, int32_t* size) {
  if (!image || !size) return -1;
  // Starts with 24 bytes for the header. Each section adds its rebuilt section record plus its key
  // records as they stand now, loaded or owned.
  int64_t total = fmt::kHeaderSize;
  for (const auto& section : sections_) {
    if (section->fileIndex != fileIndex) continue;
    // Sections are written in list order, so a saved file follows sections_, including sections
    // appended after loading.
    total += SectionRecordSize(std::strlen(section->name)) + (section->end - section->start);
  }
  if (total > 0x7FFFFFF0) return -1;
  // Zeroing leaves every pad byte 0 and keeps the checksum field 0 until it is written.
  auto* block = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(total)));
  if (!block) return -1;
  std::memset(block, 0, static_cast<size_t>(total));
  WriteU16(block, fmt::kHeaderSize);
  WriteU16(block + 2, fmt::kHeaderMagic);
  // All four stamps get the same current time.
  for (int i = 0; i < 4; ++i) WriteU32(block + 8 + 4 * i, static_cast<uint32_t>(GetTimeStamp()));
  uint8_t* out = block + fmt::kHeaderSize;
  for (const auto& section : sections_) {
    if (section->fileIndex != fileIndex) continue;
    size_t nameLength = std::strlen(section->name);
    int32_t recordSize = SectionRecordSize(nameLength);
    WriteU16(out, static_cast<uint32_t>(recordSize));
    out[2] = '[';
    // section->name carries no ']', because ParseBuffer cut it and an owned header never had one,
    // so the bracket is written back here.
    std::memcpy(out + 3, section->name, nameLength);
    out[3 + nameLength] = ']';
    out[4 + nameLength] = 0;
    out[5 + nameLength] = '\n';
    out += recordSize;  // the pad byte is already zero
    size_t keys = static_cast<size_t>(section->end - section->start);
    // Key records are copied verbatim. An owned block's header record and its unused room are not.
    if (keys > 0) std::memcpy(out, section->start, keys);
    out += keys;
  }
  // The checksum is written last, once the whole body is in place.
  WriteU32(block + fmt::kChecksumOffset, fmt::BodyChecksum(block, static_cast<size_t>(total)));
  *image = block;
  *size = static_cast<int32_t>(total);
  return 1;
}

int CeIniParser::BuildFileBytes(int fileIndex, std::vector<uint8_t>* bytes) {
  uint8_t* image = nullptr;
  int32_t size = 0;
  // Any BuildImage failure is recorded as ENOMEM.
  if (BuildImage(fileIndex, &image, &size) != 1) {
    lastSaveError_ = ENOMEM;
    return -3;
  }
  if (!image || size == 0) {
    EMemFree(image);
    lastSaveError_ = EINVAL;
    return -4;
  }
  // The header is scrambled along with the body, which is why LoadFile descrambles an image that
  // shows no header.
  Scramble(image, size);
  bytes->assign(image, image + size);
  EMemFree(image);
  return 1;
}

int CeIniParser::SaveFile(int fileIndex, const wchar_t* path) {
  // The system alone limits a path's length: the data folder may be deep.
  lastSaveError_ = EINVAL;
  // A null path or a build failure returns -1, -3 or -4 and leaves EINVAL or ENOMEM as the last
  // error.
  if (!path) return -1;
  std::vector<uint8_t> bytes;
  if (int built = BuildFileBytes(fileIndex, &bytes); built != 1) return built;
  // The bytes go first to the path plus temporarySuffix_, the name LoadFile falls back to. On
  // ESAVE_DONE the error is cleared; otherwise the saver's error is kept and its code returned
  // unchanged.
  ESaveOutcome outcome =
      EWriteWholeFile(Utf8Path(path), temporarySuffix_, bytes.data(), bytes.size(), ESleepMs);
  lastSaveError_ = outcome.code == ESAVE_DONE ? 0 : outcome.error;
  return outcome.code;
}

int CeIniParser::MakeSaveRequest(int fileIndex, const wchar_t* path, ESaveRequest* request) {
  // Same error convention as SaveFile; the error is cleared to 0 only once the request is
  // complete.
  lastSaveError_ = EINVAL;
  if (!path || !request) return -1;
  if (int built = BuildFileBytes(fileIndex, &request->bytes); built != 1) return built;
  request->path = Utf8Path(path);
  request->temporarySuffix = temporarySuffix_;
  lastSaveError_ = 0;
  return 1;
}

int CeIniParser::HandToSaver(int fileIndex, const wchar_t* path, const std::string& after) {
  ESaveRequest request;
  if (int made = MakeSaveRequest(fileIndex, path, &request); made != 1) return made;
  request.after = after;
  // The request carries bytes already built on this thread, so edits made after this call do not
  // change what the saver writes.
  ESaver::Hand(std::move(request));
  return 1;
}

int CeIniParser::FreeAll() {
  // Owned blocks go with their sections. Loaded sections point into file images, so those images
  // are freed only after the section list is gone.
  for (auto& section : sections_) {
    if (section->ownsBuffer) EMemFree(section->buffer);
  }
  sections_.clear();
  // Every position is dropped, so the name index must go too.
  ForgetNames();
  for (auto& file : files_) {
    EMemFree(file->image);
    file->image = nullptr;
    file->imageSize = 0;
  }
  files_.clear();
  return 1;
}
