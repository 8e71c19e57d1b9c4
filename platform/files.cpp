// EDataFile and EKeyValueReader over POSIX files, with fault injection for
// tests.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/options.h"
#include "platform/text_encoding.h"

namespace {

struct FaultRule {
  EFileOp op;
  uint32_t count;
  uint32_t skip;
  std::string suffix;
  int error;
};

// Per thread, as errno is: a save on another thread must not change the
// reason this one reports.
thread_local int t_lastError = 0;

// Keeps errno as the reason of a failure the caller reports; 0 for the caller.
int Failed() {
  t_lastError = errno != 0 ? errno : EIO;
  return 0;
}

struct FaultState {
  std::mutex mutex;
  std::vector<FaultRule> rules;
  uint32_t injected = 0;
  bool recording = false;
  std::vector<EFileCall> calls;
};

FaultState& Faults() {
  static FaultState* state = new FaultState;  // outlives static destructors
  return *state;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::u16string Wide(const EChar16* text) {
  return text != nullptr ? std::u16string(text, EUtf16Length(text)) : std::u16string();
}

bool Resolve(std::string path, bool relativeToProgram, std::string* out) {
  if (path.empty()) return false;
  // '\' is an ordinary character of a name here, as the system has it: a
  // folder named with one is used as named, never split into other folders.
  if (relativeToProgram && path[0] != '/') path = EGetProgramFolder() + path;
  *out = std::move(path);
  return true;
}

bool Utf8Path(const char* path, std::string* out) {
  return EPathFromUtf8(path, false, out);
}

bool WidePath(const EChar16* path, std::string* out) { return EPathFromUtf16(path, false, out); }

bool IsRegular(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int CreateFolderResolved(const std::string& path, uint32_t mode) {
  if (EFileFaults::ShouldFail(EFileOp::CreateFolder, path)) return 0;
  if (IsFolder(path)) return 1;
  // Make each missing component from the root down; EEXIST from a racing
  // creator is fine as long as a folder ends up there.
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string part = path.substr(0, pos);
    if (part.empty() || part == "." || part == "..") continue;
    if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      // The reason the caller names (LastError): no permission, a regular
      // file on the way, a read-only file system.
      t_lastError = errno;
      return 0;
    }
  }
  if (IsFolder(path)) return 1;
  t_lastError = ENOTDIR;
  return 0;
}

int Find(std::string folder, const std::string& pattern, std::vector<std::string>* found) {
  found->clear();
  if (folder.empty()) folder.push_back('.');
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  if (folder.back() != '/') folder.push_back('/');
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' || !EMatchPattern(pattern.c_str(), name)) continue;
    if (IsRegular(folder + name)) found->emplace_back(name);
  }
  closedir(dir);
  // A file whose first save still waits is there as far as the program is
  // concerned: a scan made right after a save must not miss it.
  for (const std::string& pending : ESaver::PendingPaths()) {
    if (pending.size() <= folder.size() || pending.compare(0, folder.size(), folder) != 0) continue;
    std::string name = pending.substr(folder.size());
    if (name.find('/') != std::string::npos || name[0] == '.' || !EMatchPattern(pattern.c_str(), name.c_str())) {
      continue;
    }
    if (std::find(found->begin(), found->end(), name) == found->end()) found->push_back(std::move(name));
  }
  // Byte order (std::string compares as unsigned char), so the scan order
  // does not depend on the file system's directory layout.
  std::sort(found->begin(), found->end());
  return 1;
}

}  // namespace

bool EPathFromUtf16(const EChar16* path, bool relativeToProgram, std::string* out) {
  std::string utf8;
  if (path == nullptr || !EUtf16ToUtf8(Wide(path), &utf8)) return false;
  return Resolve(std::move(utf8), relativeToProgram, out);
}

bool EPathFromUtf8(const char* path, bool relativeToProgram, std::string* out) {
  if (path == nullptr) return false;
  return Resolve(std::string(path), relativeToProgram, out);
}

