// Process options and folder resolution.
#include "platform/options.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/net.h"
#include "platform/text_encoding.h"

#ifndef TOVALI_INSTALL_PREFIX
// The build may define this prefix; EGatherFolderInputs stores it as the install prefix, and
// EResolveFolders falls back to its share/kestrotovali/res/ folder when no other resource folder
// is found.
#define TOVALI_INSTALL_PREFIX "/usr/local"
#endif

namespace {

// Leaves an empty path empty rather than turning it into the root "/"; "saves" becomes "saves/",
// and "saves/" stays as it is.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// Keeps everything up to and including the last slash: "/usr/bin/tovali" gives "/usr/bin/". A path
// with no slash gives an empty folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

// The first character must be a digit because strtoull would also accept leading blanks, a '+' or
// a '-' ("-1" wrapping to the largest value). errno catches out-of-range text, and *end rejects
// trailing text such as "12x". With max UINT32_MAX, "4294967296" is refused.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v > max) return false;
  *out = v;
  return true;
}

// "paint", "text", "focus", comma-separated; a repeated option adds to the
// parts already left out.
bool ParseCheckSkip(const std::string& list, EProcessOptions* out) {
  // The loop runs while start <= size, so a trailing or doubled comma yields an empty part, which
  // is refused. For "text,focus", the parts are "text" (start 0), then "focus" (start 5); start
  // becomes 11, past the size of 10, and the loop ends.
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string part = list.substr(start, comma - start);
    if (part == "paint") {
      out->checkPaint = false;
    } else if (part == "text") {
      out->checkText = false;
    } else if (part == "focus") {
      out->checkFocus = false;
    } else {
      return false;
    }
    start = comma + 1;
  }
  return true;
}

// Holds the folders resolved once from the process options and the environment; EResetFolders
// empties it so the next query resolves again.
struct FolderCache {
  std::mutex mutex;
  std::optional<EFolders> folders;
};

FolderCache& Cache() {
  static FolderCache* cache = new FolderCache;  // outlives static destructors
  return *cache;
}

// Resolves on the first query under the lock, reading EGetProcessOptions at that moment. Options
// changed later are not seen until EResetFolders. Each caller gets a copy.
EFolders CachedFolders() {
  FolderCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!cache.folders) cache.folders = EResolveFolders(EGetProcessOptions(), EGatherFolderInputs());
  return *cache.folders;
}

// An unset variable and an empty one both give an empty string, and every caller treats empty as
// unset.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

// The options live for the whole process. EParseProcessOptions fills them, presumably through this
// reference, and the folder cache reads them.
EProcessOptions& EGetProcessOptions() {
  static EProcessOptions options;
  return options;
}

const char* EProcessOptionsUsage() {
  return "usage: tovali [options]\n"
         "  --headless               run without a window (tests, CI)\n"
         "  --frames N               stop after N frames with exit status 0\n"
         "  --seed N                 fixed random seed (0..4294967295)\n"
         "  --script FILE            scripted input: lines \"FRAME COMMAND ARGS\"\n"
         "  --res-dir DIR            resource folder\n"
         "  --data-dir DIR           data folder (saved settings and profiles)\n"
         "  --program-dir DIR        program folder\n"
         "  --config FILE            installation settings file\n"
         "  --scale F                window scale (default: fit the desktop)\n"
         "  --fullscreen             desktop full screen\n"
         "  --smooth                 linear scaling instead of nearest\n"
         "  --key-repeat             deliver key auto-repeat\n"
         "  --frames-while-minimised keep running frames while minimised\n"
         "  --offline                refuse Internet requests\n"
         "  --async-saves            headless: frames do not wait for the saver, as a\n"
         "                           window's do not\n"
         "  --trace                  write what the player sees to the debug output\n"
         "  --net-map HOST=ADDR:PORT redirect a service host\n"
         "  --frame-log FILE         write each frame's CPU and wall time to FILE\n"
         "  --check                  headless: fail the run on a frame that differs from a\n"
         "                           full repaint, a text left unfilled, unreadable, out\n"
         "                           of its place or drawn over, a focus unseen\n"
         "  --check-skip PART[,PART] leave paint, text (with contrast, fit, covered) or focus\n"
         "                           out of --check\n"
         "  --help                   this text\n";
}

