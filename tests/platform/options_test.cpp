// Option parsing and the folders the program reads and writes.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/support/temp_dir.h"

namespace {

// Puts a program name in front as argv[0], so the cases list only the options.
bool Parse(std::vector<const char*> args, EProcessOptions* options, std::string* error) {
  args.insert(args.begin(), "tovali");
  return EParseProcessOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ProcessOptions, ParsesEveryOption) {
  EProcessOptions o;
  std::string error;
  // Both the spaced form and the --name=value form are used; the seed is the largest 32-bit value,
  // and repeated --net-map and --check-skip options add up.
  ASSERT_TRUE(Parse({"--headless", "--frames", "300", "--seed=4294967295", "--script", "s.txt",
                     "--res-dir", "res", "--data-dir=data", "--program-dir", "prog", "--config", "t.conf",
                     "--scale", "0.75", "--fullscreen", "--smooth", "--key-repeat",
                     "--frames-while-minimised", "--offline", "--net-map", "a=127.0.0.1:8080",
                     "--net-map=b=127.0.0.1:8081", "--frame-log", "frames.tsv", "--check",
                     "--check-skip", "focus", "--check-skip=text"},
                    &o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.hasFrames);
  EXPECT_EQ(o.frames, 300u);
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_EQ(o.resDir, "res");
  EXPECT_EQ(o.dataDir, "data");
  EXPECT_EQ(o.programDir, "prog");
  EXPECT_EQ(o.configPath, "t.conf");
  EXPECT_EQ(o.frameLogPath, "frames.tsv");
  EXPECT_DOUBLE_EQ(o.scale, 0.75);
  EXPECT_TRUE(o.fullscreen && o.smooth && o.keyRepeat && o.framesWhileMinimised && o.offline);
  // The mappings are kept in the order given, as their raw text.
  EXPECT_EQ(o.netMap, (std::vector<std::string>{"a=127.0.0.1:8080", "b=127.0.0.1:8081"}));
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(o.check && o.checkPaint);
  // Skipping focus and text leaves paint as the only part still checked.
  EXPECT_FALSE(o.checkText || o.checkFocus) << "each skip adds to the parts left out";

  // With no arguments every flag is off, yet all check parts start on, so --check alone checks
  // everything.
  EProcessOptions none;
  ASSERT_TRUE(Parse({}, &none, &error));
  EXPECT_FALSE(none.headless || none.hasFrames || none.hasSeed || none.check);
  EXPECT_TRUE(none.checkPaint && none.checkText && none.checkFocus);
  // hasSeed records that a seed was given, so seed 0 still counts.
  ASSERT_TRUE(Parse({"--seed", "0"}, &none, &error));
  EXPECT_TRUE(none.hasSeed);
}

TEST(ProcessOptions, RefusesBadArguments) {
  struct Case {
    std::vector<const char*> args;
    const char* messagePart;
  } cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"headless"}, "unknown option"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "nan"}, "--scale"},
      {{"--data-dir="}, "needs a value"},
      {{"--headless=1"}, "takes no value"},
      {{"--net-map", "nohost"}, "--net-map"},
      // Refused at the start, not at the first request, which would then go
      // to the real host.
      {{"--net-map", "scores.example=10.0.0.1:80"}, "--net-map"},
      {{"--net-map", "scores.example=localhost:80"}, "--net-map"},
      {{"--net-map", "scores.example=127.0.0.1:65536"}, "--net-map"},
      {{"--net-map", "scores.example=127.0.0.1"}, "--net-map"},
      {{"--net-map", "=127.0.0.1:80"}, "--net-map"},
      {{"--check-skip", "paint,colour"}, "--check-skip"},
      {{"--check-skip", "text,"}, "--check-skip"},
      {{"--check=1"}, "takes no value"},
  };
  // c.args[0] names the failing case in the message.
  for (const Case& c : cases) {
    EProcessOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &o, &error)) << c.args[0];
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
  }
}