bool EMatchPattern(const char* pattern, const char* name) {
  // Iterative glob with one backtrack point: linear enough for file names
  // and never recursive on hostile patterns.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '?' || (*pattern != '*' && *pattern == *name && *pattern)) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

void EFileFaults::FailNext(EFileOp op, uint32_t count, const std::string& pathSuffix,
                           uint32_t skip, int error) {
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.rules.push_back(FaultRule{op, count, skip, pathSuffix, error});
}

void EFileFaults::Clear() {
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.rules.clear();
  state.injected = 0;
  state.recording = false;
  state.calls.clear();
}

void EFileFaults::Record(bool on) {
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.recording = on;
  state.calls.clear();
}

std::vector<EFileCall> EFileFaults::Calls() {
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.calls;
}

uint32_t EFileFaults::Injected() {
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.injected;
}

bool EFileFaults::ShouldFail(EFileOp op, const std::string& path) {
  // A rename asks for both its names: its step is noted once, by the rename.
  if (op != EFileOp::Rename) ESaver::NoteFileStep();
  FaultState& state = Faults();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.recording) state.calls.push_back(EFileCall{op, path, std::this_thread::get_id()});
  bool fail = false;
  for (FaultRule& rule : state.rules) {
    if (rule.op != op || rule.count == 0 || !EndsWith(path, rule.suffix)) continue;
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    --rule.count;
    fail = true;
    t_lastError = rule.error;
    break;
  }
  state.rules.erase(std::remove_if(state.rules.begin(), state.rules.end(),
                                   [](const FaultRule& r) { return r.count == 0; }),
                    state.rules.end());
  if (fail) ++state.injected;
  return fail;
}

EDataFile::EDataFile() = default;

int EDataFile::LastError() { return t_lastError; }

EDataFile::~EDataFile() { Close(); }

int EDataFile::OpenResolved(const std::string& path, uint32_t mode, CreateKind create) {
  Close();
  if (EFileFaults::ShouldFail(create != CreateKind::None ? EFileOp::Create : EFileOp::Open, path)) {
    return 0;
  }
  int flags = O_CLOEXEC | O_NONBLOCK;  // a FIFO at the path must not hang the open
  if (create == CreateKind::Truncate) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else if (create == CreateKind::Exclusive) {
    flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
  } else if (mode & EFILE_WRITE) {
    flags |= (mode & EFILE_READ) ? O_RDWR : O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    errno = folder ? EISDIR : EINVAL;
    return Failed();
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  written_ = create != CreateKind::None;
  path_ = path;
  return 1;
}

int EDataFile::Open(const EChar16* path, uint32_t mode) {
  std::string resolved;
  if (!EPathFromUtf16(path, (mode & EFILE_RELATIVE) != 0, &resolved)) {
    Close();
    return 0;
  }
  // A read right after a save reads what was saved.
  ESaver::WaitFor(resolved);
  return OpenResolved(resolved, mode, CreateKind::None);
}

int EDataFile::Open(const char* path, uint32_t mode) {
  std::string resolved;
  if (!EPathFromUtf8(path, (mode & EFILE_RELATIVE) != 0, &resolved)) {
    Close();
    return 0;
  }
  ESaver::WaitFor(resolved);
  return OpenResolved(resolved, mode, CreateKind::None);
}

int EDataFile::Create(const EChar16* path) {
  std::string resolved;
  if (!WidePath(path, &resolved)) {
    Close();
    return 0;
  }
  return OpenResolved(resolved, EFILE_READ | EFILE_WRITE, CreateKind::Truncate);
}

int EDataFile::Create(const char* path) {
  std::string resolved;
  if (!Utf8Path(path, &resolved)) {
    Close();
    return 0;
  }
  return OpenResolved(resolved, EFILE_READ | EFILE_WRITE, CreateKind::Truncate);
}

int EDataFile::CreateNew(const char* path) {
  std::string resolved;
  if (!Utf8Path(path, &resolved)) {
    Close();
    return 0;
  }
  return OpenResolved(resolved, EFILE_READ | EFILE_WRITE, CreateKind::Exclusive);
}

int EDataFile::Read(void* buffer, uint32_t n) {
  if (fd_ < 0 || (buffer == nullptr && n != 0)) return 0;
  if (EFileFaults::ShouldFail(EFileOp::Read, path_)) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    ssize_t got = ::read(fd_, out + done, std::min<uint32_t>(n - done, INT_MAX));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed();
    if (got == 0) return 0;
    done += static_cast<uint32_t>(got);
  }
  return 1;
}

int EDataFile::Write(const void* buffer, uint32_t n) {
  if (fd_ < 0 || (buffer == nullptr && n != 0)) return 0;
  if (EFileFaults::ShouldFail(EFileOp::Write, path_)) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  written_ = true;
  while (done < n) {
    ssize_t put = ::write(fd_, in + done, std::min<uint32_t>(n - done, INT_MAX));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes nothing has found no room.
      if (put == 0) errno = ENOSPC;
      return Failed();
    }
    done += static_cast<uint32_t>(put);
  }
  return 1;
}