// Starts at argv[1] and stops at the first bad argument, so `out` may already hold the earlier
// ones. Repeated flags are harmless; a repeated valued option overrides the earlier value, except
// --net-map, which accumulates, and --check-skip, which clears further parts.
bool EParseProcessOptions(int argc, const char* const* argv, EProcessOptions* out,
                          std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  static const char* const kFlags[] = {"--headless",  "--fullscreen", "--smooth",
                                       "--key-repeat", "--frames-while-minimised",
                                       "--offline",   "--trace",      "--check",      "--help",
                                       "--async-saves", "-h"};
  static const char* const kValued[] = {"--frames",      "--seed",   "--script",
                                        "--res-dir",     "--data-dir", "--program-dir",
                                        "--config",      "--scale",  "--net-map",
                                        "--frame-log",   "--check-skip"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] != nullptr ? argv[i] : "";
    std::string name = arg;
    std::optional<std::string> value;
    size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    bool isFlag = false, isValued = false;
    for (const char* f : kFlags) isFlag |= name == f;
    for (const char* v : kValued) isValued |= name == v;
    if (!isFlag && !isValued) return fail("unknown option: " + arg);
    if (isFlag) {
      // "--headless=1" is refused rather than ignored.
      if (value) return fail("option " + name + " takes no value");
      if (name == "--headless") out->headless = true;
      else if (name == "--fullscreen") out->fullscreen = true;
      else if (name == "--smooth") out->smooth = true;
      else if (name == "--key-repeat") out->keyRepeat = true;
      else if (name == "--frames-while-minimised") out->framesWhileMinimised = true;
      else if (name == "--offline") out->offline = true;
      else if (name == "--async-saves") out->asyncSaves = true;
      else if (name == "--trace") out->trace = true;
      else if (name == "--check") out->check = true;
      else out->help = true;
      continue;
    }
    if (!value) {
      // The next argument is taken whatever it looks like: "--script --headless" sets the script
      // path to "--headless".
      if (i + 1 >= argc || argv[i + 1] == nullptr) return fail("option " + name + " needs a value");
      value = std::string(argv[++i]);
    }
    const std::string& v = *value;
    if (name == "--frames") {
      uint64_t n;
      // Any 64-bit count is accepted, including 0.
      if (!ParseUnsigned(v, UINT64_MAX, &n)) return fail("--frames needs a whole number, not \"" + v + "\"");
      out->hasFrames = true;
      out->frames = n;
    } else if (name == "--seed") {
      uint64_t n;
      if (!ParseUnsigned(v, UINT32_MAX, &n)) {
        return fail("--seed needs a whole number 0..4294967295, not \"" + v + "\"");
      }
      out->hasSeed = true;
      // The range was checked against UINT32_MAX, so the cast keeps the value.
      out->seed = static_cast<uint32_t>(n);
    } else if (name == "--scale") {
      errno = 0;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      // An empty value gives end == v.c_str() and *end == '\0', so the explicit empty test is what
      // refuses "--scale=". isfinite refuses "inf" and "nan", which strtod accepts.
      if (v.empty() || errno != 0 || *end != '\0' || !std::isfinite(s) || s <= 0 || s > 16) {
        return fail("--scale needs a number above 0 and at most 16, not \"" + v + "\"");
      }
      out->scale = s;
    } else if (v.empty()) {
      return fail("option " + name + " needs a value");
    } else if (name == "--script") {
      out->scriptPath = v;
    } else if (name == "--res-dir") {
      out->resDir = v;
    } else if (name == "--data-dir") {
      out->dataDir = v;
    } else if (name == "--program-dir") {
      out->programDir = v;
    } else if (name == "--config") {
      out->configPath = v;
    } else if (name == "--frame-log") {
      out->frameLogPath = v;
    } else if (name == "--check-skip") {
      if (!ParseCheckSkip(v, out)) {
        return fail("--check-skip needs paint, text or focus (comma-separated), not \"" + v + "\"");
      }
    } else if (name == "--net-map") {
      // Checked here, not at the first request: a mapping refused there would
      // leave that request on its way to the real host.
      ENetMapping mapping;
      if (!EParseNetMapping(v, &mapping)) {
        return fail("--net-map needs HOST=ADDR:PORT with a loopback address (127.0.0.0/8 or ::1) and a "
                    "port 1..65535, not \"" + v + "\"");
      }
      // Only the text is kept; the parsed mapping here serves to validate it.
      out->netMap.push_back(v);
    }
  }
  return true;
}