TEST(ProcessOptions, PathsMustNameWhatIsThere) {
  using tovali::test::TempPath;
  using tovali::test::WriteTempFile;
  // A real settings file and a real folder, so the accepted case passes the existence checks.
  const std::string settings = WriteTempFile("install.conf", "score_host = example.org\n");
  const std::string folder = TempPath("");
  struct Case {
    const char* what;
    std::string config;
    std::string programDir;
    // Empty paths mean the option was not given and are not checked.
    const char* messagePart;  // null: accepted
  } cases[] = {
      {"neither given", "", "", nullptr},
      {"a settings file and a program folder", settings, folder, nullptr},
      {"settings that are not there", TempPath("instal.conf"), "", "--config"},
      {"settings that are a folder", folder, "", "--config"},
      {"a program folder that is not there", "", TempPath("no-such-folder"), "--program-dir"},
      {"a program folder that is a file", "", settings, "--program-dir"},
  };
  for (const Case& c : cases) {
    EProcessOptions o;
    o.configPath = c.config;
    o.programDir = c.programDir;
    std::string error;
    // The settings path must name an existing file and the program folder an existing folder; the
    // message names the option at fault.
    const bool accepted = ECheckProcessOptionPaths(o, &error);
    EXPECT_EQ(accepted, c.messagePart == nullptr) << c.what << ": " << error;
    if (c.messagePart != nullptr) {
      EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.what << ": " << error;
    }
  }
}

// EResolveFolders works only from the inputs given, with folder existence answered by the injected
// function, so each search step can be tested without touching the disk. Every result ends with a
// slash.
TEST(Folders, ResolveInTheirSearchOrder) {
  std::set<std::string> existing;
  EFolderInputs base;
  base.home = "/home/ann";
  base.xdgDataHome = "/xdg";
  base.tovaliDataDir = "/env-data";
  base.tovaliResDir = "/env-res";
  base.executableFolder = "/build/bin/";
  base.installPrefix = "/usr/local";
  // The lambda holds existing by reference, so refilling it for each case changes what the
  // resolver sees.
  base.folderExists = [&existing](const std::string& path) { return existing.count(path) > 0; };

  struct Case {
    const char* what;
    EProcessOptions options;
    // Alters a copy of the base inputs for one case.
    std::function<void(EFolderInputs*)> change;
    std::set<std::string> exists;
    EFolders expected;  // data, resource, program
  };
  auto opt = [](const char* data, const char* res, const char* program) {
    EProcessOptions o;
    o.dataDir = data;
    o.resDir = res;
    o.programDir = program;
    return o;
  };
  auto same = [](EFolderInputs*) {};
  Case cases[] = {
      {"options win", opt("/d", "/r/", "/p"), same, {}, {"/d/", "/r/", "/p/"}},
      {"environment next", opt("", "", ""), same, {}, {"/env-data/", "/env-res/", "/build/bin/"}},
      {"XDG data home", opt("", "", ""), [](EFolderInputs* i) { i->tovaliDataDir.clear(); }, {},
       {"/xdg/kestrotovali/", "/env-res/", "/build/bin/"}},
      {"relative XDG data home is ignored", opt("", "", ""),
       [](EFolderInputs* i) { i->tovaliDataDir.clear(); i->xdgDataHome = "xdg"; }, {},
       {"/home/ann/.local/share/kestrotovali/", "/env-res/", "/build/bin/"}},
      {"home default", opt("", "", ""), [](EFolderInputs* i) { i->tovaliDataDir.clear(); i->xdgDataHome.clear(); },
       {}, {"/home/ann/.local/share/kestrotovali/", "/env-res/", "/build/bin/"}},
      {"no home at all", opt("", "", ""),
       [](EFolderInputs* i) { i->tovaliDataDir.clear(); i->xdgDataHome.clear(); i->home.clear(); }, {},
       {"/home/user/.local/share/kestrotovali/", "/env-res/", "/build/bin/"}},
      {"res beside the executable", opt("/d", "", ""), [](EFolderInputs* i) { i->tovaliResDir.clear(); },
       {"/build/bin/res/", "/build/bin/../share/kestrotovali/res/", "/usr/local/share/kestrotovali/res/"},
       {"/d/", "/build/bin/res/", "/build/bin/"}},
      {"installed next to the executable", opt("/d", "", ""), [](EFolderInputs* i) { i->tovaliResDir.clear(); },
       {"/build/bin/../share/kestrotovali/res/", "/build/bin/../res/", "/usr/local/share/kestrotovali/res/"},
       {"/d/", "/build/bin/../share/kestrotovali/res/", "/build/bin/"}},
      {"the build tree's, beside the program's folder", opt("/d", "", ""),
       [](EFolderInputs* i) { i->tovaliResDir.clear(); }, {"/build/bin/../res/", "/usr/local/share/kestrotovali/res/"},
       {"/d/", "/build/bin/../res/", "/build/bin/"}},
      {"install prefix, also when nothing exists", opt("/d", "", ""),
       [](EFolderInputs* i) { i->tovaliResDir.clear(); }, {}, {"/d/", "/usr/local/share/kestrotovali/res/", "/build/bin/"}},
      {"program folder option moves the search", opt("/d", "", "/opt/t"),
       [](EFolderInputs* i) { i->tovaliResDir.clear(); }, {"/opt/t/res/", "/build/bin/res/"},
       {"/d/", "/opt/t/res/", "/opt/t/"}},
      {"relative options are taken from the working folder", opt("d", "build/res", "p"),
       [](EFolderInputs* i) { i->workingFolder = "/work"; }, {},
       {"/work/d/", "/work/build/res/", "/work/p/"}},
      {"relative environment folders too", opt("", "", ""),
       [](EFolderInputs* i) {
         // A working folder with a trailing slash is joined without doubling it: /work/ and data
         // give /work/data/.
         i->workingFolder = "/work/";
         i->tovaliDataDir = "data";
         i->tovaliResDir = "res";
       },
       {}, {"/work/data/", "/work/res/", "/build/bin/"}},
  };
  for (const Case& c : cases) {
    EFolderInputs inputs = base;
    c.change(&inputs);
    // Set after the change so the resolver only ever sees this case's folders.
    existing = c.exists;
    EFolders folders = EResolveFolders(c.options, inputs);
    EXPECT_EQ(folders.data, c.expected.data) << c.what;
    EXPECT_EQ(folders.resource, c.expected.resource) << c.what;
    EXPECT_EQ(folders.program, c.expected.program) << c.what;
  }
}