int EDataFile::Seek(uint32_t position) {
  if (fd_ < 0) return 0;
  if (EFileFaults::ShouldFail(EFileOp::Seek, path_)) return 0;
  return lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position) ? 1 : 0;
}

uint32_t EDataFile::GetSize() {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0 || st.st_size < 0 || st.st_size > UINT32_MAX) return 0;
  return static_cast<uint32_t>(st.st_size);
}

uint32_t EDataFile::GetSize(const EChar16* path) {
  if (path == nullptr) return GetSize();
  std::string resolved;
  struct stat st;
  if (!WidePath(path, &resolved)) return 0;
  ESaver::WaitFor(resolved);
  if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > UINT32_MAX) {
    return 0;
  }
  return static_cast<uint32_t>(st.st_size);
}

uint32_t EDataFile::GetSize(const char* path) {
  if (path == nullptr) return GetSize();
  std::string resolved;
  struct stat st;
  if (!Utf8Path(path, &resolved)) return 0;
  ESaver::WaitFor(resolved);
  if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > UINT32_MAX) {
    return 0;
  }
  return static_cast<uint32_t>(st.st_size);
}

int EDataFile::Close() {
  int result = 1;
  if (fd_ >= 0) {
    if (written_) {
      // An injected failure keeps the error it was given.
      if (EFileFaults::ShouldFail(EFileOp::Close, path_)) {
        result = 0;
      } else if (fsync(fd_) != 0) {
        result = Failed();
      }
    }
    // Asked before the close, which happens all the same: the descriptor
    // must not leak because a test made its close fail.
    const bool closeRefused = written_ && EFileFaults::ShouldFail(EFileOp::CloseDescriptor, path_);
    // close() is not retried on EINTR: on Linux the descriptor is gone
    // either way, and a retry could close one another thread just opened.
    if (::close(fd_) != 0 && written_) result = Failed();
    if (closeRefused) result = 0;
  }
  fd_ = -1;
  written_ = false;
  path_.clear();
  return result;
}

namespace {

int DeleteResolved(const std::string& path) {
  if (EFileFaults::ShouldFail(EFileOp::Delete, path)) return 0;
  return unlink(path.c_str()) == 0 ? 1 : Failed();
}

// A rename is only durable once the folder that holds the new name is on
// the disk: without this, a power cut right after a save may bring back the
// old name table, and with it the old file or none. False only when the
// flush itself failed (the reason kept for LastError): a folder this user
// cannot open, or a file system that flushes no folders, leaves nothing to
// do.
bool SyncContainingFolder(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if (EFileFaults::ShouldFail(EFileOp::SyncFolder, folder)) return false;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  if (!synced) Failed();
  close(fd);
  return synced;
}

// The rename alone, its folder not flushed yet.
int RenameUnflushed(const std::string& newPath, const std::string& existingPath) {
  ESaver::NoteFileStep();
  if (EFileFaults::ShouldFail(EFileOp::Rename, existingPath) ||
      (newPath != existingPath && EFileFaults::ShouldFail(EFileOp::Rename, newPath))) {
    return 0;
  }
  return rename(existingPath.c_str(), newPath.c_str()) == 0 ? 1 : Failed();
}

int RenameResolved(const std::string& newPath, const std::string& existingPath) {
  if (!RenameUnflushed(newPath, existingPath)) return 0;
  SyncContainingFolder(newPath);
  return 1;
}

uint32_t AttributesResolved(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  uint32_t attributes = S_ISDIR(st.st_mode) ? EFILE_ATTR_FOLDER : EFILE_ATTR_FILE;
  // The read-only attribute is the file's own permission for this user, as
  // the mode bits say (so it means the same when running as root), or a
  // read-only file system.
  mode_t bit = S_IWOTH;
  if (st.st_uid == geteuid()) {
    bit = S_IWUSR;
  } else if (st.st_gid == getegid()) {
    bit = S_IWGRP;
  }
  if ((st.st_mode & bit) == 0 || (access(path.c_str(), W_OK) != 0 && errno == EROFS)) {
    attributes |= EFILE_ATTR_READONLY;
  }
  return attributes;
}

}  // namespace

