// Files and folders for the whole program: EDataFile (open, create, read,
// write, seek, size, delete, rename, attributes, folder creation and folder
// scans) and EKeyValueReader (name = value text files).
//
// Every path operation takes UTF-16 or UTF-8. A UTF-16 path with an unpaired
// surrogate fails the operation; '\' is an ordinary character of a name, as
// on every Linux file system. Relative paths resolve
// against the program folder with EFILE_RELATIVE (mode bit 4), else against
// the working directory. Results: 1 success, 0 failure.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"

// Mode bits of EDataFile::Open.
enum EDataFileMode : uint32_t {
  EFILE_READ = 1,
  EFILE_WRITE = 2,
  EFILE_RELATIVE = 4,  // relative paths against the program folder
};

// Attribute bits of EDataFile::GetAttributes (0 = nothing at the path).
enum EDataFileAttribute : uint32_t {
  EFILE_ATTR_READONLY = 0x01,
  EFILE_ATTR_FOLDER = 0x10,
  EFILE_ATTR_FILE = 0x80,
};

class EDataFile {
 public:
  EDataFile();
  ~EDataFile();
  EDataFile(const EDataFile&) = delete;
  EDataFile& operator=(const EDataFile&) = delete;

  // Opens an existing regular file (never creates one), closing any file
  // this object held.
  int Open(const EChar16* path, uint32_t mode);
  int Open(const char* path, uint32_t mode);
  // Creates or truncates (0600: saved files are the player's own); the file
  // stays open read/write.
  int Create(const EChar16* path);
  int Create(const char* path);
  // Creates a file that must not exist yet (O_EXCL) and is never reached
  // through a symbolic link (O_NOFOLLOW), 0600; open read/write. Saves write
  // their temporary copy this way, so a link planted at its name cannot
  // redirect the write to another file.
  int CreateNew(const char* path);

  // 1 only when all n bytes moved; a short read still advances the position.
  int Read(void* buffer, uint32_t n);
  int Write(const void* buffer, uint32_t n);
  // Absolute position from the start.
  int Seek(uint32_t position);
  // Size of the open file, or of the file at a path; 0 on error or above
  // 4 GiB - 1.
  uint32_t GetSize();
  uint32_t GetSize(std::nullptr_t) { return GetSize(); }
  uint32_t GetSize(const EChar16* path);
  uint32_t GetSize(const char* path);
  // Closes; a file that was written is flushed to the disk first, so a rename
  // that follows never replaces a good file with unwritten data. 1 done (or
  // nothing was open), 0 when the flush or the close failed: the data may not
  // be on the disk, and a saver should not rename the file over a good one.
  int Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The system's error number (errno) of this thread's last failed call, so
  // a saver can tell the player why (a full disk, no permission ...); the
  // injected faults give their own. 0 before any failure.
  static int LastError();

  static int Delete(const EChar16* path);
  static int Delete(const char* path);
  // New path first, existing path second. Replaces an existing target; the
  // folder of the new path is synced afterwards so the rename is durable.
  static int Rename(const EChar16* newPath, const EChar16* existingPath);
  static int Rename(const char* newPath, const char* existingPath);
  // 0 nothing there; EFILE_ATTR_FILE or EFILE_ATTR_FOLDER, | READONLY when
  // the current user cannot write it.
  static uint32_t GetAttributes(const EChar16* path);
  static uint32_t GetAttributes(const char* path);
  // Creates the folder and any missing parents with the given mode (before
  // umask); 1 when it exists afterwards as a folder, else 0 with the reason
  // the first folder that could not be made met in LastError.
  static int CreateFolder(const EChar16* path, uint32_t mode = 0755);
  static int CreateFolder(const char* path, uint32_t mode = 0755);

  // Scans a folder for regular files (and links to them) whose names match a
  // case-sensitive '*'/'?' pattern, dot-files excluded, in ascending byte
  // order. Names are bare; a name that does not fit nameOut (capacity in
  // units, terminator included) is skipped. 1 an entry, 0 no more.
  int FindFirst(const EChar16* folder, const EChar16* pattern, EChar16* nameOut,
                uint32_t capacity);
  int FindFirst(const char* folder, const char* pattern, char* nameOut,
                uint32_t capacity);
  int FindNext(EChar16* nameOut, uint32_t capacity);
  int FindNext(char* nameOut, uint32_t capacity);
  void FindClose();