// Only --config and --program-dir are checked. The config file must exist, be a regular file and
// open for reading. Opening it tests the actual permission, and the descriptor is closed at once.
// The program folder is only tested for existing as a folder.
bool ECheckProcessOptionPaths(const EProcessOptions& options, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (!options.configPath.empty()) {
    const std::string& path = options.configPath;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      return fail("--config \"" + path + "\" cannot be read: " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return fail("--config \"" + path + "\" is not a file");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("--config \"" + path + "\" cannot be read: " + std::strerror(errno));
    close(fd);
  }
  if (!options.programDir.empty()) {
    struct stat st;
    if (stat(options.programDir.c_str(), &st) != 0) {
      return fail("--program-dir \"" + options.programDir + "\" cannot be read: " + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return fail("--program-dir \"" + options.programDir + "\" is not a folder");
  }
  return true;
}

// Folders given on the command line or in the environment are meant from
// the working folder; the file layer would take a relative path from the
// program folder instead.
std::string FromWorkingFolder(const std::string& path, const EFolderInputs& inputs) {
  // An empty working folder (getcwd failed) leaves a relative path as it is. With working folder
  // "/home/a", "saves" becomes "/home/a/saves".
  if (path.empty() || path[0] == '/' || inputs.workingFolder.empty()) return path;
  return WithSlash(inputs.workingFolder) + path;
}

// A function of its arguments alone: folder existence comes through the inputs' callback, so tests
// can supply their own. Data: option, TOVALI_DATA_DIR, absolute XDG_DATA_HOME, HOME. Resource:
// option, TOVALI_RES_DIR, three places near the program folder, then the install prefix.
EFolders EResolveFolders(const EProcessOptions& options, const EFolderInputs& inputs) {
  EFolders folders;
  if (!options.dataDir.empty()) {
    folders.data = WithSlash(FromWorkingFolder(options.dataDir, inputs));
  } else if (!inputs.tovaliDataDir.empty()) {
    folders.data = WithSlash(FromWorkingFolder(inputs.tovaliDataDir, inputs));
  } else if (!inputs.xdgDataHome.empty() && inputs.xdgDataHome[0] == '/') {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    folders.data = WithSlash(inputs.xdgDataHome) + "kestrotovali/";
  } else if (!inputs.home.empty()) {
    // HOME is used as given, without the working-folder rule applied to options.
    folders.data = WithSlash(inputs.home) + ".local/share/kestrotovali/";
  } else {
    // No home at all: the handheld user's path, which fails loudly on first
    // use rather than scattering files into the working folder.
    folders.data = "/home/user/.local/share/kestrotovali/";
  }

  // Without --program-dir, this is the executable's folder. If that could not be read, the program
  // folder stays empty and all three resource probes below are skipped.
  folders.program = WithSlash(!options.programDir.empty() ? FromWorkingFolder(options.programDir, inputs)
                                                          : inputs.executableFolder);

  auto exists = [&inputs](const std::string& path) {
    // Without a callback nothing counts as existing, so the resource folder falls through to the
    // installed one.
    return inputs.folderExists && inputs.folderExists(path);
  };
  // With the default prefix this is "/usr/local/share/kestrotovali/res/".
  std::string installed = WithSlash(inputs.installPrefix) + "share/kestrotovali/res/";
  if (!options.resDir.empty()) {
    folders.resource = WithSlash(FromWorkingFolder(options.resDir, inputs));
  } else if (!inputs.tovaliResDir.empty()) {
    folders.resource = WithSlash(FromWorkingFolder(inputs.tovaliResDir, inputs));
  } else if (!folders.program.empty() && exists(folders.program + "res/")) {
    folders.resource = folders.program + "res/";
  } else if (!folders.program.empty() && exists(folders.program + "../share/kestrotovali/res/")) {
    // The ".." is kept in the path rather than resolved.
    folders.resource = folders.program + "../share/kestrotovali/res/";
  } else if (!folders.program.empty() && exists(folders.program + "../res/")) {
    // The build tree: the program is made in build/program/, its archives
    // in build/res/.
    folders.resource = folders.program + "../res/";
  } else {
    folders.resource = installed;
  }
  return folders;
}

// Checks the folders in the order data, resource, program and reports only the first that does not
// convert to UTF-16.
bool ECheckFolderNames(const EFolders& folders, std::string* error) {
  const struct {
    const char* what;
    const std::string* path;
  } named[] = {{"data", &folders.data}, {"resource", &folders.resource}, {"program", &folders.program}};
  for (const auto& folder : named) {
    std::u16string ignored;
    if (EUtf8ToUtf16(*folder.path, &ignored)) continue;
    if (error) {
      std::string shown;
      for (unsigned char c : *folder.path) {
        if (c >= 0x20 && c < 0x7F) {
          shown.push_back(static_cast<char>(c));
        } else {
          char hex[5];
          // Non-printable bytes are shown escaped: byte 0xE9 becomes "\xE9", four characters plus
          // the terminator, which fits hex[5].
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          shown += hex;
        }
      }
      *error = std::string("The ") + folder.what + " folder \"" + shown +
               "\" has a name that is not valid UTF-8; the game cannot use it (choose another "
               "with --data-dir, --res-dir or --program-dir)";
    }
    return false;
  }
  return true;
}

EFolderInputs EGatherFolderInputs() {
  EFolderInputs inputs;
  inputs.home = Env("HOME");
  // An empty HOME falls back to the user's password entry. If the 4096-byte buffer is too small or
  // no entry exists, home stays empty and EResolveFolders uses its fixed path.
  if (inputs.home.empty()) {
    struct passwd entry;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &entry, buf, sizeof buf, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      inputs.home = found->pw_dir;
    }
  }
  inputs.xdgDataHome = Env("XDG_DATA_HOME");
  inputs.tovaliDataDir = Env("TOVALI_DATA_DIR");
  inputs.tovaliResDir = Env("TOVALI_RES_DIR");
  char exe[4096];
  // readlink adds no terminator, so one byte is kept free and the terminator is written at the
  // returned length. On failure the executable folder stays empty.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    inputs.executableFolder = FolderOf(exe);
  }
  inputs.installPrefix = TOVALI_INSTALL_PREFIX;
  char working[4096];
  // On failure the working folder stays empty, and relative folder options are then passed on
  // unchanged.
  if (getcwd(working, sizeof working) != nullptr) inputs.workingFolder = working;
  inputs.folderExists = [](const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts. A plain file of that name does
    // not.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  return inputs;
}

// Each getter returns a copy; whichever is called first triggers resolution for all three.
std::string EGetDataFolder() { return CachedFolders().data; }
std::string EGetResourceFolder() { return CachedFolders().resource; }
std::string EGetProgramFolder() { return CachedFolders().program; }

// Lets the next getter resolve again with the current options and environment, for example after
// the options have been parsed or changed in a test.
void EResetFolders() {
  FolderCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.folders.reset();
}
