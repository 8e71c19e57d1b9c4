// Process options and the folders the program uses: data (saved files),
// resources (archives, language texts) and the program folder. The folders
// are resolved by one pure function so every choice is testable; the
// process-wide answers are cached on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct EProcessOptions {
  bool headless = false;
  bool hasFrames = false;
  uint64_t frames = 0;  // --frames N: stop after N frames, exit status 0
  bool hasSeed = false;
  uint32_t seed = 0;  // --seed N: pins every random generator
  std::string scriptPath;  // --script FILE
  std::string resDir;      // --res-dir DIR
  std::string dataDir;     // --data-dir DIR
  std::string programDir;  // --program-dir DIR
  std::string configPath;  // --config FILE (installation settings)
  double scale = 0;        // --scale F (0: fit the desktop)
  bool fullscreen = false;  // --fullscreen
  bool smooth = false;      // --smooth (linear scaling)
  bool keyRepeat = false;   // --key-repeat
  bool framesWhileMinimised = false;  // --frames-while-minimised
  bool offline = false;     // --offline (Internet requests refused)
  // --async-saves: headless frames do not wait for the saver before they
  // run, as a window's do not (the kill sweep's view of the program).
  bool asyncSaves = false;
  bool trace = false;       // --trace: one debug line per screen, message, panel and game state
  std::string frameLogPath;  // --frame-log FILE: each frame's CPU and wall time
  std::vector<std::string> netMap;  // --net-map host=addr:port (repeatable)
  // --check: after every headless frame, the window tree repainted whole
  // must equal the frame, every drawn text be filled in, and the focus show
  // once, where the keys go. --check-skip PART[,PART] leaves parts out.
  bool check = false;
  bool checkPaint = true;  // --check-skip paint
  bool checkText = true;   // --check-skip text
  bool checkFocus = true;  // --check-skip focus
  bool help = false;        // --help
};

// The options of this process (defaults until the entry point fills them).
EProcessOptions& EGetProcessOptions();

// Parses argv (argv[0] skipped). Options take their value as the next
// argument or after '='. False with a one-line message for an unknown option,
// a missing value or a bad number; `out` is then partly filled.
bool EParseProcessOptions(int argc, const char* const* argv, EProcessOptions* out,
                          std::string* error);
// The options that name something the program only reads must name what is
// there: a mistyped --config would otherwise leave the installation's
// services silently unset, and a mistyped --program-dir the archives
// searched for elsewhere. --config must be a file that can be opened for
// reading, --program-dir a folder. False with a one-line message naming the
// option.
bool ECheckProcessOptionPaths(const EProcessOptions& options, std::string* error);
// Usage text for --help and option errors.
const char* EProcessOptionsUsage();

// What the folder resolution looks at, gathered from the process by
// EGatherFolderInputs; tests fill it by hand.
struct EFolderInputs {
  std::string home;             // $HOME (or the password entry's home)
  std::string xdgDataHome;      // $XDG_DATA_HOME
  std::string tovaliDataDir;    // $TOVALI_DATA_DIR
  std::string tovaliResDir;     // $TOVALI_RES_DIR
  std::string executableFolder; // folder of /proc/self/exe
  std::string installPrefix;    // the build's install prefix
  std::string workingFolder;    // the process's working folder
  // Whether a folder exists; null means none does.
  std::function<bool(const std::string&)> folderExists;
};

// Results end with '/'.
struct EFolders {
  std::string data;
  std::string resource;
  std::string program;
};

// Data: --data-dir, $TOVALI_DATA_DIR, "$XDG_DATA_HOME/kestrotovali/" (an
// absolute XDG_DATA_HOME only), "$HOME/.local/share/kestrotovali/".
// Program: --program-dir, else the executable's folder.
// Resources: --res-dir, $TOVALI_RES_DIR, then the first existing of res/ in
// the program folder, ../share/kestrotovali/res/ and ../res/ (a build tree's)
// from it, and the install prefix's share/kestrotovali/res/ (also the answer
// when none exists).
EFolders EResolveFolders(const EProcessOptions& options, const EFolderInputs& inputs);
// The program keeps paths as text: a folder whose name is not valid UTF-8
// would be cut at its first bad byte, and files read from and written to
// another folder. False, with a message naming the folder, for such a name.
bool ECheckFolderNames(const EFolders& folders, std::string* error);
EFolderInputs EGatherFolderInputs();

// Process-wide answers, resolved on first use from EGetProcessOptions() and
// the environment; nothing is created here. The data folder is made by its
// first user with mode 0700 (EDataFile::CreateFolder(path, 0700)).
std::string EGetDataFolder();
std::string EGetResourceFolder();
std::string EGetProgramFolder();
// Forgets the cached folders (after tests or the entry point change options).
void EResetFolders();
// Mode the data folder is created with.
constexpr uint32_t EDATA_FOLDER_MODE = 0700;