TEST(Folders, ProcessAnswersComeFromOptionsAndEnvironment) {
  // The test runner points TOVALI_DATA_DIR into the temporary folder.
  EResetFolders();
  EXPECT_EQ(EGetDataFolder(), tovali::test::TempPath("data") + "/");
  unsetenv("TOVALI_DATA_DIR");
  EXPECT_EQ(EGetDataFolder(), tovali::test::TempPath("data") + "/") << "cached until reset";
  EResetFolders();
  // With the environment folder gone, the XDG data home is used; the expected path shows it points
  // at the temporary xdg-data folder.
  EXPECT_EQ(EGetDataFolder(), tovali::test::TempPath("xdg-data") + "/kestrotovali/");
  // The option is left set in the process options after the test.
  EGetProcessOptions().dataDir = tovali::test::TempPath("given");
  EResetFolders();
  EXPECT_EQ(EGetDataFolder(), tovali::test::TempPath("given") + "/");
  // Without options the program folder is the test executable's own.
  std::string program = EGetProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  EXPECT_EQ(program[0], '/');
}

}  // namespace

namespace {

// A folder name that is not UTF-8 would be cut at its first bad byte and the
// files read from another folder: it is refused, and the message names it.
TEST(Folders, NamesThatAreNotUtf8AreRefused) {
  std::string error;
  // A well-formed name with multi-byte characters is accepted.
  EXPECT_TRUE(ECheckFolderNames(EFolders{"/home/\xc3\xa5sa/", "/res/", "/bin/"}, &error));
  // Three malformed names, one in each of data, resource and program folder, so each folder is
  // checked.
  const EFolders bad[] = {{"/home/a\xff/", "/res/", "/bin/"},
                          {"/d/", "/res\xc3/", "/bin/"},
                          {"/d/", "/res/", "/b\xed\xa0\x80/"}};
  for (const EFolders& folders : bad) {
    EXPECT_FALSE(ECheckFolderNames(folders, &error));
    EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
    // The message shows the offending byte as an escape, not as raw bytes.
    EXPECT_NE(error.find("\\x"), std::string::npos) << "the bad byte is shown: " << error;
  }
}

}  // namespace