 private:
  enum class CreateKind { None, Truncate, Exclusive };
  int OpenResolved(const std::string& path, uint32_t mode, CreateKind create);

  int fd_ = -1;
  bool written_ = false;
  std::string path_;  // resolved UTF-8 path of the open file
  std::vector<std::string> found_;
  size_t foundNext_ = 0;
};

// Moves the file at `path` aside to `stem + extension`, or, when that name is
// taken (by a file, a folder or anything else), to stem_2 + extension,
// stem_3 + extension ...: it never replaces or deletes anything. Answers the
// path used, or empty when the file could not be moved.
std::string EMoveAside(const std::string& path, const std::string& stem,
                       const std::string& extension);

// An advisory lock on a file (flock), held until Unlock or destruction; the
// file is created 0600 when missing. Two copies of the program on one data
// folder would overwrite each other's saves.
class EFileLock {
 public:
  EFileLock() = default;
  ~EFileLock() { Unlock(); }
  EFileLock(const EFileLock&) = delete;
  EFileLock& operator=(const EFileLock&) = delete;

  // 1 locked, 0 another process holds the lock, -1 the file cannot be
  // opened or locked (`error` says why).
  int TryLock(const std::string& path, std::string* error);
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// ---- Whole files saved safely

// What one save of a whole file came to.
enum ESaveCode : int {
  ESAVE_DONE = 1,
  ESAVE_NO_TEMPORARY = -1,  // the temporary file could not be made
  ESAVE_NOT_WRITTEN = -2,   // writing or flushing it failed
  ESAVE_NOT_RENAMED = -10,  // it could not replace the file, or the folder was not flushed
  ESAVE_HELD_BACK = -20,    // not tried: the save it had to follow failed
};

struct ESaveOutcome {
  std::string path;  // the file, as handed over
  int code = ESAVE_DONE;
  int error = 0;  // the system's error number of a failure (ENOSPC, EACCES ...)
};

// Writes `size` bytes as the file at `path`: into path + temporarySuffix,
// made afresh (whatever stood at that name, a link included, is removed as
// a name and never written through; mode 0600), flushed to the disk, then
// put in the file's place and its folder flushed. Making and writing the
// temporary file are tried twice in all, with `pause(1000)` between. The
// file at the path is never touched before the new one is complete. Any
// step that fails, the folder's flush included, fails the save: the path
// keeps what it held (a regular file is exchanged with the new one and
// kept under the temporary name until the folder is flushed; only a file
// system that cannot exchange leaves the new file after a failed flush),
// and no temporary file is left.
ESaveOutcome EWriteWholeFile(const std::string& path, const std::string& temporarySuffix,
                             const uint8_t* bytes, size_t size, void (*pause)(uint32_t ms));

// A save handed to the saver: the bytes are the file's whole new content.
struct ESaveRequest {
  std::string path;
  std::string temporarySuffix = ".tmp";
  std::vector<uint8_t> bytes;
  // Another file that must be on the disk first: when the last save of that
  // file before this one failed, this one is held back (ESAVE_HELD_BACK).
  // A list that names a file must never reach the disk without it.
  std::string after;
  // The one who handed the save tells the player its outcome (a screen that
  // waits to confirm it): the outcome is kept for TakeOwnOutcome and never
  // comes through TakeFinished, so it is told once. A waiting save of the
  // same file that this one replaces keeps the claim, and the other way
  // round.
  bool ownerTakesOutcome = false;
};

// The saver: one thread that writes handed files with EWriteWholeFile, one
// after another in the order handed over, so a frame never waits for the
// disk. A save handed while an earlier one of the same file still waits
// takes its place in the queue (the file is written once, with the newest
// bytes), unless a save of its `after` file waits behind that place: then
// it is written after that one, as handed. Each outcome is kept until
// TakeFinished, or, for a save whose owner tells it, until TakeOwnOutcome.
//
// Every save handed gets a serial, one higher each time; Finished(serial)
// tells, without a lock, when every save up to it has finished (written or
// failed), so a screen can wait for what keeps a result without a frame
// waiting for the disk.
//
// The rest of the layer sees a file with a save waiting or under way as the
// save will leave it: EDataFile::GetAttributes answers a file, folder scans
// list it, Open and GetSize wait for its save, Rename and EMoveAside wait
// too, and Delete drops its waiting saves (and waits for one under way).
class ESaver {
 public:
  // Answers the save's serial.
  static uint64_t Hand(ESaveRequest request);
  // Two files that must agree (a record and the list that names it): both
  // reach the disk or neither does. `first` is made complete at its name
  // plus kSavePairSuffix (itself saved whole, through its temporary), then
  // `second` at its own, and only then are they renamed into place, first
  // before second. So a start that finds `second` complete at that name and
  // no file of any partner there knows the pair's first rename happened, and
  // takes it (CGameSettings::Load). When `first` fails, `second` is held
  // back (ESAVE_HELD_BACK); when `second` cannot be made, `first` is not
  // renamed either and is told as held back. Each rename counts only once
  // its folder is flushed: when that fails after the first, the second is
  // not renamed (held back, its half left as a kill would leave it), since
  // the first may still be undone by a power cut; when it fails after the
  // second, the second fails. A half the pair leaves complete beside a
  // partner in place is noted as NoteLeftHalf does. Answers the serial of
  // `second`.
  static uint64_t HandPair(ESaveRequest first, ESaveRequest second);
  // A pair's half left complete beside `path` (path + kSavePairSuffix)
  // once its partner is in place, as a kill or a failed rename leaves it:
  // the next save of `path` (alone or in a pair) first puts that half in
  // place, its folder flushed, and fails with ESAVE_NOT_RENAMED, the half
  // kept, when that fails. Otherwise a later save of the file would stand
  // under a half that the next start still takes, and be undone there.
  static void NoteLeftHalf(const std::string& path);
  // Whether a half noted as NoteLeftHalf notes it still waits beside
  // `path` (its save has not put it in place yet).
  static bool HalfLeft(const std::string& path);
  // The serial of the last save handed (0 before the first).
  static uint64_t Handed();
  // True once every save handed up to `serial` has finished, written or
  // failed (its outcome waiting for TakeFinished).
  static bool Finished(uint64_t serial);
  // The outcomes of the saves finished since the last call, in their order
  // (those whose owner takes the outcome left out).
  static std::vector<ESaveOutcome> TakeFinished();
  // For a save handed with ownerTakesOutcome: 1 its outcome, the earliest of
  // that file not taken yet, is moved into *outcome; 0 it still waits or
  // runs; -1 there is none (never handed, taken already, or dropped by
  // Delete or Forget before it was written).
  static int TakeOwnOutcome(const std::string& path, ESaveOutcome* outcome);
  // The owner goes before the outcome came (its screen closed): the saves of
  // the file it claimed, finished or not, are told through TakeFinished
  // after all, so a failure is never lost.
  static void Disown(const std::string& path);
  // Returns once every save handed so far is finished; under the frame gate
  // the program sees them finished from then on.
  static void WaitAll();
  // Returns once no save of the file at `path` waits or runs.
  static void WaitFor(const std::string& path);
  // The files whose saves wait or run.
  static std::vector<std::string> PendingPaths();
  static bool IsPending(const std::string& path);
  // Drops the waiting saves of the file and waits for one under way.
  static void Forget(const std::string& path);
  // Tests: on, Hand writes the file at once on the caller's thread (the
  // outcome still comes through TakeFinished). Turning it on first waits
  // for the thread's saves.
  static void SetSynchronous(bool on);
  static bool IsSynchronous();
  // The saver's thread, while it runs (tests tell its calls apart).
  static std::thread::id ThreadId();
  // Tests: while held, the thread starts no further save, so a test sees
  // saves waiting; releasing lets it go on.
  static void Hold(bool on);
  // The program is ending and the player waits for its saves: from now on a
  // failed attempt is tried again at once, not after a second's pause (a
  // pause under way ends), so a full disk does not hold the end a second
  // per file.
  static void SkipRetryPauses(bool on);
  // Tests (the kill sweep): `hook` runs on the saver's thread just before
  // each file operation it makes (null: none). It may end the process there,
  // as a crash at that instant of a save would, or hold the thread back, as
  // a slow disk would.
  static void SetStepHook(void (*hook)());
  // Tests: `hook` runs on the thread that handed a save, just after it was
  // handed (null: none); holding that thread back there lets the saver's
  // thread get ahead of it, as a busy machine may.
  static void SetHandHook(void (*hook)());
  // Headless frames: while on, the program sees the saver's work only as it
  // stood at the last WaitAll (Finished, TakeFinished and TakeOwnOutcome
  // answer from there), which each headless frame starts with: a save
  // handed since counts as under way even once it is written, so what a
  // frame shows does not depend on how far the thread got meanwhile. Off (a
  // window, --async-saves), they answer as the thread stands. Turning it on
  // or off shows what is finished.
  static void SetFrameGate(bool on);
  // Called by every file operation of the layer (EFileFaults::ShouldFail).
  static void NoteFileStep();
};

// What a pair's file is made complete at, before its rename: the file's
// name plus this (never read as the file itself).
constexpr const char* kSavePairSuffix = ".pair";

// Puts a pair's half (path + kSavePairSuffix) in place at `path` and
// flushes the folder. ESAVE_DONE, or ESAVE_NOT_RENAMED with the reason;
// `renamed` says whether the rename itself happened (a flush that failed
// after it leaves the half in place, but a power cut may bring it back).
ESaveOutcome EPutPairHalfInPlace(const std::string& path, bool* renamed = nullptr);

// True when a folder's mode lets other users read or enter it.
bool EIsReadableByOthers(const std::string& path);

// Helpers shared by the path operations (exposed for the layer's other units
// and for tests).
// UTF-16 path to a UTF-8 file-system path (bytes kept as they are), relative
// paths joined to the program folder when relativeToProgram. False for an
// unpaired surrogate or an empty path.
bool EPathFromUtf16(const EChar16* path, bool relativeToProgram, std::string* out);
bool EPathFromUtf8(const char* path, bool relativeToProgram, std::string* out);
// '*' any run of bytes, '?' one byte; case-sensitive.
bool EMatchPattern(const char* pattern, const char* name);

// Fault injection for tests: the matching calls fail as if the disk refused
// them. Read and Write match the path of the open file; Rename matches
// either path.
// Close fails the flush of a written file (Close then answers 0; the file is
// closed all the same), CloseDescriptor the close itself after a flush that
// went through. SyncFolder is the flush of the folder after a rename (for
// EDataFile::Rename best effort: a failure leaves the rename done and
// reported as done; a whole save fails on it).
enum class EFileOp { Open, Create, Read, Write, Seek, Rename, Delete, CreateFolder, Close, SyncFolder, CloseDescriptor };

// One call as the fault injection saw it: a save's order of steps is tested
// from these.
struct EFileCall {
  EFileOp op;
  std::string path;
  std::thread::id thread;  // the thread that made the call
};

class EFileFaults {
 public:
  // After `skip` matching calls succeed, the next `count` fail. An empty
  // suffix matches every path. Several rules may be armed at once.
  // `error` is what EDataFile::LastError() answers for them.
  static void FailNext(EFileOp op, uint32_t count = 1, const std::string& pathSuffix = "",
                       uint32_t skip = 0, int error = EIO);
  static void Clear();
  // Number of calls failed by injection since the last Clear().
  static uint32_t Injected();
  // While on, every call is kept in order (Record starts afresh; Clear stops).
  static void Record(bool on);
  static std::vector<EFileCall> Calls();
  // Used by EDataFile: true when this call must fail.
  static bool ShouldFail(EFileOp op, const std::string& path);
};

// Reads "name = value" text: blanks around name and value trimmed, CR/LF
// stripped, lines starting with '#' or ';' and "[section]" lines skipped,
// names compared ASCII case-insensitively, the first match wins, bytes passed
// through unchanged.
class EKeyValueReader {
 public:
  EKeyValueReader();
  ~EKeyValueReader();
  EKeyValueReader(const EKeyValueReader&) = delete;
  EKeyValueReader& operator=(const EKeyValueReader&) = delete;

  // A bare name (no folder) is looked up in the program folder, whatever the
  // mode. Files above 1 MiB are refused. 1 opened, 0 not.
  int Open(const EChar16* path, uint32_t mode);
  int Open(const char* path, uint32_t mode);
  // Parses text already in memory (tests and the installation settings).
  int OpenText(const std::string& text);
  // 1 found: the value copied, cut to bufSize - 1 bytes, zero-terminated.
  int GetValue(const char* key, char* buf, uint32_t bufSize) const;
  bool GetValue(const char* key, std::string* value) const;
  void Close();

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  bool open_ = false;
};