namespace {

// A file deleted while a save of it waits would come back with that save.
int DeleteAfterSaves(const std::string& path) {
  ESaver::Forget(path);
  return DeleteResolved(path);
}

int RenameAfterSaves(const std::string& newPath, const std::string& existingPath) {
  ESaver::WaitFor(existingPath);
  ESaver::WaitFor(newPath);
  return RenameResolved(newPath, existingPath);
}

// A file whose save still waits is answered as the save will leave it.
uint32_t AttributesWithSaves(const std::string& path) {
  const uint32_t attributes = AttributesResolved(path);
  return attributes == 0 && ESaver::IsPending(path) ? EFILE_ATTR_FILE : attributes;
}

}  // namespace

int EDataFile::Delete(const EChar16* path) {
  std::string resolved;
  return WidePath(path, &resolved) ? DeleteAfterSaves(resolved) : 0;
}

int EDataFile::Delete(const char* path) {
  std::string resolved;
  return Utf8Path(path, &resolved) ? DeleteAfterSaves(resolved) : 0;
}

int EDataFile::Rename(const EChar16* newPath, const EChar16* existingPath) {
  std::string to, from;
  return WidePath(newPath, &to) && WidePath(existingPath, &from) ? RenameAfterSaves(to, from) : 0;
}

int EDataFile::Rename(const char* newPath, const char* existingPath) {
  std::string to, from;
  return Utf8Path(newPath, &to) && Utf8Path(existingPath, &from) ? RenameAfterSaves(to, from) : 0;
}

uint32_t EDataFile::GetAttributes(const EChar16* path) {
  std::string resolved;
  return WidePath(path, &resolved) ? AttributesWithSaves(resolved) : 0;
}

uint32_t EDataFile::GetAttributes(const char* path) {
  std::string resolved;
  return Utf8Path(path, &resolved) ? AttributesWithSaves(resolved) : 0;
}

int EDataFile::CreateFolder(const EChar16* path, uint32_t mode) {
  std::string resolved;
  if (WidePath(path, &resolved)) return CreateFolderResolved(resolved, mode);
  t_lastError = EINVAL;
  return 0;
}

int EDataFile::CreateFolder(const char* path, uint32_t mode) {
  std::string resolved;
  if (Utf8Path(path, &resolved)) return CreateFolderResolved(resolved, mode);
  t_lastError = EINVAL;
  return 0;
}

std::string EMoveAside(const std::string& path, const std::string& stem,
                       const std::string& extension) {
  std::string from;
  if (!Utf8Path(path.c_str(), &from)) return std::string();
  ESaver::WaitFor(from);
  // Enough names for every damaged copy a player could gather; the bound
  // only keeps a folder full of them from stalling the start.
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string name = (n == 1 ? stem : stem + "_" + std::to_string(n)) + extension;
    std::string to;
    if (!Utf8Path(name.c_str(), &to)) return std::string();
    ESaver::NoteFileStep();
    if (EFileFaults::ShouldFail(EFileOp::Rename, from) || EFileFaults::ShouldFail(EFileOp::Rename, to)) {
      return std::string();
    }
    // RENAME_NOREPLACE makes "is the name free" and the move one step, so
    // nothing that appeared meanwhile is replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      SyncContainingFolder(to);
      return to;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::string();
    // A file system without RENAME_NOREPLACE: look first, then move.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) continue;
    if (rename(from.c_str(), to.c_str()) != 0) return std::string();
    SyncContainingFolder(to);
    return to;
  }
  return std::string();
}

namespace {

// How a whole save's new file took the old one's name.
enum class Replaced { None, Exchanged, Created, Renamed };

// Puts `temporary` at `target` in one step. Over a regular file the two are
// exchanged, so the old file stays whole under the temporary name until the
// save is known to be on the disk; a first save, or a file system that
// cannot exchange, renames. Anything else at the target (a folder) is left
// to the rename to refuse, as it always was: an exchange would move it.
Replaced PutInPlace(const std::string& target, const std::string& temporary) {
  if (EFileFaults::ShouldFail(EFileOp::Rename, temporary) || EFileFaults::ShouldFail(EFileOp::Rename, target)) {
    return Replaced::None;
  }
  struct stat st;
  const bool replacesFile = lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (replacesFile &&
      renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    return Replaced::Exchanged;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    Failed();
    return Replaced::None;
  }
  return replacesFile ? Replaced::Renamed : Replaced::Created;
}

// The folder's flush failed after `how`: the save is taken back as far as
// the system allows, so that the path holds what it held before (nothing,
// for a first save) and no temporary file is left.
void TakeBack(Replaced how, const std::string& target, const std::string& temporary) {
  const int reason = t_lastError;
  if (how == Replaced::Exchanged) {
    renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    unlink(temporary.c_str());
  } else if (how == Replaced::Created) {
    unlink(target.c_str());
  }
  // Renamed over the old file without an exchange: the old one is gone,
  // the new one stays, and the failure is still reported.
  t_lastError = reason;
}

}  // namespace

ESaveOutcome EWriteWholeFile(const std::string& path, const std::string& temporarySuffix,
                             const uint8_t* bytes, size_t size, void (*pause)(uint32_t ms)) {
  ESaveOutcome outcome;
  outcome.path = path;
  auto fail = [&outcome](int code, int error) {
    outcome.code = code;
    outcome.error = error != 0 ? error : EIO;
    return outcome;
  };
  std::string target;
  if (!Utf8Path(path.c_str(), &target) || size > UINT32_MAX) return fail(ESAVE_NO_TEMPORARY, EINVAL);
  const std::string temporary = target + temporarySuffix;
  EDataFile file;
  int attempts = 2;
  while (true) {
    // A temporary file left by a cut save is removed as a name (unlink never
    // follows a link), and the new one must be made afresh: whatever sits at
    // that name, a link included, is never written through.
    DeleteResolved(temporary);
    if (file.CreateNew(temporary.c_str())) break;
    const int error = EDataFile::LastError();
    file.Close();
    if (--attempts <= 0) return fail(ESAVE_NO_TEMPORARY, error);
    if (pause != nullptr) pause(1000);
  }
  bool written = false;
  int error = 0;
  while (attempts > 0) {
    if (file.Seek(0) && file.Write(bytes, static_cast<uint32_t>(size))) {
      written = true;
      break;
    }
    error = EDataFile::LastError();
    if (--attempts > 0 && pause != nullptr) pause(1000);
  }
  // Close flushes to the disk; a file whose flush or close failed must not
  // replace the good one.
  if (!file.Close() && written) {
    error = EDataFile::LastError();
    written = false;
  }
  if (!written) {
    DeleteResolved(temporary);
    return fail(ESAVE_NOT_WRITTEN, error);
  }
  const Replaced how = PutInPlace(target, temporary);
  if (how == Replaced::None) {
    // Removed like an unfinished one: beside the old file it would never be
    // read, and alone it would bring back a file whose save was told as
    // failed.
    const int renameError = EDataFile::LastError();
    DeleteResolved(temporary);
    return fail(ESAVE_NOT_RENAMED, renameError);
  }
  // Not on the disk until its folder is: a power cut could still bring the
  // old name table back, so a folder that cannot be flushed fails the save.
  if (!SyncContainingFolder(target)) {
    TakeBack(how, target, temporary);
    return fail(ESAVE_NOT_RENAMED, EDataFile::LastError());
  }
  if (how == Replaced::Exchanged) unlink(temporary.c_str());
  return outcome;
}

ESaveOutcome EPutPairHalfInPlace(const std::string& path, bool* renamed) {
  ESaveOutcome outcome;
  outcome.path = path;
  if (renamed != nullptr) *renamed = false;
  auto fail = [&outcome](int error) {
    outcome.code = ESAVE_NOT_RENAMED;
    outcome.error = error != 0 ? error : EIO;
    return outcome;
  };
  std::string target;
  if (!Utf8Path(path.c_str(), &target)) return fail(EINVAL);
  if (!RenameUnflushed(target, target + kSavePairSuffix)) return fail(t_lastError);
  if (renamed != nullptr) *renamed = true;
  // Kept only once the folder is on the disk: a power cut could still
  // bring the half back beside the old file.
  if (!SyncContainingFolder(target)) return fail(t_lastError);
  return outcome;
}

int EFileLock::TryLock(const std::string& path, std::string* error) {
  Unlock();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return -1;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int saved = errno;
    ::close(fd);
    if (saved == EWOULDBLOCK) return 0;
    if (error) *error = path + ": " + std::strerror(saved);
    return -1;
  }
  fd_ = fd;
  return 1;
}

void EFileLock::Unlock() {
  // Closing the only descriptor of the open file releases its flock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool EIsReadableByOthers(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IROTH | S_IXOTH | S_IRGRP | S_IXGRP)) != 0;
}

int EDataFile::FindFirst(const EChar16* folder, const EChar16* pattern, EChar16* nameOut,
                         uint32_t capacity) {
  FindClose();
  std::string folder8, pattern8;
  if (!EUtf16ToUtf8(Wide(folder), &folder8) || !EUtf16ToUtf8(Wide(pattern), &pattern8)) return 0;
  if (!Find(folder8, pattern8, &found_)) return 0;
  return FindNext(nameOut, capacity);
}

int EDataFile::FindFirst(const char* folder, const char* pattern, char* nameOut,
                         uint32_t capacity) {
  FindClose();
  if (!Find(folder ? folder : "", pattern ? pattern : "", &found_)) return 0;
  return FindNext(nameOut, capacity);
}

int EDataFile::FindNext(EChar16* nameOut, uint32_t capacity) {
  if (nameOut == nullptr || capacity == 0) return 0;
  while (foundNext_ < found_.size()) {
    std::u16string wide;
    const std::string& name = found_[foundNext_++];
    // Names that are not UTF-8 or do not fit cannot be handed back whole;
    // a cut name would open the wrong file.
    if (!EUtf8ToUtf16(name, &wide) || wide.size() + 1 > capacity) continue;
    std::copy(wide.begin(), wide.end(), nameOut);
    nameOut[wide.size()] = 0;
    return 1;
  }
  return 0;
}

int EDataFile::FindNext(char* nameOut, uint32_t capacity) {
  if (nameOut == nullptr || capacity == 0) return 0;
  while (foundNext_ < found_.size()) {
    const std::string& name = found_[foundNext_++];
    if (name.size() + 1 > capacity) continue;
    std::memcpy(nameOut, name.c_str(), name.size() + 1);
    return 1;
  }
  return 0;
}

void EDataFile::FindClose() {
  found_.clear();
  foundNext_ = 0;
}

// ---------------------------------------------------------------------------

namespace {

constexpr uint32_t kKeyValueMaxBytes = 1024 * 1024;

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int ReadWhole(const std::string& path, std::string* text) {
  EDataFile file;
  if (!file.Open(path.c_str(), EFILE_READ)) return 0;
  uint32_t size = file.GetSize();
  if (size > kKeyValueMaxBytes) return 0;
  text->assign(size, '\0');
  return size == 0 || file.Read(text->data(), size) ? 1 : 0;
}

}  // namespace

EKeyValueReader::EKeyValueReader() = default;
EKeyValueReader::~EKeyValueReader() = default;

int EKeyValueReader::Open(const EChar16* path, uint32_t mode) {
  std::string utf8;
  Close();
  if (path == nullptr || !EUtf16ToUtf8(Wide(path), &utf8)) return 0;
  return Open(utf8.c_str(), mode);
}

int EKeyValueReader::Open(const char* path, uint32_t mode) {
  Close();
  if (path == nullptr || *path == '\0') return 0;
  std::string name(path);
  bool bare = name.find_first_of("/\\") == std::string::npos;
  std::string resolved;
  if (!EPathFromUtf8(path, bare || (mode & EFILE_RELATIVE) != 0, &resolved)) return 0;
  std::string text;
  if (!ReadWhole(resolved, &text)) return 0;
  return OpenText(text);
}

int EKeyValueReader::OpenText(const std::string& text) {
  Close();
  size_t pos = 0;
  // A byte-order mark would otherwise become part of the first name.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name = Trim(line.substr(0, equals));
    if (name.empty()) continue;
    entries_.emplace_back(std::move(name), Trim(line.substr(equals + 1)));
  }
  open_ = true;
  return 1;
}

int EKeyValueReader::GetValue(const char* key, char* buf, uint32_t bufSize) const {
  std::string value;
  if (buf == nullptr || bufSize == 0 || !GetValue(key, &value)) return 0;
  size_t n = std::min<size_t>(value.size(), bufSize - 1);
  std::memcpy(buf, value.data(), n);
  buf[n] = '\0';
  return 1;
}

bool EKeyValueReader::GetValue(const char* key, std::string* value) const {
  if (!open_ || key == nullptr) return false;
  for (const auto& entry : entries_) {
    if (SameName(entry.first, key)) {
      if (value) *value = entry.second;
      return true;
    }
  }
  return false;
}

void EKeyValueReader::Close() {
  entries_.clear();
  open_ = false;
}
